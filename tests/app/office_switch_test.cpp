// The switch that opens the office window, read from the command line as
// Windows hands it over (the program's name first, maybe quoted), and the key
// under which the window's root is remembered.
#include <gtest/gtest.h>

#include <string>

#include "app/ExportApp.h"
#include "dialog/RememberedPathFile.h"
#include "dialog/RememberedRoot.h"

namespace {

TEST(OfficeSwitchTest, OnlyTheWholeWordAfterTheProgramOpensTheWindow)
{
    const struct {
        const char* commandLine;
        bool office;
    } cases[] = {
        {"C:\\Prog\\PelkAlder17ToGk13.exe", false},
        {"PelkAlder17ToGk13.exe /office", true},
        {"\"C:\\Program Files\\Pelk\\PelkAlder17ToGk13.exe\" /office", true},
        {"PelkAlder17ToGk13.exe  -OFFICE  ", true},
        {"PelkAlder17ToGk13.exe\t/Office", true},
        {"PelkAlder17ToGk13.exe /officex", false},
        {"PelkAlder17ToGk13.exe /off", false},
        {"PelkAlder17ToGk13.exe office", false},
        {"\"C:\\x /office\\PelkAlder17ToGk13.exe\"", false},  // inside the quoted name
        {"C:\\x\\/office", false},                            // the name itself
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CExportApp::IsOfficeCommandLine(c.commandLine), c.office) << c.commandLine;
    EXPECT_FALSE(CExportApp::IsOfficeCommandLine(nullptr));
}

// The root's line is found for its user only, and never as a data set's line.
TEST(OfficeSwitchTest, TheRootsKeyMeetsNoDataSetsLine)
{
    std::string content = "demo/1/2:C:\\single\\a.csv\n" + MakeRememberedOfficeRootKey("demo") + "C:\\office\n" +
                          MakeRememberedOfficeRootKey("xdemo") + "C:\\other\n";
    size_t at = FindRememberedPathLine(content, MakeRememberedOfficeRootKey("demo"));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(content.substr(at, content.find('\n', at) - at), "demo/office:C:\\office");
    EXPECT_EQ(FindRememberedPathLine(content, MakeRememberedOfficeRootKey("emo")), std::string::npos);
    EXPECT_EQ(FindRememberedPathLine(content, MakeRememberedPathKey("demo", 0, 0)), std::string::npos);
}

}  // namespace
