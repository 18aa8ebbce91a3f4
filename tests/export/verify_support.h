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

// Leaves folder (ending in its separator, holding an export's assets.csv and
// syurui.SSC) as an install that failed twice leaves it: its last move failed,
// and then putting back the earlier syurui.SSC failed too, so that file stays
// aside under a name of the form ~gk13x-<8 hex>.old, with the journal that
// says so in the lock file for the next run.
void LeaveUnfinishedInstall(const std::string& folder);

// The test's reports in Japanese while it lives.
class Japanese {
public:
    Japanese();
    ~Japanese();
};

// Fails for English left in a report: two words in a row outside the quoted
// values (the values are the file's own; the file's name is to be shown as F).
void ExpectNoEnglish(const std::string& report, const std::string& what);
