// One input for the fuzzer: any bytes taken as a file that gk13-verify
// checks and mends. It guarantees, or stops the program (abort) naming what
// failed:
//   F1  the plain check of either kind, the mend without a ledger telling
//       only (no copy) and the mend into a file read the bytes without a
//       sanitizer report;
//   F2  the mend tells and writes the same: the same outcome, rows and
//       counts with a copy as without one;
//   F3  a copy the mend wrote is the export's form for good: mended again it
//       is taken as it is (the same bytes, nothing refused, nothing counted
//       as mended);
//   F4  the line reader gives the same lines in small chunks, with a small
//       kept head, as in its own chunks;
// and for bytes the tool would compare with a ledger (an asset data file,
// as the head or the name says), with the demo ledger:
//   F5  the check with the ledger as its row sink, its findings ordered as
//       the tool prints them and its totals, reads the bytes without a
//       sanitizer report;
//   F6  F2 and F3 hold for the mend with the ledger, rewound before each
//       pass: the copy mended again is aligned anew;
//   F7  no row of a copy the mend wrote with the ledger has a code that is
//       a spreadsheet's reading of a ledger row's code (`000101` saved as
//       `101` or `1.01E+02`): the mend restores such a code from the row it
//       aligned with, or refuses the file. The demo's codes are digits with
//       leading zeros, so every reading of one is shorter than a code or
//       has a point or an exponent: a form the mend never keeps as the
//       user's own code.
// The report is written to nowhere, in English or Japanese by the input's
// length, so that each finding is also rendered.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "export/GkFileHeaders.h"
#include "export/GkSavedFile.h"
#include "tests/fuzz/verify_fuzz.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-verify/Gk13Mend.h"
#include "tools/gk13-verify/Gk13Readings.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

namespace {

// Chunks of the reader: smaller than the program's, as an input is small
// and a sanitizer makes each large buffer slow; F4 holds the reader to the
// same lines whatever its chunks.
const size_t kChunk = 4 * GK13_KEEP;

FILE* Nowhere()
{
    static FILE* out = fopen("/dev/null", "wb");
    return out;
}

// A temporary file emptied for each use.
FILE* Emptied(FILE* file, const char* what)
{
    if (file == nullptr || fflush(file) != 0 || ftruncate(fileno(file), 0) != 0)
        FuzzFail(std::string("no temporary file for ") + what);
    rewind(file);
    return file;
}

// The file the mend writes its copy into.
FILE* CopyFile()
{
    static FILE* copy = tmpfile();
    return Emptied(copy, "the mend's copy");
}

// The input as a file, for what reads only a file.
FILE* InputFile(const std::string& bytes)
{
    static FILE* input = tmpfile();
    Emptied(input, "the input");
    if (fwrite(bytes.data(), 1, bytes.size(), input) != bytes.size() || fflush(input) != 0)
        FuzzFail("the input could not be written to a temporary file");
    rewind(input);
    return input;
}

std::string ReadBack(FILE* file)
{
    std::string bytes;
    char buffer[65536];
    fflush(file);
    rewind(file);
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

void Check(const std::string& bytes, int kind)
{
    ClGk13Report report(Nowhere(), "f");
    ClGk13FileCheck check(report, kind);
    ClGk13MemorySource source(bytes.data(), bytes.size());
    ClGk13Lines lines(source, kChunk);
    check.Run(lines);
}

struct MendOutcome {
    bool mended = false;
    long rows = 0;
    long counts[GK13_MENDED_KINDS] = {};
    std::string copy;  // what was written, when out was given
};

// ledger: null, or rewound here, as each pass over a file aligns its rows anew.
MendOutcome Mend(const std::string& bytes, int kind, FILE* out, ClGk13Ledger* ledger)
{
    if (ledger != nullptr)
        ledger->Rewind();
    ClGk13Report report(Nowhere(), "f");
    ClGk13Mend mend(report, kind, ledger);
    ClGk13MemorySource source(bytes.data(), bytes.size());
    ClGk13Lines lines(source, kChunk);
    MendOutcome o;
    o.mended = mend.Run(lines, out);
    o.rows = mend.Rows();
    for (int k = 0; k < GK13_MENDED_KINDS; ++k)
        o.counts[k] = mend.Count(k);
    if (out != nullptr) {
        if (mend.WriteFailed())
            FuzzFail("the mend could not write its copy");
        o.copy = ReadBack(out);
    }
    return o;
}

// F7 on a copy the mend wrote with the demo ledger.
void NoCodeAsANumber(const std::string& copy)
{
    size_t place = 0;
    for (size_t start = 0; start < copy.size(); ++place) {
        size_t end = copy.find("\r\n", start);
        end = end == std::string::npos ? copy.size() : end;
        const size_t comma = copy.find(',', start);
        const std::string code = copy.substr(start, (comma < end ? comma : end) - start);
        start = end + 2;
        if (place < GK_DATA_HEADER_COUNT + 1 || !Gk13IsNumberForm(code.data(), code.size()))
            continue;
        for (const std::string& own : FuzzLedgerCodes()) {
            if (Gk13IsReadingOf(code.data(), code.size(), own.data(), own.size()))
                FuzzFail("the copy mended with the ledger keeps " + code + ", a reading of code " + own);
        }
    }
}

void MendBothWays(const std::string& bytes, int kind, ClGk13Ledger* ledger)
{
    const std::string with = ledger != nullptr ? " with the ledger" : "";
    const MendOutcome told = Mend(bytes, kind, nullptr, ledger);
    const MendOutcome written = Mend(bytes, kind, CopyFile(), ledger);
    if (told.mended != written.mended || told.rows != written.rows ||
        memcmp(told.counts, written.counts, sizeof told.counts) != 0)
        FuzzFail("the mend" + with + " tells another outcome than it writes");
    if (!written.mended)
        return;
    if (ledger != nullptr)
        NoCodeAsANumber(written.copy);
    const MendOutcome again = Mend(written.copy, kind, CopyFile(), ledger);
    if (!again.mended)
        FuzzFail("the mend" + with + " refuses its own copy");
    if (again.copy != written.copy)
        FuzzFail("the mend" + with + " changes its own copy");
    for (int k = 0; k < GK13_MENDED_KINDS; ++k) {
        if (again.counts[k] != 0)
            FuzzFail("the mend" + with + " counts mended kind " + std::to_string(k) + " in its own copy");
    }
}

// Whether gk13-verify would take the ledger for the bytes: it refuses one
// for an asset-type file, which it tells from the file's head.
bool TakesALedger(const std::string& bytes)
{
    const size_t head = std::min(bytes.size(), size_t{GK_SAVED_HEAD_BYTES});
    return Gk13KindOf(bytes.data(), head, "assets.csv") == GK13_FILE_ASSETS;
}

// F5, F6, F7: as gk13-verify compares the file with the ledger (another
// company's file is said and nothing more), then mends it with the ledger.
// The mend runs whatever company the file names: its properties hold either way.
void WithLedger(const std::string& bytes)
{
    ClGk13Report report(Nowhere(), "f");
    report.SetOrdered(GK13_SHOWN_PER_KIND);
    std::unique_ptr<ClGk13Ledger> ledger = FuzzLedger(report);
    std::string company;
    if (ledger->OtherCompany(InputFile(bytes), &company)) {
        ledger->ReportOtherCompany(company);
        report.PrintOrdered();
    } else {
        ClGk13FileCheck check(report, GK13_FILE_ASSETS);
        check.SetRowSink(ledger.get());
        ClGk13MemorySource source(bytes.data(), bytes.size());
        ClGk13Lines lines(source, kChunk);
        check.Run(lines);
        ledger->Finish();
        report.PrintOrdered();
        report.PrintSummary("f", check.Rows());
        ledger->PrintTotals(Nowhere());
    }
    MendBothWays(bytes, GK13_FILE_ASSETS, ledger.get());
}

void CompareReaders(const std::string& bytes)
{
    const size_t kKeep = 7;
    ClGk13MemorySource wholeSource(bytes.data(), bytes.size());
    ClGk13MemorySource smallSource(bytes.data(), bytes.size());
    ClGk13Lines whole(wholeSource, kChunk);
    ClGk13Lines small(smallSource, 11, kKeep);
    StGk13Line a, b;
    for (;;) {
        const bool more = whole.Next(&a);
        if (more != small.Next(&b))
            FuzzFail("the readers end at different lines");
        if (!more)
            break;
        const size_t head = a.kept < kKeep ? a.kept : kKeep;
        if (a.number != b.number || a.length != b.length || a.end != b.end || a.nul != b.nul || a.cr != b.cr ||
            b.kept != head || memcmp(a.text, b.text, head) != 0)
            FuzzFail("the readers differ on line " + std::to_string(a.number));
    }
    if (whole.BytesRead() != bytes.size() || small.BytesRead() != bytes.size())
        FuzzFail("a reader did not read every byte");
}

}  // namespace

void FuzzFail(const std::string& what)
{
    fprintf(stderr, "verify_fuzz: %s\n", what.c_str());
    abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Gk13SetLanguage(size % 2 == 0 ? GK13_ENGLISH : GK13_JAPANESE);
    for (int kind : {GK13_FILE_ASSETS, GK13_FILE_TYPES}) {
        Check(bytes, kind);
        MendBothWays(bytes, kind, nullptr);
    }
    if (TakesALedger(bytes))
        WithLedger(bytes);
    CompareReaders(bytes);
    return 0;
}
