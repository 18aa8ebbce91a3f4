// The recogniser of the export's files: one header block as the writer wrote
// it, saved each way a spreadsheet saves it, is still the asset data file of
// its company; the asset-type file and other files are told apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "binding/SjisText.h"
#include "export/GkFileHeaders.h"
#include "export/GkFormats.h"
#include "export/GkSavedFile.h"
#include "tests/export/gk_test_support.h"

namespace {

// How a spreadsheet saved the lines.
struct Save {
    // When set, each Shift-JIS line is converted to UTF-8 before quotes, padding or the end are
    // added; a line that fails to convert fails the test through the EXPECT_TRUE in Saved.
    bool utf8 = false;
    // Puts the three-byte UTF-8 byte-order mark once at the very start, not before each line.
    bool mark = false;
    // Wraps each whole line, commas and all, in one pair of double quotes.
    bool quoted = false;
    size_t padding = 0;  // empty fields appended to each line
    const char* end = "\r\n";
};

// Builds each line as text, then quotes, then padding, then the end: the line a with quoted set,
// padding 2 and end LF becomes "a",, and a line feed, so the padding commas fall outside the
// quotes.
std::string Saved(const std::vector<std::string>& sjisLines, const Save& save)
{
    std::string bytes = save.mark ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : sjisLines) {
        std::string text = line;
        if (save.utf8) {
            EXPECT_TRUE(SjisToUtf8(line, &text)) << line;
        }
        if (save.quoted)
            text = "\"" + text + "\"";
        bytes += text + std::string(save.padding, ',') + save.end;
    }
    return bytes;
}

// The header block the writer writes for a company, and its column-name line.
std::vector<std::string> DataHeader(const char* company)
{
    // Zeroed so every field besides the two copied in is empty; strcpy needs company, with its
    // terminator, to fit szCompanyName.
    StDATAINFO info = {};
    std::strcpy(info.szDataID, "DEMO02");
    std::strcpy(info.szCompanyName, company);
    std::vector<std::string> lines;
    // One line per header index in the writer's order, each made from the same info.
    for (int i = 0; i < GK_DATA_HEADER_COUNT; ++i)
        lines.push_back(GkDataHeaderText(i, &info));
    // The column-name line ends the block, so the vector holds GK_DATA_HEADER_COUNT + 1 lines and
    // the second test can take that last line alone.
    lines.push_back(G_HEAD_TEXTS[0] + std::string(",") + G_HEAD_TEXTS[1]);
    return lines;
}

TEST(SavedFile, AHeaderSavedEachWayNamesItsCompany)
{
    const char* const company = "有限会社エラー検証";
    const std::vector<std::string> header = DataHeader(company);
    // A copy whose line at index 1 has the client code 0004 appended; only that case expects a
    // non-empty strDataID.
    std::vector<std::string> coded = header;
    coded[1] += "0004";
    // The name is swapped in the UTF-8 bytes after conversion, since 𠮷 could not pass through a
    // Shift-JIS line; the case then expects 〓 in its place and bCompanyExact false.
    std::string utf8Only = Saved(header, {true});
    const std::string name = u8"有限会社エラー検証";
    utf8Only.replace(utf8Only.find(name), name.size(), u8"有限会社𠮷野");  // 𠮷 has no Shift-JIS form
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
        std::string company;
        bool exact;
        std::string dataId;
    } cases[] = {
        {"as written", Saved(header, {}), false, company, true, ""},
        {"LF", Saved(header, {false, false, false, 0, "\n"}), false, company, true, ""},
        {"CR CR LF", Saved(header, {false, false, false, 0, "\r\r\n"}), false, company, true, ""},
        {"padded", Saved(header, {false, false, false, 40}), false, company, true, ""},
        {"quoted and padded, LF", Saved(header, {false, false, true, 40, "\n"}), false, company, true, ""},
        {"UTF-8", Saved(header, {true}), true, company, true, ""},
        {"UTF-8 with its mark", Saved(header, {true, true}), true, company, true, ""},
        {"UTF-8 with its mark, quoted, padded, LF", Saved(header, {true, true, true, 40, "\n"}), true, company, true,
         ""},
        {"UTF-8, CR CR LF", Saved(header, {true, false, false, 0, "\r\r\n"}), true, company, true, ""},
        {"UTF-8 with a character Shift-JIS lacks", utf8Only, true, "有限会社〓野", false, ""},
        {"a client code filled in", Saved(coded, {true, true, false, 3}), true, company, true, "0004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Raw bytes and their length are passed, so no terminator is relied on, the empty case
        // included.
        const StGKSAVEDFILE file = GkRecogniseSaved(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(file.nKind, GK_SAVED_DATA);
        EXPECT_EQ(file.bUtf8, c.utf8);
        EXPECT_TRUE(file.bNamesCompany);
        EXPECT_EQ(file.strCompany, c.company);
        EXPECT_EQ(file.bCompanyExact, c.exact);
        EXPECT_EQ(file.strDataID, c.dataId);
    }
}

TEST(SavedFile, TheKindIsToldByTheFirstLineAndTheCompanyOnlyByAWholeHeader)
{
    const std::vector<std::string> header = DataHeader("第二商事");
    const std::vector<std::string> types = {GK_SSC_HEADER[0].pszText, GK_SSC_HEADER[1].pszText};
    // The column-name line alone, with the header block left out: still a data file by its first
    // line, yet naming no company.
    const std::vector<std::string> columnsFirst(header.begin() + GK_DATA_HEADER_COUNT, header.end());
    // In the cut-off case, find plus 3 keeps only the first character of the company name, three
    // bytes in UTF-8, so the file ends inside the company line.
    const std::string whole = Saved(header, {true});
    std::vector<std::string> edited = header;
    // Text added after the first line of the block: the file must still count as data but no
    // longer name its company.
    edited[0] += " edited";
    const struct {
        const char* what;
        std::string bytes;
        int kind;
        bool namesCompany;
    } cases[] = {
        {"the asset-type file", Saved(types, {}), GK_SAVED_TYPES, false},
        {"the asset-type file, UTF-8 with its mark, quoted", Saved(types, {true, true, true, 5, "\n"}), GK_SAVED_TYPES,
         false},
        {"a data file without its header block", Saved(columnsFirst, {true, true}), GK_SAVED_DATA, false},
        {"the company line cut off by the head", whole.substr(0, whole.find(u8"第二商事") + 3), GK_SAVED_DATA, false},
        {"a version line with more after it", Saved(edited, {}), GK_SAVED_DATA, false},
        {"another file", "id,name\r\n1,x\r\n", GK_SAVED_NEITHER, false},
        {"a company line alone", Saved({"顧問先名称=第二商事"}, {}), GK_SAVED_NEITHER, false},
        {"empty", "", GK_SAVED_NEITHER, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StGKSAVEDFILE file = GkRecogniseSaved(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(file.nKind, c.kind);
        EXPECT_EQ(file.bNamesCompany, c.namesCompany);
    }
}

}  // namespace
