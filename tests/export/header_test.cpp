// The header lines of the asset data file and of syurui.SSC for every client
// kind, and the cut of a long company name.
#include <gtest/gtest.h>

#include "tests/export/gk_test_support.h"

namespace {

// Splits on CRLF and drops the terminators; text after the last CRLF is not returned, so "a\r\nb"
// gives only {"a"} and a missing final terminator shows up as a short line count.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, at - start));
        start = at + 2;
    }
    return lines;
}

// The lines of the asset data file and of syurui.SSC, as LinesOf returns them.
struct Files {
    std::vector<std::string> data, ssc;
};

Files Write(const StDATAINFO& info, int32_t date)
{
    ScratchDir dir;
    FixtureRule rule;
    ClGkWriter writer;
    RunSteps(writer, rule, info, dir.File("assets.csv"), date);
    // Both files are read inside the return expression, before the scratch folder is destroyed at
    // the end of the call.
    return {LinesOf(ReadBytes(dir.File("assets.csv"))), LinesOf(ReadBytes(dir.File("syurui.SSC")))};
}

TEST(Headers, ClientKindDecidesTheCorporationLines)
{
    struct {
        unsigned char kind;
        const char* dataLine4;
        const char* sscLine3;
        const char* sscLine11;
    } cases[] = {
        {0, "法人個人区分=法人", ";顧問先\t\t：[0004 法人関与先]", "HoujinKojinKubun=1"},
        {1, "法人個人区分=法人", ";顧問先\t\t：[0004 法人関与先]", "HoujinKojinKubun=1"},
        {3, "法人個人区分=個人", ";顧問先\t\t：[0004 個人関与先]", "HoujinKojinKubun=2"},
        {4, "法人個人区分=個人", ";顧問先\t\t：[0004 個人関与先]", "HoujinKojinKubun=2"},
        {2, "", "", ""},
        {255, "", "", ""},
    };
    // Every kind gives the same line counts, so kinds 2 and 255 still write those three lines but
    // leave them empty.
    for (const auto& c : cases) {
        Files f = Write(NewDataInfo("社", c.kind), 20240305);
        ASSERT_EQ(f.data.size(), 7u);
        ASSERT_EQ(f.ssc.size(), 17u);
        EXPECT_EQ(f.data[3], c.dataLine4) << static_cast<int>(c.kind);
        EXPECT_EQ(f.ssc[2], c.sscLine3) << static_cast<int>(c.kind);
        EXPECT_EQ(f.ssc[10], c.sscLine11) << static_cast<int>(c.kind);
        // The date 20240305 is written without zero padding, so the month and day show as 3 and 5.
        EXPECT_EQ(f.ssc[3], ";日付\t\t：2024/3/5");
    }
}

TEST(Headers, ALongCompanyNameKeepsTheFirst152BytesOfItsLine)
{
    StDATAINFO info = NewDataInfo("", 0);
    std::string name;
    for (int i = 0; i < 100; ++i)
        name += "株";  // 200 bytes
    SetText(info.szCompanyName, name);
    Files f = Write(info, 20240305);
    ASSERT_GE(f.data.size(), 3u);
    EXPECT_EQ(f.data[2].size(), 152u);
    // "顧問先名称=" is 11 bytes; 141 bytes of the name follow, the last one
    // the first half of a character.
    EXPECT_EQ(f.data[2], std::string("顧問先名称=") + name.substr(0, 141));
}

}  // namespace
