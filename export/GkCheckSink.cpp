// Where a check run's lines go; see GkCheckSink.h.
#include "export/GkCheckSink.h"

#include "export/GkPaths.h"

ClGkCheckSink::ClGkCheckSink(GkEntryFn entry, void* context)
    : m_entries(entry, context), m_dropStream(&m_drop), m_entryStream(&m_entries)
{
}

std::iostream* ClGkCheckSink::Stream(short kind)
{
    return kind == GK_FILE_LOG ? &m_entryStream : &m_dropStream;
}

ClGkCheckSink::Drop::int_type ClGkCheckSink::Drop::overflow(int_type c)
{
    // A put area over scratch space: most bytes then cost no call at all.
    setp(m_scratch, m_scratch + sizeof m_scratch);
    return traits_type::not_eof(c);
}

ClGkCheckSink::Entries::int_type ClGkCheckSink::Entries::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        Put(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize ClGkCheckSink::Entries::xsputn(const char* bytes, std::streamsize n)
{
    for (std::streamsize i = 0; i < n; ++i)
        Put(bytes[i]);
    return n;
}

void ClGkCheckSink::Entries::Put(char c)
{
    // An entry ends at its CR LF; a bare LF inside it is one of its lines.
    if (c == '\n' && !m_strEntry.empty() && m_strEntry.back() == '\r') {
        m_strEntry.pop_back();
        if (m_pfnEntry)
            m_pfnEntry(m_pContext, m_strEntry.data(), m_strEntry.size());
        m_strEntry.clear();
        return;
    }
    m_strEntry += c;
}
