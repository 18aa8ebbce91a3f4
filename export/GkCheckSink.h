// ClGkCheckSink: where the lines of a check run go. A check converts every
// row as an export does, but writes no file: each error-log entry is handed to
// a callback as soon as its line is complete; so is each line of the asset
// data file when a callback for those is given (else they are dropped, as the
// asset-type file's always are).
#pragma once

#include <cstddef>
#include <iostream>
#include <streambuf>
#include <string>

// Where the row an entry is about stands, so that an entry whose text names
// no asset (an amount, a quantity) can still be found: the asset's code (and
// a lump-sum sub-item's number), and the line of the asset data file the row
// has, or would have had had it not been refused (1-based, the header lines
// counted, as an editor numbers them).
struct StGKENTRYPLACE {
    const char* pszAssetCode;  // Shift-JIS, as the ledger holds it
    const char* pszSubNumber;  // empty for an asset of its own
    long lDataLine;
};

// Called with each log entry of a check run: its Shift-JIS text, without the
// CR LF that ends it in a log, and the row it is about (null for an entry
// about no row: an asset type, the run as a whole).
typedef void (*GkEntryFn)(void* context, const char* entry, size_t length, const StGKENTRYPLACE* place);

// Called with each line of the asset data file a check run would write (the
// header block, the column-name line, then one per row): its Shift-JIS bytes
// without the CR LF.
typedef void (*GkDataLineFn)(void* context, const char* line, size_t length);

class ClGkCheckSink {
public:
    ClGkCheckSink(GkEntryFn entry, void* context, GkDataLineFn dataLine = nullptr, void* dataContext = nullptr);
    ClGkCheckSink(const ClGkCheckSink&) = delete;
    ClGkCheckSink& operator=(const ClGkCheckSink&) = delete;

    // The stream a file kind's lines go to (GK_FILE_LOG: the entries).
    std::iostream* Stream(short kind);
    // The row the entries from now on are about (null: none); the writer sets
    // it around each asset row.
    void SetPlace(const StGKENTRYPLACE* place) { m_pPlace = place; }

private:
    // Takes every byte and keeps none.
    class Drop : public std::streambuf {
    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    private:
        char m_scratch[256];
    };
    // Hands on each line at its CR LF; a bare LF stays inside the line.
    class Lines : public std::streambuf {
    public:
        Lines(void (*line)(void*, const char*, size_t), void* context) : m_pfnLine(line), m_pContext(context) {}
    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* bytes, std::streamsize n) override;
    private:
        void Take(const char* bytes, size_t n);
        void (*m_pfnLine)(void*, const char*, size_t);
        void* m_pContext;
        std::string m_strLine;
    };

    static void Entry(void* sink, const char* entry, size_t length);

    GkEntryFn m_pfnEntry;
    void* m_pEntryContext;
    const StGKENTRYPLACE* m_pPlace = nullptr;
    Drop m_drop;
    Lines m_entries;
    Lines m_dataLines;
    bool m_bDataLines;
    std::iostream m_dropStream;
    std::iostream m_entryStream;
    std::iostream m_dataLineStream;
};
