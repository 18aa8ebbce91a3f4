// The one folder creation: every missing level, in both path encodings, with
// double-byte characters whose second byte is the separator's (表 is 95 5C in
// Shift-JIS), and the kinds of what it made.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fsys/GkFileSys.h"
#include "tests/fsys/FsysTestFolder.h"

namespace {

// A folder of its own per test under the system's temporary folder (ASCII),
// and the levels made below it removed deepest first.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_base = TestFolderName("gkfsys_");
        ASSERT_TRUE(GkMakeFolders(m_base));
        m_made.push_back(m_base);
    }
    void TearDown() override
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            std::remove(it->c_str());
            RemoveTestFolder(*it);
        }
    }
    // base/a/b/...: every level noted for the cleanup.
    std::string Below(const std::vector<std::string>& levels)
    {
        std::string path = m_base;
        for (const std::string& level : levels) {
            path += kSep + level;
            m_made.push_back(path);
        }
        return path;
    }
    std::string m_base;
    std::vector<std::string> m_made;
};

TEST_F(FoldersTest, EveryMissingLevelIsMade)
{
    struct Case {
        std::vector<std::string> levels;
        bool utf8;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, false},
        {{"決算", "年次", "表"}, false},  // Shift-JIS: the separator's byte second in 表
        {{"表", "表表"}, false},
        {{u8"決算", u8"年次"}, true},  // UTF-8, the store's
    };
    for (const Case& c : cases) {
        const std::string path = Below(c.levels);
        EXPECT_EQ(GK_PATH_MISSING, GkPathKindOf(path.c_str())) << path;
        EXPECT_TRUE(c.utf8 ? GkMakeFoldersUtf8(path) : GkMakeFolders(path)) << path;
        EXPECT_TRUE(c.utf8 ? GkMakeFoldersUtf8(path) : GkMakeFolders(path)) << "made again: " << path;
        if (!c.utf8) {
            EXPECT_TRUE(GkIsFolder(path)) << path;
            EXPECT_EQ(GK_PATH_OTHER, GkPathKindOf(path.c_str())) << path;
        }
    }
    EXPECT_TRUE(GkMakeFolders("")) << "the current folder";
}

TEST_F(FoldersTest, AFileInTheWayFails)
{
    const std::string file = Below({"f"});
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    uint64_t size = 0;
    EXPECT_EQ(GK_PATH_FILE, GkPathKindOf(file.c_str()));
    EXPECT_TRUE(GkFileSizeOf(file.c_str(), &size));
    EXPECT_EQ(1u, size);

    EXPECT_FALSE(GkMakeFolders(file));
    EXPECT_FALSE(GkMakeFolders(file + kSep + "below"));
    EXPECT_FALSE(GkMakeFoldersUtf8(file + "/below"));
    EXPECT_FALSE(GkIsFolder(file));
}

}  // namespace
