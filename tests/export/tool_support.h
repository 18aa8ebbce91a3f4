// gk13-export run inside the test program: its exit code and what it printed,
// and a ledger store made by the accounting side's own operations.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tests/export/gk_test_support.h"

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
