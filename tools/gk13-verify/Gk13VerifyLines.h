// The lines of a file, read in chunks of a fixed size: each line comes with
// at most a fixed number of its first bytes (the rest is counted, never
// kept), its full length, its line end, and whether it holds a NUL byte or a
// CR that is not part of its line end. Memory stays the same whatever the
// file or its longest line: one chunk and one kept head.
//
// Lines end at LF; a CR right before the LF belongs to the line end (CR LF),
// and so do two (CR CR LF: text written in text mode on Windows with its CR
// LF already in it). A last line without LF is delivered like any other,
// with no line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Where the bytes come from.
class ClGk13Source {
public:
    virtual ~ClGk13Source() = default;
    // Up to size bytes into buffer; 0 at the end or on a failure.
    virtual size_t Read(char* buffer, size_t size) = 0;
    virtual bool Failed() const = 0;
};

class ClGk13FileSource : public ClGk13Source {
public:
    explicit ClGk13FileSource(FILE* file) : m_file(file) {}
    size_t Read(char* buffer, size_t size) override;
    bool Failed() const override;

private:
    FILE* m_file;
};

class ClGk13MemorySource : public ClGk13Source {
public:
    ClGk13MemorySource(const char* bytes, size_t length) : m_bytes(bytes), m_left(length) {}
    size_t Read(char* buffer, size_t size) override;
    bool Failed() const override { return false; }

private:
    const char* m_bytes;
    size_t m_left;
};

enum Gk13LineEnd {
    GK13_END_CRLF = 0,
    GK13_END_LF = 1,
    GK13_END_NONE = 2,    // the file ends inside the line
    GK13_END_CRCRLF = 3,  // a CR too many before CR LF
};

struct StGk13Line {
    const char* text = nullptr;  // the line's first `kept` bytes; valid until the next line is taken
    size_t kept = 0;
    uint64_t length = 0;  // bytes of the whole line, its line end not counted
    long number = 0;      // 1-based
    int end = GK13_END_CRLF;
    bool nul = false;  // a NUL byte somewhere in the line
    bool cr = false;   // a CR that does not end the line
};

enum {
    GK13_CHUNK = 1 << 20,  // bytes read at a time
    // Bytes kept of a line: the widest line of either file fits (2363
    // bytes), also when Shift-JIS read as Latin-1 was saved as UTF-8, which
    // takes up to three bytes for each byte.
    GK13_KEEP = 8192,
};

class ClGk13Lines {
public:
    // chunk is taken larger than keep, and than 2, where it is not.
    explicit ClGk13Lines(ClGk13Source& source, size_t chunk = GK13_CHUNK, size_t keep = GK13_KEEP);

    // The next line; false when there is none (the end, or a failed read).
    bool Next(StGk13Line* line);
    bool Failed() const { return m_source.Failed(); }
    uint64_t BytesRead() const { return m_bytes; }

private:
    void Take(const char* bytes, size_t n, StGk13Line* line);
    bool Refill();

    ClGk13Source& m_source;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_eof = false;
    std::vector<char> m_head;  // the kept head of a line longer than the chunk
    size_t m_keep;
    long m_number = 0;
    uint64_t m_bytes = 0;
};
