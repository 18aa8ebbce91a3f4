// The fuzz driver: every file of the folders given (the corpus, and the
// crashers kept from earlier runs) goes to the target once, then seeded
// mutations of them until the time or the count of runs is up.
//
//   verify_fuzz [--seconds S] [--runs N] [--seed N] [--save DIR] FOLDER...
//
// The mutations are the same for the same seed and corpus: bytes flipped,
// set or cut out, pieces of the corpus spliced in, tokens that matter to
// the reader inserted (Shift-JIS lead bytes, a backslash trail byte, line
// ends, quotes, commas, exponents, byte-order marks, UTF-8 of characters
// Shift-JIS lacks), and whole lines moved as a user moves rows (two
// swapped, one cut out or repeated) or a row's code saved as the number a
// spreadsheet reads from it, which the ledger's alignment has to see
// through. An input that stops the program, by a sanitizer's report or an
// abort, is first saved under DIR (crash-SEED-RUN), to be kept among the
// crashers. Exit status 0 when no input stopped it.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "export/GkFileHeaders.h"
#include "tests/fuzz/verify_fuzz.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define GK_FUZZ_SANITIZED 1
#endif

namespace {

namespace fs = std::filesystem;

const size_t kMostBytes = 1 << 16;  // an input grows no larger
// The lines before an asset data file's rows: its header block and column names.
const size_t kHeaderLines = GK_DATA_HEADER_COUNT + 1;

// The input being run, and the file it came from or else where it goes
// when it stops the program; set before each run, so that a signal handler
// need not allocate.
const char* g_pInput = nullptr;
size_t g_nInput = 0;
char g_szFrom[4096] = "";
char g_szSavePath[4096] = "";

void Say(const char* what, const char* path)
{
    (void)!write(2, what, strlen(what));
    (void)!write(2, path, strlen(path));
    (void)!write(2, "\n", 1);
}

void SaveInput()
{
    if (g_szFrom[0] != '\0')
        Say("verify_fuzz: the input is ", g_szFrom);
    if (g_pInput == nullptr || g_szFrom[0] != '\0' || g_szSavePath[0] == '\0')
        return;
    const int fd = open(g_szSavePath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    for (size_t done = 0; done < g_nInput;) {
        const ssize_t n = write(fd, g_pInput + done, g_nInput - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    Say("verify_fuzz: the input is saved as ", g_szSavePath);
}

void OnFatalSignal(int sig)
{
    SaveInput();
    signal(sig, SIG_DFL);
    raise(sig);
}

void SaveOnStop()
{
    // The sanitizers report a bad access themselves and then end the run:
    // they save it through their death callback. Without them, the signal
    // does. An abort is the target's own verdict in either build.
#ifdef GK_FUZZ_SANITIZED
    __sanitizer_set_death_callback(SaveInput);
    signal(SIGABRT, OnFatalSignal);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        signal(sig, OnFatalSignal);
#endif
}

struct Options {
    double seconds = 20;
    long runs = -1;  // no bound but the time
    unsigned long seed = 1;
    std::string save;
    std::vector<std::string> folders;
};

bool Parse(int argc, char** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool valued = a == "--seconds" || a == "--runs" || a == "--seed" || a == "--save";
        if (valued && i + 1 >= argc)
            return false;
        if (a == "--seconds")
            o->seconds = atof(argv[++i]);
        else if (a == "--runs")
            o->runs = atol(argv[++i]);
        else if (a == "--seed")
            o->seed = strtoul(argv[++i], nullptr, 10);
        else if (a == "--save")
            o->save = argv[++i];
        else if (!a.empty() && a[0] != '-')
            o->folders.push_back(a);
        else
            return false;
    }
    return !o->folders.empty();
}

std::vector<std::string> LoadCorpus(const std::vector<std::string>& folders, std::vector<std::string>* names)
{
    std::vector<fs::path> paths;
    for (const std::string& folder : folders) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        }
        if (error)
            fprintf(stderr, "verify_fuzz: %s: %s\n", folder.c_str(), error.message().c_str());
    }
    std::sort(paths.begin(), paths.end());  // the same order, so the same mutations
    std::vector<std::string> corpus;
    for (const fs::path& path : paths) {
        std::ifstream in(path, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const fs::path& path : paths)
        names->push_back(path.string());
    return corpus;
}

const char* const kTokens[] = {
    "\x81",
    "\x5C",
    "\x82\x5C",
    "\x81\x40",
    "\xA0",
    "\xFF",
    "\xFD",
    "\r",
    "\n",
    "\r\n",
    "\r\r\n",
    "\"",
    "'",
    ",",
    ",,,,",
    "E",
    "e+07",
    "-",
    ".",
    "0",
    "000101",
    "20240401",
    "2024/4/1",
    "06/01/05",
    "4.8E+07",
    ";",
    " ",
    "\t",
    "\xEF\xBB\xBF",      // UTF-8's byte-order mark
    "\xFF\xFE",          // UTF-16's
    "\xC2\x81",          // U+0081, a byte Windows-1252 leaves unused, as UTF-8
    "\xC6\x92",          // U+0192, Windows-1252's 0x83
    "\xEF\xBF\xBD",      // U+FFFD
    "\xF0\xA0\xAE\xB7",  // U+20BB7, which Shift-JIS lacks
    "\xF0\x9F\x98\x80",  // an emoji
    "\xE3\x81\x82",      // a hiragana in UTF-8
};

class ClMutator {
public:
    ClMutator(const std::vector<std::string>& corpus, unsigned long seed) : m_corpus(corpus), m_random(seed) {}

    std::string Next()
    {
        std::string bytes = Pick();
        // A quarter only moves rows about: such a file mostly stays one the
        // mend takes, so that what is tried is the ledger's alignment.
        const bool rowsOnly = Below(4) == 0;
        const int steps = 1 + static_cast<int>(Below(8));
        for (int k = 0; k < steps; ++k) {
            if (rowsOnly)
                MutateLines(bytes, kHeaderLines);
            else
                Mutate(bytes);
        }
        if (bytes.size() > kMostBytes)
            bytes.resize(kMostBytes);
        return bytes;
    }

private:
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(m_random() % n); }
    const std::string& Pick() { return m_corpus[Below(m_corpus.size())]; }

    void Mutate(std::string& b)
    {
        const size_t at = Below(b.size() + 1);
        switch (Below(10)) {
        case 0:  // a bit flipped
            if (!b.empty())
                b[Below(b.size())] ^= static_cast<char>(1 << Below(8));
            break;
        case 1:  // a byte set
            if (!b.empty())
                b[Below(b.size())] = static_cast<char>(Below(256));
            break;
        case 2:
        case 3: {  // a token put in, or over the bytes there
            const char* token = kTokens[Below(sizeof kTokens / sizeof kTokens[0])];
            if (Below(2) == 0 || at == b.size())
                b.insert(at, token);
            else
                b.replace(at, std::min(strlen(token), b.size() - at), token);
            break;
        }
        case 4:  // bytes cut out
            b.erase(at, 1 + Below(Below(2) == 0 ? 8 : 400));
            break;
        case 5:  // the rest cut off
            b.resize(at);
            break;
        case 6: {  // a piece of the same input again
            const size_t from = Below(b.size() + 1);
            b.insert(at, b.substr(from, Below(64)));
            break;
        }
        case 7: {  // a piece of another input
            const std::string& other = Pick();
            const size_t from = Below(other.size() + 1);
            b.insert(at, other.substr(from, Below(Below(2) == 0 ? 64 : 4096)));
            break;
        }
        case 8:
            MutateLines(b, 0);
            break;
        default: {  // every CR LF in a stretch as another line end
            const char* const ends[] = {"\n", "\r\r\n", "\r"};
            const char* end = ends[Below(3)];
            const size_t stop = std::min(b.size(), at + Below(2000));
            for (size_t p = b.find("\r\n", at); p != std::string::npos && p < stop; p = b.find("\r\n", p + 1))
                b.replace(p, 2, end);
            break;
        }
        }
    }

    // Whole lines from the line at `from` on (each keeps its CR, if any):
    // two swapped, one cut out or repeated, or the first field of one, when
    // digits, as a number.
    void MutateLines(std::string& b, size_t from)
    {
        std::vector<std::string> lines;
        for (size_t start = 0;;) {
            const size_t lf = b.find('\n', start);
            lines.push_back(b.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
            if (lf == std::string::npos)
                break;
            start = lf + 1;
        }
        if (lines.size() <= from)
            return;
        const size_t i = from + Below(lines.size() - from), j = from + Below(lines.size() - from);
        switch (Below(4)) {
        case 0:
            std::swap(lines[i], lines[j]);
            break;
        case 1:
            lines.erase(lines.begin() + static_cast<long>(i));
            break;
        case 2:
            lines.insert(lines.begin() + static_cast<long>(i), lines[j]);
            break;
        default: {
            std::string& line = lines[i];
            const size_t end = std::min(line.find(','), line.find('\r'));
            const std::string code = line.substr(0, end);
            if (!code.empty() && code.find_first_not_of("0123456789") == std::string::npos)
                line.replace(0, code.size(), ReadAsNumber(code));
            break;
        }
        }
        b.clear();
        for (size_t k = 0; k < lines.size(); ++k)
            b += (k > 0 ? "\n" : "") + lines[k];
    }

    // The digits as a spreadsheet saves the number it read from them:
    // without leading zeros, or in exponent form with some of its digits.
    std::string ReadAsNumber(const std::string& digits)
    {
        const size_t first = digits.find_first_not_of('0');
        const std::string value = first == std::string::npos ? "0" : digits.substr(first);
        if (value.size() < 2 || Below(2) == 0)
            return value;
        const size_t shown = 1 + Below(value.size());
        char exponent[24];
        snprintf(exponent, sizeof exponent, "E+%02zu", value.size() - 1);
        return value.substr(0, 1) + (shown > 1 ? "." + value.substr(1, shown - 1) : "") + exponent;
    }

    const std::vector<std::string>& m_corpus;
    std::mt19937_64 m_random;
};

void Run(const std::string& bytes)
{
    g_pInput = bytes.data();
    g_nInput = bytes.size();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void SetFrom(const std::string& path)
{
    snprintf(g_szFrom, sizeof g_szFrom, "%s", path.c_str());
}

void SetSavePath(const Options& o, long run)
{
    g_szFrom[0] = '\0';
    if (!o.save.empty())
        snprintf(g_szSavePath, sizeof g_szSavePath, "%s/crash-%lu-%ld", o.save.c_str(), o.seed, run);
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!Parse(argc, argv, &o)) {
        fprintf(stderr, "usage: verify_fuzz [--seconds S] [--runs N] [--seed N] [--save DIR] FOLDER...\n");
        return 2;
    }
    if (!o.save.empty())
        fs::create_directories(o.save);
    SaveOnStop();
    std::vector<std::string> names;
    const std::vector<std::string> corpus = LoadCorpus(o.folders, &names);
    if (corpus.empty()) {
        fprintf(stderr, "verify_fuzz: no input in the folders given\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < corpus.size(); ++i) {
        SetFrom(names[i]);
        Run(corpus[i]);
    }
    ClMutator mutator(corpus, o.seed);
    long runs = 0;
    for (; o.runs < 0 || runs < o.runs; ++runs) {
        if (runs % 64 == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds)
            break;
        const std::string bytes = mutator.Next();
        SetSavePath(o, runs);
        Run(bytes);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("verify_fuzz: %zu inputs replayed, %ld mutated (seed %lu) in %.1f s: no fault\n", corpus.size(), runs,
           o.seed, took);
    return 0;
}
