// Where a check run's lines go; see GkCheckSink.h.
#include "export/GkCheckSink.h"

#include <cstring>

#include "export/GkPaths.h"

ClGkCheckSink::ClGkCheckSink(GkEntryFn entry, void* context, GkDataLineFn dataLine, void* dataContext)
    : m_pfnEntry(entry),
      m_pEntryContext(context),
      m_entries(&ClGkCheckSink::Entry, this),
      m_dataLines(dataLine, dataContext),
      m_bDataLines(dataLine != nullptr),
      m_dropStream(&m_drop),
      m_entryStream(&m_entries),
      m_dataLineStream(&m_dataLines)
{
}

void ClGkCheckSink::Entry(void* sink, const char* entry, size_t length)
{
    ClGkCheckSink* self = static_cast<ClGkCheckSink*>(sink);
    if (self->m_pfnEntry)
        self->m_pfnEntry(self->m_pEntryContext, entry, length, self->m_pPlace);
}

std::iostream* ClGkCheckSink::Stream(short kind)
{
    if (kind == GK_FILE_LOG)
        return &m_entryStream;
    return kind == GK_FILE_DATA && m_bDataLines ? &m_dataLineStream : &m_dropStream;
}

ClGkCheckSink::Drop::int_type ClGkCheckSink::Drop::overflow(int_type c)
{
    // A put area over scratch space: most bytes then cost no call at all.
    setp(m_scratch, m_scratch + sizeof m_scratch);
    return traits_type::not_eof(c);
}

ClGkCheckSink::Lines::int_type ClGkCheckSink::Lines::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        char byte = traits_type::to_char_type(c);
        Take(&byte, 1);
    }
    return traits_type::not_eof(c);
}

std::streamsize ClGkCheckSink::Lines::xsputn(const char* bytes, std::streamsize n)
{
    Take(bytes, static_cast<size_t>(n));
    return n;
}

// A line ends at its CR LF; a bare LF inside it is one of its lines. The
// accessors hand over whole lines, so the bytes are taken a line at a time.
void ClGkCheckSink::Lines::Take(const char* bytes, size_t n)
{
    const char* end = bytes + n;
    while (bytes < end) {
        const char* lf = static_cast<const char*>(memchr(bytes, '\n', static_cast<size_t>(end - bytes)));
        if (lf == nullptr) {
            m_strLine.append(bytes, end);
            return;
        }
        m_strLine.append(bytes, lf);
        bytes = lf + 1;
        if (m_strLine.empty() || m_strLine.back() != '\r') {
            m_strLine += '\n';
            continue;
        }
        m_strLine.pop_back();
        if (m_pfnLine)
            m_pfnLine(m_pContext, m_strLine.data(), m_strLine.size());
        m_strLine.clear();
    }
}
