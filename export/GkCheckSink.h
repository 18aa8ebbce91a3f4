// ClGkCheckSink: where the lines of a check run go. A check converts every
// row as an export does, but writes no file: the asset data file's and the
// asset-type file's lines are dropped, and each error-log entry is handed to
// a callback as soon as its line is complete.
#pragma once

#include <cstddef>
#include <iostream>
#include <streambuf>
#include <string>

// Called with each log entry of a check run: its Shift-JIS text, without the
// CR LF that ends it in a log.
typedef void (*GkEntryFn)(void* context, const char* entry, size_t length);

class ClGkCheckSink {
public:
    ClGkCheckSink(GkEntryFn entry, void* context);
    ClGkCheckSink(const ClGkCheckSink&) = delete;
    ClGkCheckSink& operator=(const ClGkCheckSink&) = delete;

    // The stream a file kind's lines go to (GK_FILE_LOG: the entries).
    std::iostream* Stream(short kind);

private:
    // Takes every byte and keeps none.
    class Drop : public std::streambuf {
    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    private:
        char m_scratch[256];
    };
    // Hands on each entry at its CR LF.
    class Entries : public std::streambuf {
    public:
        Entries(GkEntryFn entry, void* context) : m_pfnEntry(entry), m_pContext(context) {}
    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* bytes, std::streamsize n) override;
    private:
        void Put(char c);
        GkEntryFn m_pfnEntry;
        void* m_pContext;
        std::string m_strEntry;
    };

    Drop m_drop;
    Entries m_entries;
    std::iostream m_dropStream;
    std::iostream m_entryStream;
};
