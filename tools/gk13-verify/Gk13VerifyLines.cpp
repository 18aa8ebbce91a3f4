// The lines of a file in chunks; see Gk13VerifyLines.h.
//
// A line that lies whole in the chunk is handed over where it lies. One that
// reaches past the chunk's end is moved to the chunk's start and the chunk is
// filled up behind it; only a line longer than the whole chunk is taken in
// pieces, its head copied aside.
#include "tools/gk13-verify/Gk13VerifyLines.h"

#include <algorithm>
#include <cstring>

size_t ClGk13FileSource::Read(char* buffer, size_t size)
{
    return fread(buffer, 1, size, m_file);
}

bool ClGk13FileSource::Failed() const
{
    return ferror(m_file) != 0;
}

size_t ClGk13MemorySource::Read(char* buffer, size_t size)
{
    size_t n = size < m_left ? size : m_left;
    memcpy(buffer, m_bytes, n);
    m_bytes += n;
    m_left -= n;
    return n;
}

ClGk13Lines::ClGk13Lines(ClGk13Source& source, size_t chunk, size_t keep)
    : m_source(source),
      // Room for more than the two CRs a piece of a long line holds back.
      m_buffer(std::max({chunk, keep + 1, size_t(3)})),
      m_keep(keep)
{
    m_head.reserve(keep);
}

// Part of a line taken in pieces: its head kept, its bytes counted and looked at.
void ClGk13Lines::Take(const char* bytes, size_t n, StGk13Line* line)
{
    size_t room = m_keep - m_head.size();
    m_head.insert(m_head.end(), bytes, bytes + (n < room ? n : room));
    line->length += n;
    line->nul = line->nul || memchr(bytes, '\0', n) != nullptr;
    line->cr = line->cr || memchr(bytes, '\r', n) != nullptr;
}

// Moves what is left of the chunk to its start and reads behind it.
bool ClGk13Lines::Refill()
{
    memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
    m_end -= m_pos;
    m_pos = 0;
    size_t got = m_source.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    m_bytes += got;
    m_end += got;
    m_eof = got == 0;
    return got != 0;
}

bool ClGk13Lines::Next(StGk13Line* line)
{
    *line = StGk13Line();
    bool pieces = false;  // the line is longer than the chunk
    m_head.clear();
    for (;;) {
        const char* start = m_buffer.data() + m_pos;
        const size_t avail = m_end - m_pos;
        const char* lf = static_cast<const char*>(memchr(start, '\n', avail));
        if (lf != nullptr || (m_eof && (avail > 0 || pieces))) {
            size_t n = lf ? static_cast<size_t>(lf - start) : avail;
            const size_t crs = lf == nullptr                                            ? 0
                               : n >= 2 && start[n - 1] == '\r' && start[n - 2] == '\r' ? 2
                               : n >= 1 && start[n - 1] == '\r'                         ? 1
                                                                                        : 0;
            size_t body = n - crs;
            if (pieces) {
                Take(start, body, line);
                line->text = m_head.data();
                line->kept = m_head.size();
            } else {
                line->text = start;
                line->kept = body < m_keep ? body : m_keep;
                line->length = body;
                line->nul = memchr(start, '\0', body) != nullptr;
                line->cr = memchr(start, '\r', body) != nullptr;
            }
            line->end = lf == nullptr ? GK13_END_NONE
                        : crs == 2    ? GK13_END_CRCRLF
                        : crs == 1    ? GK13_END_CRLF
                                      : GK13_END_LF;
            line->number = ++m_number;
            m_pos += lf ? n + 1 : n;
            return true;
        }
        if (m_eof)
            return false;
        if (pieces || (m_pos == 0 && m_end == m_buffer.size() && avail > 0)) {
            // The chunk holds nothing but this line: take all of it but
            // its last two CRs, which may be the start of the line end.
            size_t n = avail;
            for (int k = 0; k < 2 && n > 0 && start[n - 1] == '\r'; ++k)
                --n;
            Take(start, n, line);
            m_pos += n;
            pieces = true;
        }
        Refill();
    }
}
