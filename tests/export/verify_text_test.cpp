// The byte-level parts of gk13-verify: lines read in chunks (against a plain
// reference over random input, chunk boundaries anywhere), fields split as
// the reader's comma scanner takes them (the same), the strict forms of a
// number and a date, encodings, and the kind of a file.
#include <gtest/gtest.h>

#include <random>

#include "binding/LedgerFields.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"
#include "tools/gk13-verify/Gk13VerifyText.h"

namespace {

// A line as the plain split sees it, with end one of the GK13_END_ kinds.
struct RefLine {
    std::string text;  // whole, without the line end
    int end;
};

// Lines end at LF, one or two CRs before it belong to the end; the rest is
// the last line.
std::vector<RefLine> ReferenceLines(const std::string& bytes)
{
    std::vector<RefLine> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            // An unterminated tail is the last line; a final LF adds no empty line, and empty
            // input gives none.
            lines.push_back({bytes.substr(start), GK13_END_NONE});
            break;
        }
        std::string text = bytes.substr(start, lf - start);
        int crs = 0;
        // At most two CRs go to the end: "a\r\r\r\n" gives text "a\r" with GK13_END_CRCRLF.
        for (; crs < 2 && !text.empty() && text.back() == '\r'; ++crs)
            text.pop_back();
        lines.push_back({text, crs == 2 ? GK13_END_CRCRLF : crs == 1 ? GK13_END_CRLF : GK13_END_LF});
        start = lf + 1;
    }
    return lines;
}

TEST(VerifyLines, AgreeWithAPlainSplitWhereverTheChunksEnd)
{
    // A fixed seed, so a failing round reproduces.
    std::mt19937 random(13);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\0', '\x82'};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // Every seventh round is up to 399 bytes long, the others up to 59.
        const int length = static_cast<int>(random() % (round % 7 == 0 ? 400 : 60));
        for (int i = 0; i < length; ++i)
            bytes += alphabet[random() % (random() % 3 == 0 ? sizeof alphabet : 2)];
        const size_t keep = 1 + random() % 12;
        // The chunk is always larger than keep, by 1 to 20 bytes.
        const size_t chunk = keep + 1 + random() % 20;
        ClGk13MemorySource source(bytes.data(), bytes.size());
        ClGk13Lines lines(source, chunk, keep);
        std::vector<RefLine> expected = ReferenceLines(bytes);
        StGk13Line line;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(lines.Next(&line)) << round;
            const std::string& text = expected[i].text;
            ASSERT_EQ(line.number, static_cast<long>(i + 1));
            ASSERT_EQ(line.length, text.size()) << round << " line " << i;
            // Only the first keep bytes are held; substr also covers lines shorter than keep.
            ASSERT_EQ(std::string(line.text, line.kept), text.substr(0, keep)) << round << " line " << i;
            ASSERT_EQ(line.end, expected[i].end) << round << " line " << i;
            ASSERT_EQ(line.nul, text.find('\0') != std::string::npos) << round;
            // cr is set by a CR that stays inside the text, such as a lone CR or a third one
            // before the LF.
            ASSERT_EQ(line.cr, text.find('\r') != std::string::npos) << round;
        }
        ASSERT_FALSE(lines.Next(&line)) << round;
        ASSERT_EQ(lines.BytesRead(), bytes.size());
    }
}

TEST(VerifyLines, ALineLongerThanTheChunkKeepsOnlyItsHead)
{
    // A ten-million-byte line against 4096-byte chunks: its full length is still counted while
    // only 100 bytes are kept, and the next line is still found.
    std::string bytes = std::string(10 * 1000 * 1000, 'x') + "\r\nend";
    ClGk13MemorySource source(bytes.data(), bytes.size());
    ClGk13Lines lines(source, 4096, 100);
    StGk13Line line;
    ASSERT_TRUE(lines.Next(&line));
    EXPECT_EQ(line.length, 10u * 1000 * 1000);
    EXPECT_EQ(line.kept, 100u);
    EXPECT_EQ(line.end, GK13_END_CRLF);
    ASSERT_TRUE(lines.Next(&line));
    EXPECT_EQ(std::string(line.text, line.kept), "end");
    EXPECT_EQ(line.end, GK13_END_NONE);
}

// Fields as the reader takes them: a quote opening a field runs to the same
// quote again (doubled: one quote of the text), then blanks up to the comma.
std::vector<StGk13Field> ReferenceFields(const std::string& line)
{
    std::vector<StGk13Field> fields;
    size_t p = 0;
    for (;;) {
        // The field starts at p with length 0 and the quoted, unclosed and trailing flags all
        // false.
        StGk13Field f = {line.data() + p, 0, false, false, false};
        if (p < line.size() && (line[p] == '"' || line[p] == '\'')) {
            const char quote = line[p++];
            f.text = line.data() + p;
            f.quoted = true;
            size_t q = p;
            for (;;) {
                if (q >= line.size()) {
                    f.unclosed = true;
                    break;
                }
                // A doubled quote is stepped over as two bytes and stays doubled in the text, as
                // "12\"\" monitor" shows.
                if (line[q] == quote && q + 1 < line.size() && line[q + 1] == quote) {
                    q += 2;
                } else if (line[q] == quote) {
                    break;
                } else {
                    ++q;
                }
            }
            f.length = static_cast<uint32_t>(q - p);
            // An unclosed field runs to the end of the line; a closed one resumes after its quote.
            p = f.unclosed ? q : q + 1;
            for (; p < line.size() && line[p] != ','; ++p)
                f.trailing = f.trailing || (line[p] != ' ' && line[p] != '\t');
        } else {
            size_t comma = line.find(',', p);
            size_t stop = comma == std::string::npos ? line.size() : comma;
            f.length = static_cast<uint32_t>(stop - p);
            p = stop;
        }
        fields.push_back(f);
        // A line ending in a comma gives a last empty field, since p steps past that comma onto
        // the end.
        if (p >= line.size())
            return fields;
        ++p;
    }
}

TEST(VerifyFields, AgreeWithAPlainScanOfRandomLines)
{
    std::mt19937 random(5);
    const char alphabet[] = {'a', ',', ',', ',', '"', '\'', ' ', '\x83', 'x'};
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            line += alphabet[random() % (random() % 4 == 0 ? sizeof alphabet : 4)];
        std::vector<StGk13Field> expected = ReferenceFields(line);
        std::vector<StGk13Field> fields(expected.size() + 1);
        // Half the time the room is only half the fields: the count returned and the quoted total
        // must still cover every field, while field contents are checked only within the room.
        const size_t room = random() % 2 ? fields.size() : expected.size() / 2;
        size_t quoted = 0;
        ASSERT_EQ(Gk13SplitFields(line.data(), line.size(), fields.data(), room, &quoted), expected.size()) << line;
        size_t quotedExpected = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            quotedExpected += expected[i].quoted;
            if (i >= room)
                continue;
            ASSERT_EQ(std::string(fields[i].text, fields[i].length), std::string(expected[i].text, expected[i].length))
                << "[" << line << "] field " << i;
            ASSERT_EQ(fields[i].quoted, expected[i].quoted) << line;
            ASSERT_EQ(fields[i].unclosed, expected[i].unclosed) << line;
            ASSERT_EQ(fields[i].trailing, expected[i].trailing) << line;
        }
        ASSERT_EQ(quoted, quotedExpected) << line;
    }
}

TEST(VerifyFields, SpreadsheetQuoting)
{
    struct {
        std::string line;
        std::vector<std::string> texts;
    } cases[] = {
        {"", {""}},
        {",", {"", ""}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"12\"\" monitor\",x", {"12\"\" monitor", "x"}},
        {"'000101' ,2", {"000101", "2"}},
        {"0123456,89abcdef,,x,", {"0123456", "89abcdef", "", "x", ""}},
    };
    for (const auto& c : cases) {
        StGk13Field fields[8];
        // A room of 8 exceeds every case here.
        ASSERT_EQ(Gk13SplitFields(c.line.data(), c.line.size(), fields, 8), c.texts.size()) << c.line;
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(std::string(fields[i].text, fields[i].length), c.texts[i]) << c.line;
    }
}

TEST(VerifyNumbers, OnlyTheStrictForm)
{
    struct {
        const char* text;
        int decimals;
        int form;
        int64_t value;
    } cases[] = {
        {"0", 0, GK13_NUMBER_OK, 0},
        {"-12", 0, GK13_NUMBER_OK, -120000},
        {"1.5", 2, GK13_NUMBER_OK, 15000},
        {"100.00", 2, GK13_NUMBER_OK, 1000000},
        {"0.045", 3, GK13_NUMBER_OK, 450},
        {"922337203685477.5807", 4, GK13_NUMBER_OK, INT64_MAX},
        {"1.005", 2, GK13_NUMBER_DECIMALS, 0},
        {"7.0", 0, GK13_NUMBER_DECIMALS, 0},
        {"922337203685477.5808", 4, GK13_NUMBER_RANGE, 0},
        {"99999999999999999999", 0, GK13_NUMBER_RANGE, 0},
        {"1.23E+11", 2, GK13_NUMBER_MALFORMED, 0},
        {"1,234", 0, GK13_NUMBER_MALFORMED, 0},
        {"2024/4/1", 0, GK13_NUMBER_MALFORMED, 0},
        {" 5", 0, GK13_NUMBER_MALFORMED, 0},
        {"+5", 0, GK13_NUMBER_MALFORMED, 0},
        {"5.", 2, GK13_NUMBER_MALFORMED, 0},
        {".5", 2, GK13_NUMBER_MALFORMED, 0},
        {"-", 0, GK13_NUMBER_MALFORMED, 0},
        {"", 0, GK13_NUMBER_MALFORMED, 0},
    };
    for (const auto& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(Gk13ParseNumber(c.text, strlen(c.text), c.decimals, &value), c.form) << c.text;
        // Values are scaled to four decimal places whatever decimals allows: "-12" gives -120000
        // and "0.045" gives 450; more places than decimals is refused even when they are zeros, as
        // "7.0" with 0 shows, and INT64_MAX is 922337203685477.5807, so one more is out of range.
        if (c.form == GK13_NUMBER_OK) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(VerifyDates, CalendarDatesOfFourDigitYears)
{
    // Dates are yyyymmdd with a four-digit year, with 0 also accepted; leap days follow the
    // century rule (20000229 yes, 19000229 no), and a three- or five-digit year is refused.
    for (int64_t good : {0, 20240229, 20000229, 10000101, 99991231, 20250331})
        EXPECT_TRUE(IsCalendarDate(good)) << good;
    for (int64_t bad : {20230229, 19000229, 20241301, 20240431, 20240100, 9991231, 100000101, 1, -20240101})
        EXPECT_FALSE(IsCalendarDate(bad)) << bad;
}

TEST(VerifyEncodings, ShiftJisAndUtf8)
{
    struct {
        std::string bytes;
        size_t invalidAt;  // npos: valid Shift-JIS
        bool utf8;
    } cases[] = {
        {"plain ASCII, 123", std::string::npos, false},
        {"本社事務所", std::string::npos, false},    // Shift-JIS (this file's literals)
        {"\xB1\xB2\xB3", std::string::npos, false},  // half-width katakana
        {"\x95\x5C", std::string::npos, false},      // a second byte of 0x5C
        {"abc\x80", 3, false},
        {"\x81", 0, false},  // a first byte at the end
        {"\x81\x20", 0, false},
        {"ab\xFD", 2, false},
        {u8"資産", std::string::npos, true},  // UTF-8 that is also valid Shift-JIS
        {u8"本社事務所", 14, true},
        {"\xEF\xBB\xBF", std::string::npos, true},  // a byte-order mark
        {"\xC0\xAF", std::string::npos, false},     // an overlong UTF-8 form is no UTF-8
    };
    for (const auto& c : cases) {
        size_t at = Gk13SjisInvalidAt(c.bytes.data(), c.bytes.size());
        // The scan returns the input's size when every byte is valid, mapped to npos here.
        EXPECT_EQ(at == c.bytes.size() ? std::string::npos : at, c.invalidAt) << c.bytes;
        EXPECT_EQ(Gk13LooksLikeUtf8(c.bytes.data(), c.bytes.size()), c.utf8) << c.bytes;
    }
    // A tab shows as \t and another control byte as \x and two hex digits.
    EXPECT_EQ(Gk13Shown("a\tb\x01", 4), "a\\tb\\x01");
    // The Shift-JIS input comes out as UTF-8; with 4 it stops after two characters and ends in an
    // ellipsis.
    EXPECT_EQ(Gk13Shown("本社事務所", 10, 4), u8"本社…");
}

TEST(VerifyKinds, ByTheFirstLineThenByTheName)
{
    struct {
        std::string first, name;
        int kind;
    } cases[] = {
        {";/////////////////////////////////////////////////////////////////////////////////////////////", "a.csv",
         GK13_FILE_TYPES},
        {"\xEF\xBB\xBF;/////////////////////////////////////////////////////////////////////////////////////////////",
         "a.csv", GK13_FILE_TYPES},
        {"バージョン=17. 0. 0. 0(FILEVERSION=1.7)", "syurui.SSC", GK13_FILE_ASSETS},
        {u8"\uFEFF\"バージョン=17. 0. 0. 0(FILEVERSION=1.7)\",,,", "syurui.SSC", GK13_FILE_ASSETS},  // UTF-8
        {";資産コード,分割コード", "x.ssc", GK13_FILE_ASSETS},
        {"junk", "dir/SYURUI.ssc", GK13_FILE_TYPES},
        {"junk", "dir\\types.SSC", GK13_FILE_TYPES},
        {"junk", "ssc", GK13_FILE_ASSETS},
        {"", "assets.csv", GK13_FILE_ASSETS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gk13KindOf(c.first.data(), c.first.size(), c.name), c.kind) << c.name;
}

}  // namespace
