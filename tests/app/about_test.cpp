// The system menu's version item: each edition's program says its own name
// and the version of its version block, and a file without one says nothing.
#include <gtest/gtest.h>

#include <string>

#include "dialog/About.h"

namespace {

TEST(AboutTest, EachProgramSaysItsEditionAndVersion)
{
    struct Case {
        const char* program;
        const char* edition;
    };
    const Case cases[] = {{GK_ALDER_PROGRAM, "Alder"}, {GK_BIRCH_PROGRAM, "Birch"}, {GK_CEDAR_PROGRAM, "Cedar"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GkAboutText(c.program),
                  std::string("減価償却データ出力 (") + c.edition + ")\n\nバージョン " + GK_VERSION_TEXT)
            << c.program;
    }
}

TEST(AboutTest, AFileWithoutAVersionBlockSaysNothing)
{
    char self[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);  // the test program has no version block
    EXPECT_EQ(GkAboutText(self), "");
    EXPECT_EQ(GkAboutText("C:\\no such folder\\no such program.exe"), "");
}

}  // namespace
