// The staging under faults: every call that changes the folder (create, open,
// write, flush, close, move, remove) failed or cut off in turn, alone and in
// every pair across two runs, then a clean third run. After each run the
// folder holds one whole export (the earliest, or one a run installed), or,
// where the answer says so, the earlier files under the names it gives; the
// user's own files are never touched; the third run leaves nothing behind.
//
// A kill is modelled in the process: from the cut-off call on, nothing more
// reaches the disk (every later call fails unmade; a close still frees its
// handle, as the system does for a dead process). A test beside it checks the
// model against real processes that end at the call.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "export/GkPaths.h"
#include "export/GkStaging.h"
#include "fsys/GkFileOps.h"
#include "tests/export/gk_test_support.h"

namespace fs = std::filesystem;

namespace {

// ---- The seam -------------------------------------------------------------------

struct FaultPlan {
    int at = -1;        // the call to hit, counted from 0 in the run; -1: none
    bool kill = false;  // cut the run off there, else fail that one call
    bool exit = false;  // end the process there (_exit), as a real kill does
};

struct SeamState {
    FaultPlan plan;
    int calls = 0;
    bool dead = false;
    bool hit = false;
    std::string what;  // the call hit, for messages
};
SeamState g_seam;

// Creation and opening fail as in a folder the user may not write, a write
// as on a full disk, the rest as an I/O error.
int ErrorOf(int call)
{
    switch (call) {
    case GK_CALL_CREATE:
    case GK_CALL_OPEN:
        return EACCES;
    case GK_CALL_WRITE:
        return ENOSPC;
    default:
        return EIO;
    }
}

int Seam(int call, const std::string& path)
{
    if (g_seam.dead)
        return EIO;
    int n = g_seam.calls++;
    if (n == g_seam.plan.at) {
        if (g_seam.plan.exit)
            _exit(86);
        g_seam.hit = true;
        g_seam.what = std::string(GkFileCallName(call)) + " " + fs::path(path).filename().string();
        g_seam.dead = g_seam.plan.kill;
        return ErrorOf(call);
    }
    // Flushing is what makes a test slow and proves nothing here.
    return call == GK_CALL_SYNC ? GK_FAULT_SKIP : GK_FAULT_NONE;
}

// ---- A folder and its runs -------------------------------------------------------

const char* const kTargets[] = {"assets.csv", "syurui.SSC", "PelkAlderGk13SysErr.txt", "PelkBirchGk13SysErr.txt"};
const size_t kTargetCount = sizeof kTargets / sizeof kTargets[0];
const char kNone[] = "(none)";

// The user's own files, some of the staging's forms: never touched.
const std::map<std::string, std::string> kUserFiles = {
    {"notes.txt", "mine"},
    {"-", "a file named like the journal's word for none"},
    {"~gk13d-00000001.tmp", "a user's file of a temporary name"},
    {"~gk13x-00000002.old", "a user's file of an earlier file's name"},
};

typedef std::vector<std::string> Set;  // by target: its content, or kNone

Set Earliest()
{
    return {"earliest data", "earliest types", "earliest log", "Birch's log"};
}

// What run n installs: without a log entry in its second run, so that the
// log then only goes.
Set NewSet(int run)
{
    std::string n = std::to_string(run);
    return {"data " + n, "types " + n, run == 2 ? kNone : "log " + n, kNone};
}

std::string Folder(const ScratchDir& dir)
{
    return dir.Path() + static_cast<char>(fs::path::preferred_separator);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

struct RunOutcome {
    int stage = -1;    // Begin's answer
    int install = -1;  // Install's, when it ran
    std::vector<StGKKEPTFILE> kept;
    bool killed = false;
    std::string what;
};

enum RunKind { RUN_INSTALL, RUN_FAILED_EXPORT };

// One run of an export into folder (ending in its separator): Begin, its
// files written, then installed (or discarded, as after a failed walk).
RunOutcome DoRun(const std::string& folder, int run, RunKind kind, const FaultPlan& plan, int* calls = nullptr)
{
    g_seam = SeamState();
    g_seam.plan = plan;
    GkSetFaultSeam(Seam);
    RunOutcome out;
    {
        ClGkStaging staging;
        out.stage = staging.Begin(folder);
        out.kept = staging.Kept();
        if (out.stage == GK_STAGE_OK) {
            const Set files = NewSet(run);
            if (!g_seam.dead) {
                for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
                    WriteFile(staging.TempPath(kind), files[kind] == kNone ? "" : files[kind]);
            }
            if (kind == RUN_INSTALL) {
                std::string finals[3];
                for (short k : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
                    finals[k] = folder + kTargets[k];
                std::vector<std::string> others;
                if (FileExists(folder + kTargets[3]))
                    others.push_back(folder + kTargets[3]);
                short failedKind = -1;
                std::string failedPath;
                out.install = staging.Install(finals, files[GK_FILE_LOG] != kNone, others, &failedKind, &failedPath);
                out.kept = staging.Kept();
            } else {
                staging.Discard();
            }
        }
    }
    GkSetFaultSeam(nullptr);
    out.killed = g_seam.dead;
    out.what = g_seam.what;
    if (calls)
        *calls = g_seam.calls;
    return out;
}

Set Targets(const std::map<std::string, std::string>& folder)
{
    Set t;
    for (const char* name : kTargets) {
        auto it = folder.find(name);
        t.push_back(it == folder.end() ? kNone : it->second);
    }
    return t;
}

std::string Show(const Set& s)
{
    std::string text;
    for (size_t i = 0; i < s.size(); ++i)
        text += std::string(i ? ", " : "") + kTargets[i] + "=" + s[i];
    return text;
}

// Whether each earlier file of `whole` is at its target or among `elsewhere`.
bool Covers(const Set& targets, const std::set<std::string>& elsewhere, const Set& whole)
{
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] != kNone && targets[i] != whole[i] && !elsewhere.count(whole[i]))
            return false;
    }
    return true;
}

// The history of a folder through its runs, and what must hold after each.
class FolderCheck {
public:
    explicit FolderCheck(const ScratchDir& dir) : m_dir(dir)
    {
        for (const auto& f : kUserFiles)
            WriteFile(dir.File(f.first), f.second);
        const Set earliest = Earliest();
        for (size_t i = 0; i < kTargetCount; ++i)
            WriteFile(dir.File(kTargets[i]), earliest[i]);
        m_wholes.push_back(earliest);
    }

    // Before run n.
    void Before() { m_before = Snapshot(m_dir.Path()); }

    // After run n: a description of what is wrong, or empty.
    std::string After(int run, RunKind kind, const RunOutcome& out)
    {
        const auto folder = Snapshot(m_dir.Path());
        const Set targets = Targets(folder);
        for (const auto& f : kUserFiles) {
            auto it = folder.find(f.first);
            if (it == folder.end() || it->second != f.second)
                return "the user's file " + f.first + " was removed or changed";
        }
        // A run killed after its install was complete has its files in place.
        if (kind == RUN_INSTALL && (out.install == GK_INSTALL_DONE || out.killed))
            m_wholes.push_back(NewSet(run));
        std::set<std::string> olds, kept;
        for (const auto& f : folder) {
            if (GkIsStagingName(f.first.c_str()) && !kUserFiles.count(f.first))
                olds.insert(f.second);
        }
        for (const StGKKEPTFILE& k : out.kept) {
            auto it = folder.find(fs::path(k.strKept).filename().string());
            if (it == folder.end())
                return "the answer names " + k.strKept + ", which is not there";
            kept.insert(it->second);
        }
        if (out.killed) {
            // Half done is allowed until the next run, but nothing earlier is lost.
            for (const Set& whole : m_wholes) {
                if (Covers(targets, olds, whole))
                    return "";
            }
            return "killed, and no whole export is left, in place or aside: " + Show(targets);
        }
        if (kind == RUN_INSTALL && out.install == GK_INSTALL_DONE)
            return targets == NewSet(run) ? "" : "installed, yet the targets are " + Show(targets);
        const bool saysKept = out.install == GK_INSTALL_MIXED || out.stage == GK_STAGE_UNSETTLED;
        for (const Set& whole : m_wholes) {
            if (targets == whole || (saysKept && Covers(targets, kept, whole)))
                return "";
        }
        // A run refused before it could settle what a killed run left (its
        // lock could not be taken) changes nothing; the next run settles it.
        if (out.stage != GK_STAGE_OK && out.stage != GK_STAGE_UNSETTLED && folder == m_before) {
            for (const Set& whole : m_wholes) {
                if (Covers(targets, olds, whole))
                    return "";
            }
        }
        return std::string(saysKept ? "the kept files do not make" : "not") + " a whole export: " + Show(targets);
    }

    // After the clean last run: its files, the user's, nothing else.
    std::string Clean(int run)
    {
        auto expected = kUserFiles;
        const Set files = NewSet(run);
        for (size_t i = 0; i < kTargetCount; ++i) {
            if (files[i] != kNone)
                expected[kTargets[i]] = files[i];
        }
        const auto folder = Snapshot(m_dir.Path());
        if (folder == expected)
            return "";
        std::string extra;
        for (const auto& f : folder)
            extra += " " + f.first;
        return "the folder holds:" + extra;
    }

private:
    const ScratchDir& m_dir;
    std::vector<Set> m_wholes;
    std::map<std::string, std::string> m_before;
};

void DeleteTemporaryFiles(const ScratchDir& dir)
{
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 && !kUserFiles.count(name))
            fs::remove(entry.path());
    }
}

bool LeftSomething(const ScratchDir& dir)
{
    for (const auto& f : Snapshot(dir.Path())) {
        if (GkIsStagingName(f.first.c_str()) && !kUserFiles.count(f.first))
            return true;
    }
    return false;
}

std::string PlanText(const FaultPlan& p)
{
    return p.at < 0 ? "no fault" : (p.kill ? "killed at call " : "call failed: ") + std::to_string(p.at);
}

// The faults of a run: none, then each call failed and each cut off (every
// stride-th call), until the run makes no more calls. visit answers false to
// stop.
template <class Visit>
void EachFault(Visit visit, int stride = 1)
{
    visit(FaultPlan());
    for (int at = 0;; at += stride) {
        bool reached = false;
        for (bool kill : {false, true}) {
            FaultPlan p;
            p.at = at;
            p.kill = kill;
            reached = visit(p) || reached;
        }
        if (!reached)
            return;
    }
}

struct PairCase {
    RunKind first;
    bool deleteTemps;  // the user deletes the "temporary" files between the runs
};

// Every fault of a first run and of a second, then a clean third run. Under
// Wine, where each call costs a hundred times more, a sample of the first
// run's faults: every fourth call.
#ifdef _WIN32
const int kFirstStride = 4;
#else
const int kFirstStride = 1;
#endif

TEST(StagingFaults, EveryFaultAndEveryPairOfFaultsAcrossTwoRunsLosesNothing)
{
    const PairCase cases[] = {
        {RUN_INSTALL, false},
        {RUN_INSTALL, true},
#ifndef _WIN32
        {RUN_FAILED_EXPORT, false},
#endif
    };
    int pairs = 0;
    for (const PairCase& c : cases) {
        EachFault(
            [&](const FaultPlan& first) {
                bool firstReached = true;
                EachFault([&](const FaultPlan& second) {
                    ScratchDir dir;
                    FolderCheck check(dir);
                    std::ostringstream where;
                    where << (c.first == RUN_INSTALL ? "install" : "failed export") << " (" << PlanText(first) << ")"
                          << (c.deleteTemps ? ", temporary files deleted" : "") << ", then install ("
                          << PlanText(second) << ")";
                    check.Before();
                    RunOutcome one = DoRun(Folder(dir), 1, c.first, first);
                    firstReached = first.at < 0 || !one.what.empty();
                    if (!firstReached)
                        return false;
                    std::string problem = check.After(1, c.first, one);
                    if (c.deleteTemps)
                        DeleteTemporaryFiles(dir);
                    // A first run that left nothing of its own makes the second
                    // run's faults those of a run into a settled folder: the
                    // first run without a fault has them all.
                    if (second.at >= 0 && first.at >= 0 && !LeftSomething(dir))
                        return false;
                    check.Before();
                    RunOutcome two = DoRun(Folder(dir), 2, RUN_INSTALL, second);
                    const bool secondReached = second.at < 0 || !two.what.empty();
                    if (problem.empty())
                        problem = check.After(2, RUN_INSTALL, two);
                    RunOutcome three = DoRun(Folder(dir), 3, RUN_INSTALL, FaultPlan());
                    if (problem.empty() && three.install != GK_INSTALL_DONE)
                        problem = "the clean third run did not install (stage " + std::to_string(three.stage) +
                                  ", install " + std::to_string(three.install) + ")";
                    if (problem.empty())
                        problem = check.Clean(3);
                    ++pairs;
                    EXPECT_EQ(problem, "")
                        << where.str() << "; first hit: " << one.what << "; second hit: " << two.what;
                    return secondReached;
                });
                return firstReached;
            },
            kFirstStride);
    }
    // The model of the calls is exercised, not skipped by a counting slip.
    EXPECT_GT(pairs, 1000 / kFirstStride);
    printf("%d runs of two faults\n", pairs);
}

// The first run of an install in a process of its own that ends at call
// `at` (_exit: nothing unwound, nothing flushed), as a kill ends it.
[[noreturn]] void RunUntilKilled(int at, const std::string& folder)
{
    FaultPlan plan;
    plan.at = at;
    plan.exit = true;
    DoRun(folder, 1, RUN_INSTALL, plan);
    _exit(0);
}

const char kKillAt[] = "GK_STAGING_KILL_AT";
const char kKillFolder[] = "GK_STAGING_KILL_FOLDER";

// RunUntilKilled in a child process; its exit status. Natively a fork; on
// Windows this test program started again for the child's case below.
int RunChildUntilKilled(int at, const std::string& folder)
{
    fflush(nullptr);
#ifdef _WIN32
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    SetEnvironmentVariableA(kKillAt, std::to_string(at).c_str());
    SetEnvironmentVariableA(kKillFolder, folder.c_str());
    std::string command =
        std::string("\"") + exe +
        "\" --gtest_filter=StagingFaults.DISABLED_ChildRunUntilKilled --gtest_also_run_disabled_tests";
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                  &start, &process);
    SetEnvironmentVariableA(kKillAt, nullptr);
    SetEnvironmentVariableA(kKillFolder, nullptr);
    if (!started)
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
#else
    pid_t child = fork();
    if (child == 0)
        RunUntilKilled(at, folder);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// The child's side on Windows; skipped when the test program runs as usual.
TEST(StagingFaults, DISABLED_ChildRunUntilKilled)
{
    const char* at = getenv(kKillAt);
    const char* folder = getenv(kKillFolder);
    if (!at || !folder)
        GTEST_SKIP() << "runs only as the child of AKillInARealProcessLeavesWhatTheModelLeaves";
    RunUntilKilled(atoi(at), folder);
}

// The model of a kill against real ones: a first run in a child process that
// ends at each call in turn, then a second and a clean third run, and the
// same checks as the model's.
TEST(StagingFaults, AKillInARealProcessLeavesWhatTheModelLeaves)
{
    int calls = 0;
    {
        ScratchDir dir;
        FolderCheck check(dir);
        DoRun(Folder(dir), 1, RUN_INSTALL, FaultPlan(), &calls);
    }
    ASSERT_GT(calls, 10);
    for (int at = 0; at < calls; ++at) {
        SCOPED_TRACE("killed at call " + std::to_string(at));
        ScratchDir dir;
        FolderCheck check(dir);
        ASSERT_EQ(RunChildUntilKilled(at, Folder(dir)), 86);
        RunOutcome killed;
        killed.killed = true;
        EXPECT_EQ(check.After(1, RUN_INSTALL, killed), "");
        check.Before();
        RunOutcome two = DoRun(Folder(dir), 2, RUN_INSTALL, FaultPlan());
        EXPECT_EQ(two.install, GK_INSTALL_DONE);
        EXPECT_EQ(check.After(2, RUN_INSTALL, two), "");
        EXPECT_EQ(check.Clean(2), "");
    }
}

}  // namespace
