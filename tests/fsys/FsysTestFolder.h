// A folder of its own for each fsys test, under the system's temporary
// folder (ASCII): its name, and the separator to build paths below it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32
const char kSep[] = "\\";
#else
const char kSep[] = "/";
#endif

// prefix + the running test's name + the process: no two tests, and no two
// test programs running at once, share it.
inline std::string TestFolderName(const char* prefix)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
#ifdef _WIN32
    const long pid = static_cast<long>(GetCurrentProcessId());
#else
    const long pid = static_cast<long>(getpid());
#endif
    return ::testing::TempDir() + prefix + info->name() + "_" + std::to_string(pid);
}

// Removes an empty folder.
inline void RemoveTestFolder(const std::string& path)
{
#ifdef _WIN32
    RemoveDirectoryA(path.c_str());
#else
    rmdir(path.c_str());
#endif
}
