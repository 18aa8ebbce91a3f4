// gk13-export run inside the test program: its exit code and what it printed,
// a ledger store made by the accounting side's own operations, and an
// environment variable set for one test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

#include "tests/export/gk_test_support.h"

// An environment variable for one test (null: unset), put back afterwards.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name)
    {
        const char* old = getenv(name);
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        Set(value);
    }
    ~EnvVar() { Set(m_had ? m_old.c_str() : nullptr); }

private:
    void Set(const char* value)
    {
#ifdef _WIN32
        _putenv_s(m_name.c_str(), value ? value : "");
#else
        if (value)
            setenv(m_name.c_str(), value, 1);
        else
            unsetenv(m_name.c_str());
#endif
    }
    std::string m_name, m_old;
    bool m_had = false;
};

struct ToolRun {
    int code;
    std::string out, err;  // UTF-8
};

// Runs a tool's main function in this process with args (args[0] its name);
// what it prints goes through files in dir named after it.
ToolRun RunToolMain(const ScratchDir& dir, int (*toolMain)(int, char**, FILE*, FILE*), std::vector<std::string> args);

// Runs gk13-export with args (after "--store STORE --no-progress").
ToolRun RunGk13Export(const ScratchDir& dir, const std::string& store, std::vector<std::string> args);

// A new store at path with the demo companies (DEMO01 clean, no. 1 selected;
// DEMO02 with every log entry; DEMO99 past results), or with one generated
// data set of `assets` assets (data no. 1, selected) when assets > 0, or
// with no data set at all when assets < 0.
void MakeStore(const std::string& path, long assets = 0);

// Adds `sets` generated data sets of `assets` assets each, numbered from dataNo
// (IDs: id followed by their number when there are several).
void AddGeneratedDataSets(const std::string& path, const char* id, long dataNo, long sets, long assets);

// Runs one SQL text on the store file behind the libraries' back.
void StoreSql(const std::string& path, const std::string& sql);
// Overwrites the head of a table's first page: reading the table then fails
// with SQLite's "database disk image is malformed".
void DamageTable(const std::string& path, const char* table);

#ifndef _WIN32
// A program started as a user starts it at a terminal: a process of its own,
// with the default action for SIGINT, SIGTERM and SIGHUP (whatever this test
// process was started with) and GK13_LANGUAGE=en; what it prints goes into
// the files outPath and errPath. Answers its pid.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outPath,
                   const std::string& errPath);

// Waits, polling, until the folder holds a file whose name starts with
// prefix and that has at least `bytes` bytes, or the process pid has ended
// (then false, its wait status in *ended).
bool WaitForFileGrowing(pid_t pid, const std::string& folder, const std::string& prefix, long long bytes, int* ended);

// Sends sig to a running program at a moment of the test's choosing: the
// program is first paused (SIGSTOP), so that it is still where the test saw
// it, then sent sig, then let go on. False when it could not be paused.
bool SignalPaused(pid_t pid, int sig);

// Its wait status once it has ended.
int WaitForProgram(pid_t pid);
#endif
