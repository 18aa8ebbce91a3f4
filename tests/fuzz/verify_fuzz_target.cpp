// One input for the fuzzer: any bytes taken as a file that gk13-verify
// checks and mends. It guarantees, or stops the program (abort) naming what
// failed:
//   F1  the plain check of either kind, the mend without a ledger telling
//       only (no copy) and the mend into a file read the bytes without a
//       sanitizer report;
//   F2  the mend tells and writes the same: the same outcome, rows and
//       counts with a copy as without one;
//   F3  a copy the mend wrote is the export's form for good: mended again it
//       is taken as it is (the same bytes, nothing refused);
//   F4  the line reader gives the same lines in small chunks, with a small
//       kept head, as in its own chunks.
// The report is written to nowhere, in English or Japanese by the input's
// length, so that each finding is also rendered.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "tests/fuzz/verify_fuzz.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-verify/Gk13Mend.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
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

// The file the mend writes its copy into, emptied for each run.
FILE* CopyFile()
{
    static FILE* copy = tmpfile();
    if (copy == nullptr || fflush(copy) != 0 || ftruncate(fileno(copy), 0) != 0)
        FuzzFail("no temporary file for the mend's copy");
    rewind(copy);
    return copy;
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

MendOutcome Mend(const std::string& bytes, int kind, FILE* out)
{
    ClGk13Report report(Nowhere(), "f");
    ClGk13Mend mend(report, kind, nullptr);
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

void MendBothWays(const std::string& bytes, int kind)
{
    const MendOutcome told = Mend(bytes, kind, nullptr);
    const MendOutcome written = Mend(bytes, kind, CopyFile());
    if (told.mended != written.mended || told.rows != written.rows ||
        memcmp(told.counts, written.counts, sizeof told.counts) != 0)
        FuzzFail("the mend tells another outcome than it writes");
    if (!written.mended)
        return;
    const MendOutcome again = Mend(written.copy, kind, CopyFile());
    if (!again.mended)
        FuzzFail("the mend refuses its own copy");
    if (again.copy != written.copy)
        FuzzFail("the mend changes its own copy");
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
        MendBothWays(bytes, kind);
    }
    CompareReaders(bytes);
    return 0;
}
