// Walks every asset of a generated data set the way the export does:
// MoveReady, GetCount, Move for ascending indexes, and for lump-sum assets
// MoveReadyIkkatsu, GetIkkatsuCount, MoveIkkatsu and MoveFinishIkkatsu;
// then the asset types. Reports the median walk time over several runs and
// the process's memory at quarters of the walk, which must stay flat.
//
//   bench_ledger_walk [--count N] [--runs R] [--store PATH]
// The store is generated on first use (data set BENCH) and reused after.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "binding/LedgerStore.h"
#include "binding/PelkBCore.h"
#include "binding/PelkLink.h"
#include "tools/ledger/LedgerAdmin.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Current and peak resident memory in KiB.
void Memory(long* currentKiB, long* peakKiB)
{
#ifdef _WIN32
    // Zeroing the counters first means a failed GetProcessMemoryInfo call reports 0 KiB for both
    // values instead of whatever was on the stack.
    PROCESS_MEMORY_COUNTERS pmc;
    std::memset(&pmc, 0, sizeof pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    *currentKiB = static_cast<long>(pmc.WorkingSetSize / 1024);
    *peakKiB = static_cast<long>(pmc.PeakWorkingSetSize / 1024);
#else
    // The first two numbers of /proc/self/statm are the total size and the resident set, both in
    // pages. A missing file or a short read leaves resident at 0, so the current figure then reads
    // 0.
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    *currentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
    // ru_maxrss is the peak resident size of the process so far; on Linux it is already in
    // kilobytes, so it is stored without conversion.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    *peakKiB = usage.ru_maxrss;
#endif
}

// One pass over the data set. The counters show how far the walk got, and memoryKiB holds the five
// samples taken during it.
struct WalkResult {
    double seconds = 0;
    long assets = 0;
    long subItems = 0;
    long types = 0;
    long long checksum = 0;  // keeps the reads from being optimised away
    long memoryKiB[5] = {};  // at 0, 1/4, 1/2, 3/4 and the end of the walk
    bool ok = false;
};

// Reproduces the export's call order on a fresh rule object, so each run pays the full setup cost.
// Any nonzero result from MoveReady or Move returns early with ok still false.
WalkResult Walk()
{
    WalkResult r;
    auto start = std::chrono::steady_clock::now();
    ClRuleGenkashokyaku rule;
    rule.AttachSetMgr(ClDataMgr::Inst()->GetSetMgr());
    rule.SetCurDataID("BENCH");
    rule.AttachOptLink(ClLinkMgr::Inst()->GetOptLink());
    if (rule.MoveReady(nullptr, 0, 0) != 0)
        return r;
    long n = 0;
    rule.GetCount(&n);
    StKOTEISHISANINFO asset;
    StKOTEINENINFO year;
    StKOTEITSUKIINFO months;
    StIKKATSUINFO item;
    long peak = 0;
    int mark = 0;
    // Samples are taken at i = n/4*mark, with the integer division done first: for n = 10 they
    // land at i = 0, 2, 4 and 6. When n < 4, one sample is taken per iteration and the later marks
    // stay 0.
    for (long i = 0; i < n; ++i) {
        if (mark < 4 && i >= n / 4 * mark)
            Memory(&r.memoryKiB[mark++], &peak);
        // The three records are cleared each time so that fields Move leaves untouched do not
        // carry the previous asset's values.
        std::memset(&asset, 0, sizeof asset);
        std::memset(&year, 0, sizeof year);
        std::memset(&months, 0, sizeof months);
        if (rule.Move(i, &asset, &year, &months) != 0)
            return r;
        r.checksum += asset.acquisitionCost.int64 + year.computedDepr.int64 + asset.assetCode[5];
        // The return values of the sub-item calls are not checked; if GetIkkatsuCount leaves m
        // untouched, it stays 0 and the asset counts no sub-items.
        if (asset.deprMethod == DEPR_LUMP_SUM) {
            unsigned char key[16];
            std::memcpy(key, asset.ikkatsuKey, sizeof key);
            long m = 0;
            rule.MoveReadyIkkatsu(key);
            rule.GetIkkatsuCount(&m);
            for (long j = 0; j < m; ++j) {
                std::memset(&item, 0, sizeof item);
                rule.MoveIkkatsu(j, &item);
                r.checksum += item.subAcquisitionCost.int64;
                ++r.subItems;
            }
            rule.MoveFinishIkkatsu();
        }
        ++r.assets;
    }
    // The fifth sample is taken after the loop, so it reflects the walk's final state.
    Memory(&r.memoryKiB[4], &peak);
    StSHISANKUBUNINFO* types = nullptr;
    // The type array comes back in COM task memory, so it is freed with CoTaskMemFree once the
    // count has been recorded in r.types.
    rule.LoadShisanKubunInfo(&types, &r.types);
    CoTaskMemFree(types);
    rule.MoveFinish();
    // The time covers the setup, the asset loop and the type load, not just the loop.
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // ok holds only when all n indexes were moved; every early return leaves it false.
    r.ok = r.assets == n;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    long count = 1000000;
    int runs = 5;
    std::string path;
    // Options are read in flag/value pairs. An unknown flag is skipped together with its value,
    // and a trailing flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--count"))
            count = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--store"))
            path = argv[i + 1];
    }
    // The default name contains the count, so stores of different sizes do not overwrite each
    // other.
    if (path.empty())
        path = "bench-ledger-" + std::to_string(count) + ".db";
    // An existing file is reused as it is, and its contents are not checked against --count.
    if (!LedgerFileExists(path)) {
        std::printf("generating %ld assets into %s ...\n", count, path.c_str());
        ClLedgerStore store;
        std::string error;
        auto start = std::chrono::steady_clock::now();
        if (!store.Create(path, &error) || !LedgerGenerate(store, "BENCH", 1, count, 1, &error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::printf("generated in %.1f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The override must be set before Initiate so that the connection opens this store.
    ClLedgerStore::SetPathOverride(path);
    if (ClPelkConnect::Inst()->Initiate() != 0)
        return 1;

    std::vector<double> times;
    WalkResult last;
    for (int k = 0; k < runs; ++k) {
        last = Walk();
        if (!last.ok) {
            std::fprintf(stderr, "walk failed after %ld assets\n", last.assets);
            return 1;
        }
        times.push_back(last.seconds);
        std::printf("run %d: %.3f s (%ld assets, %ld sub-items, %ld types, checksum %lld)\n", k + 1, last.seconds,
                    last.assets, last.subItems, last.types, last.checksum);
    }
    // The median is the element at size/2 after sorting: index 2 for five runs, and the upper of
    // the two middle values for an even count.
    std::sort(times.begin(), times.end());
    long current = 0, peak = 0;
    Memory(&current, &peak);
    std::printf("median %.3f s, %.2f us per asset\n", times[times.size() / 2],
                times[times.size() / 2] * 1e6 / std::max(1L, last.assets));
    // The five samples come from the last run only, while the peak is the process-wide maximum
    // across generation and all runs.
    std::printf("memory during the last walk (KiB) at 0, 1/4, 1/2, 3/4, end: %ld %ld %ld %ld %ld; peak %ld\n",
                last.memoryKiB[0], last.memoryKiB[1], last.memoryKiB[2], last.memoryKiB[3], last.memoryKiB[4], peak);
    ClPelkConnect::Release();
    return 0;
}
