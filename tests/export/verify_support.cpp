/*
 * Shared helpers for the verify tests. They run gk13-verify in-process and rewrite a path in its
 * printed output, locate fixtures, and split and rejoin CR LF lines and comma fields byte for
 * byte. They also write files, leave a half-finished install by failing chosen moves through the
 * fault seam, switch the report language for a scope, and look for English words left in a report.
 */
#include "tests/export/verify_support.h"

#include <cerrno>
#include <cstdio>
#include <utility>
#include <cstdlib>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "export/GkStaging.h"
#include "fsys/GkFileOps.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-verify/Gk13Verify.h"

ToolRun RunGk13Verify(const ScratchDir& dir, std::vector<std::string> args,
                      const std::pair<std::string, std::string>& shownAs)
{
    // The program name goes first, as argv[0] would be.
    args.insert(args.begin(), "gk13-verify");
    ToolRun run = RunToolMain(dir, Gk13VerifyMain, std::move(args));
    if (!shownAs.first.empty()) {
        // The search resumes past the inserted text, so a replacement that itself contains the
        // searched path is not matched again.
        for (size_t at = run.out.find(shownAs.first); at != std::string::npos;
             at = run.out.find(shownAs.first, at + shownAs.second.size()))
            run.out.replace(at, shownAs.first.size(), shownAs.second);
    }
    return run;
}

std::string VerifyFixture(const std::string& name)
{
    // GK_TEST_DATA overrides the root; otherwise the path is relative to the working directory.
    const char* root = getenv("GK_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/verify/" + name;
}

std::vector<std::string> SplitCrLf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty input gives no lines, a final CR LF adds no empty line, and a lone LF stays inside its
    // line; JoinCrLf ends every line with CR LF, so the pair round-trips only files whose last
    // line has its CR LF.
    while (start < bytes.size()) {
        size_t at = bytes.find("\r\n", start);
        if (at == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, at - start));
        start = at + 2;
    }
    return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string> SplitCommas(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // No quoting is honoured: every comma splits, so "" gives one empty field and "a," gives "a"
    // and "".
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

std::string JoinCommas(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + fields[i];
    return line;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {

// Fails the fourth move (the asset data file's move in: the two earlier files
// went aside, syurui.SSC came in) and the seventh (putting back the earlier
// syurui.SSC, after the new one went back to its temporary name).
int g_moves = 0;
int FailFourthAndSeventhMove(int call, const std::string&)
{
    // Only move calls are counted; g_moves is reset by LeaveUnfinishedInstall so each use fails
    // the same two moves.
    if (call != GK_CALL_MOVE)
        return GK_FAULT_NONE;
    ++g_moves;
    return g_moves == 4 || g_moves == 7 ? EIO : GK_FAULT_NONE;
}

}  // namespace

void LeaveUnfinishedInstall(const std::string& folder)
{
    g_moves = 0;
    GkSetFaultSeam(FailFourthAndSeventhMove);
    {
        ClGkStaging staging;
        if (staging.Begin(folder) == GK_STAGE_OK) {
            std::string finals[3] = {folder + "assets.csv", folder + "syurui.SSC", folder + "PelkAlderGk13SysErr.txt"};
            short failedKind = -1;
            std::string failedPath;
            // The failed kind and path are not looked at; only the folder left behind matters.
            staging.Install(finals, false, {}, &failedKind, &failedPath);
        }
    }
    GkSetFaultSeam(nullptr);
}

Japanese::Japanese()
{
    Gk13SetLanguage(GK13_JAPANESE);
}

Japanese::~Japanese()
{
    // English is set back, not whatever language was in force before.
    Gk13SetLanguage(GK13_ENGLISH);
}

void ExpectNoEnglish(const std::string& report, const std::string& what)
{
    // Quoted values are emptied first, so words from the file's own text are not counted.
    static const std::regex kQuoted("\"[^\"]*\"");
    // A word of two or more letters, then blanks or punctuation, then two or more lowercase
    // letters: "is kept" matches, "row 000105:" does not.
    static const std::regex kWords("[A-Za-z]{2,}[ ,:;]+[a-z]{2,}");
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        std::string line = report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_FALSE(std::regex_search(std::regex_replace(line, kQuoted, "\"\""), kWords)) << what << ": " << line;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}
