// gk13-verify run inside the test program, and the files it is tried on.
#pragma once

#include <string>
#include <vector>

#include "tests/export/tool_support.h"

// Runs gk13-verify with args; its output goes through files in dir. Every
// occurrence of `shownAs.first` in what it printed is replaced by
// `shownAs.second`, so a report can be compared whatever folder the file was in.
ToolRun RunGk13Verify(const ScratchDir& dir, std::vector<std::string> args,
                      const std::pair<std::string, std::string>& shownAs = {});

// A file of tests/data/verify.
std::string VerifyFixture(const std::string& name);

// The lines of a file, split at CR LF (the last one may lack it), and back.
std::vector<std::string> SplitCrLf(const std::string& bytes);
std::string JoinCrLf(const std::vector<std::string>& lines);

// The comma-separated fields of a line, and back.
std::vector<std::string> SplitCommas(const std::string& line);
std::string JoinCommas(const std::vector<std::string>& fields);

void WriteBytes(const std::string& path, const std::string& bytes);

// Leaves folder (ending in its separator) as an export killed just before its
// install was marked complete leaves it: its new (empty) files in, the earlier
// ones aside under names of the form ~gk13x-<8 hex>.old, its journal in the
// lock file.
void LeaveKilledInstall(const std::string& folder);
