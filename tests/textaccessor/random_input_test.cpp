// Random input for the reader and the writer: whatever the bytes, every call
// ends with one of its defined results and stays inside its buffers. Run it in
// the sanitizer build (GK_SANITIZE) to catch reads and writes out of bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/textaccessor/ta_fixture.h"

namespace {

// These are the bytes the splitter treats specially: digits, signs, the point, the three
// separators, both quotes, CR, LF, the comment mark and NUL, plus two more byte values.
const char kAlphabet[] = {'a', '1',  '9',  '-',  '+', '.',    ',',    '\t', ' ',
                          '"', '\'', '\r', '\n', ';', '\x95', '\x5C', '\0'};

TEST(TextAccessorRandom, ReaderTakesAnyBytes)
{
    // A fixed seed makes a failing round repeat the same way on every run.
    std::mt19937 rng(20261211);
    const _Delimiter modes[] = {DELIM_FIXED, DELIM_COMMA, DELIM_TAB, DELIM_SPACE};
    const _Quote quotes[] = {QUOTE_NONE, QUOTE_SINGLE, QUOTE_DOUBLE};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Every tenth round may take up to 3000 bytes, so lines longer than the reader accepts
        // also occur. Other rounds stay within 120 bytes.
        const int length = std::uniform_int_distribution<int>(0, round % 10 == 0 ? 3000 : 120)(rng);
        for (int i = 0; i < length; ++i)
            text += rng() % 4 ? kAlphabet[rng() % sizeof kAlphabet] : static_cast<char>(rng());

        TestRec rec{};
        std::stringstream in(text);
        ClTextAccessor ta("RND", kTestFormat, 5, &rec);
        ta.Attach(&in);
        _Delimiter d = modes[rng() % 4];
        // Fixed mode is paired only with QUOTE_NONE, because SetMode refuses fixed mode with a
        // quote.
        ta.SetMode(d, d == DELIM_FIXED ? QUOTE_NONE : quotes[rng() % 3]);
        ta.SetSpaceFlag(rng() % 2);
        if (rng() % 2)
            ta.SetCommentMark(";");
        ta.SetCommentSkip(rng() % 2);
        // This order reads items 4, 2 and 0. It applies only after the select flag is set to 0.
        StTAORDER order[] = {{4}, {2}, {0}};
        if (rng() % 3 == 0) {
            ta.SetOrder(order, 3);
            ta.SetSelectFlag(0);
        }
        long previous = -1;
        for (int reads = 0; reads < 200; ++reads) {
            long result = ta.Read();
            // These are the only defined results: 0 for a record, 1 for the end, 2 for a refused
            // line and 3 for a comment line that was not skipped.
            ASSERT_TRUE(result >= 0 && result <= 3) << result;
            // The physical line number never goes back, and the logical number never passes it.
            ASSERT_GE(ta.GetPhysicalLineNo(), previous);
            ASSERT_LE(ta.GetLogicalLineNo(), ta.GetPhysicalLineNo());
            previous = ta.GetPhysicalLineNo();
            if (result == 1)
                break;
        }
        // After the loop, one more Read must still report the end of input.
        ASSERT_EQ(ta.Read(), 1);
    }
}

TEST(TextAccessorRandom, WriterStaysInsideTheRecord)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        // Arbitrary record bytes: strings need not hold a NUL inside their field.
        std::vector<unsigned char> bytes(sizeof(TestRec));
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(rng());
        std::stringstream out;
        // The record is TestRec-sized random bytes, so string items may have no NUL, and numbers
        // may take any value of their width.
        ClTextAccessor ta("RND", kTestFormat, 5, bytes.data());
        ta.Attach(&out);
        _Delimiter d = static_cast<_Delimiter>(1 + rng() % 4);
        ta.SetMode(d, d == DELIM_FIXED ? QUOTE_NONE : static_cast<_Quote>(rng() % 3));
        for (long item = 0; item < 5; ++item)
            ta.SetMask(item, rng() % 4 == 0 ? static_cast<long>(rng() % 3) : 0);
        ASSERT_EQ(ta.Write(), 0);
        ASSERT_EQ(ta.Write2(static_cast<long>(rng() % 3)), 0);
        ASSERT_EQ(ta.ItemNameWrite(), 0);
        const std::string text = out.str();
        // Three lines were written, and whatever the record held, the text must end in CR LF.
        ASSERT_GE(text.size(), 6u);
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

}  // namespace
