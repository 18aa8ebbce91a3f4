// The one reading of path texts, in both styles on every system: splits,
// joins, trims and parents with Shift-JIS characters whose second byte is
// 0x5C (ソ 83 5C, 能 94 5C, 十 8F 5C, 予 97 5C, 申 90 5C, 表 95 5C) at the end
// of every level, both separators mixed, device names at any level, the
// checks of a root, and letter case as Windows folds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsys/GkPathText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Shorthands for the two styles the cases name: the Windows reading and the system's own.
const int W = GK_PATH_WINDOWS;
const int N = GK_PATH_NATIVE;

// Shift-JIS characters whose second byte is the backslash.
const char* const kTrail5C[] = {"\x83\x5C", "\x94\x5C", "\x8F\x5C", "\x97\x5C", "\x90\x5C", "\x95\x5C"};

TEST(PathText, SplitsAtSeparatorsOnly)
{
    const struct {
        const char* path;
        int style;
        // nameStart is the byte index where the last level begins, and root is the length of the
        // root prefix. For example, "C:\out\assets.csv" has the root "C:\" (3 bytes), and its name
        // starts after the backslash at index 6, so at 7.
        size_t nameStart, root;
        const char* parent;
    } cases[] = {
        {"C:\\out\\assets.csv", W, 7, 3, "C:\\out"},
        {"C:\\out/sub/assets.csv", W, 11, 3, "C:\\out/sub"},
        {"C:/out\\sub\\", W, 11, 3, "C:/out"},
        {"C:data.csv", W, 2, 2, "C:"},
        {"C:\\", W, 3, 3, "C:\\"},
        {"\\\\srv\\share\\a\\b.csv", W, 14, 12, "\\\\srv\\share\\a"},
        {"\\\\srv\\share\\a", W, 12, 12, "\\\\srv\\share\\"},
        {"\\\\srv\\share", W, 6, 11, "\\\\srv\\share"},
        {"\\top\\a.csv", W, 5, 1, "\\top"},
        {"a.csv", W, 0, 0, ""},
        {"\x95\x5C", W, 0, 0, ""},                                                      // 表 alone: no separator in it
        {"C:\\\x8C\x88\x8E\x5A\x95\x5C\\a", W, 10, 3, "C:\\\x8C\x88\x8E\x5A\x95\x5C"},  // C:\決算表\a
        {"/tmp/out/a.csv", N, 9, 1, "/tmp/out"},
        {"/tmp/out\\a.csv", N, 9, 1, "/tmp/out"},
        {"/", N, 1, 1, "/"},
        {"rel/a", N, 4, 0, "rel"},
        {"C:\\x", N, 3, 0, "C:"},
    };
    // "C:/out\sub\" ends in a separator, so its name start is its length, 11, and its parent drops
    // "sub" as well.
    for (const auto& c : cases) {
        // For "\\srv\share\a\b.csv" the root "\\srv\share\" is 2+3+1+5+1 = 12 bytes. For
        // "\\srv\share" all 11 bytes are root, so the parent is the text itself while the name
        // start, 6, lies inside the root.
        EXPECT_EQ(GkNameStart(c.path, c.style), c.nameStart) << c.path;
        // In native style a drive letter is no root ("C:\x" has root 0), but a backslash still
        // splits: "/tmp/out\a.csv" has name start 9.
        EXPECT_EQ(GkRootLength(c.path, c.style), c.root) << c.path;
        // The parent keeps a separator only when it belongs to the root: "\\srv\share\a" gives
        // "\\srv\share\", while "C:\out\assets.csv" gives "C:\out".
        EXPECT_EQ(GkParentFolder(c.path, c.style), c.parent) << c.path;
    }
}

// Every 0x5C-trail character at the end of the root and of each level is
// kept whole by every function, whichever separator follows it.
TEST(PathText, ADoubleByteCharacterEndingIn5CIsNeverASeparator)
{
    // For each character c, the root "C:\" + c is 5 bytes ending in 0x5C, and trimming must not
    // take that byte for a trailing separator.
    for (const char* ch : kTrail5C) {
        const std::string c = ch;
        const std::string root = "C:\\" + c;  // a root ending in it
        EXPECT_EQ(GkTrimSeparators(root, W), root);
        EXPECT_EQ(GkTrimSeparators(root + "\\", W), root);
        EXPECT_EQ(GkTrimSeparators(root + "\\/\\", W), root);
        EXPECT_EQ(GkJoinPath(root, "DEMO01", W), root + "\\DEMO01");
        EXPECT_EQ(GkJoinPath(root + "\\", "DEMO01", W), root + "\\DEMO01");
        // deep ends in the two-byte c, so its name starts 2 bytes before the end; each level
        // inside it ends in c followed by '\' or '/'.
        const std::string deep = root + "\\a" + c + "/" + c + c + "\\" + c;
        EXPECT_EQ(GkNameStart(deep, W), deep.size() - 2) << deep;
        EXPECT_EQ(GkParentFolder(deep, W), root + "\\a" + c + "/" + c + c);
        EXPECT_EQ(GkParentFolder(GkParentFolder(deep, W), W), root + "\\a" + c);
        // The root's own last byte is no separator, so its parent is the drive root.
        EXPECT_EQ(GkParentFolder(root, W), "C:\\");
        // Index size-1 is the trail byte of c; the backslash appended after it is a real
        // separator.
        EXPECT_FALSE(GkIsSeparatorAt(root, root.size() - 1, W));
        EXPECT_TRUE(GkIsSeparatorAt(root + "\\", root.size(), W));
        // The limit of 200 is far above these lengths, and strRoot comes back without the trailing
        // separator.
        EXPECT_EQ(GkCheckRoot(root + "\\", true, 200, W).nFault, GK_ROOT_OK) << root;
        EXPECT_EQ(GkCheckRoot(root + "\\", true, 200, W).strRoot, root);
        // c + c is a valid name although it holds two 0x5C bytes, the byte of the backslash that
        // names may not contain.
        EXPECT_EQ(GkCheckName(c + c, nullptr), GK_NAME_OK);
    }
}

// Each case is trimmed, then the trimmed text is joined with "x", so the separator the join adds
// is the style's own.
TEST(PathText, TrimsAndJoinsKeepingTheRoot)
{
    const struct {
        const char* path;
        int style;
        const char* trimmed;
        const char* joined;  // with "x"
    } cases[] = {
        {"C:\\out\\\\", W, "C:\\out", "C:\\out\\x"},
        {"C:\\", W, "C:\\", "C:\\x"},
        {"C:/", W, "C:/", "C:/x"},
        {"C:", W, "C:", "C:x"},
        {"\\\\srv\\sh\\", W, "\\\\srv\\sh\\", "\\\\srv\\sh\\x"},
        {"out/", W, "out", "out\\x"},
        {"", W, "", "x"},
        {"/tmp/o//", N, "/tmp/o", "/tmp/o/x"},
        {"/", N, "/", "/x"},
    };
    for (const auto& c : cases) {
        // Separators that belong to the root are never trimmed: "C:\", "C:/" and "\\srv\sh\" stay
        // whole, and so does "/" in native style.
        EXPECT_EQ(GkTrimSeparators(c.path, c.style), c.trimmed) << c.path;
        // The Windows join adds a backslash even after text that used '/'. It adds nothing after a
        // bare drive, so "C:" gives "C:x", and after an empty text it gives the name alone.
        EXPECT_EQ(GkJoinPath(c.trimmed, "x", c.style), c.joined) << c.path;
    }
}

TEST(PathText, OneDeviceRule)
{
    // A device name stays a device in any letter case and with a trailing dot or spaces. An
    // extension after spaces, as in "LPT3 . csv", keeps it one too.
    for (const char* device : {"CON", "con", "PRN", "AUX", "NUL", "COM1", "com9", "LPT1", "LPT9", "CONIN$", "conout$",
                               "CON .A", "AUX .x", "COM1.csv", "nul.", "NUL  ", "Con.txt.bak", "LPT3 . csv"})
        EXPECT_TRUE(GkIsDeviceLevel(device)) << device;
    // Only the exact stems count: no COM0 or two-digit COM, no prefix, no longer word starting
    // with one, and no space inside.
    for (const char* name :
         {"CONSOLE", "COM0", "COM10", "LPT", "AUXX", "xCON", ".CON", "CONIN", "CONOUT$$", "NULL.csv", "C ON", ""})
        EXPECT_FALSE(GkIsDeviceLevel(name)) << name;
}

TEST(PathText, NamesWindowsRefuses)
{
    const struct {
        const char* name;
        int fault;
        char bad;
    } cases[] = {
        {"DEMO01", GK_NAME_OK, 0},        {"a.b", GK_NAME_OK, 0},         {"\x95\x5C\x83\x5C", GK_NAME_OK, 0},
        {"", GK_NAME_EMPTY, 0},           {"a:b", GK_NAME_BAD_CHAR, ':'}, {"a<", GK_NAME_BAD_CHAR, '<'},
        {"a>", GK_NAME_BAD_CHAR, '>'},    {"\"", GK_NAME_BAD_CHAR, '"'},  {"a|b", GK_NAME_BAD_CHAR, '|'},
        {"?", GK_NAME_BAD_CHAR, '?'},     {"*x", GK_NAME_BAD_CHAR, '*'},  {"a/b", GK_NAME_BAD_CHAR, '/'},
        {"a\\b", GK_NAME_BAD_CHAR, '\\'}, {"a\tb", GK_NAME_CONTROL_CHAR}, {"x ", GK_NAME_TRAILING, 0},
        {"x.", GK_NAME_TRAILING, 0},      {"CON .A", GK_NAME_DEVICE, 0},  {"CONIN$", GK_NAME_DEVICE, 0},
        {"\x83\x7C", GK_NAME_OK, 0},  // a double-byte character whose second byte is '|'
    };
    // Only GK_NAME_BAD_CHAR sets the offending character. The tab case leaves bad at 0, since its
    // omitted field is zero-initialised. A double-byte character whose trail byte is '|' passes.
    for (const auto& c : cases) {
        char bad = 0;
        EXPECT_EQ(GkCheckName(c.name, &bad), c.fault) << c.name;
        EXPECT_EQ(bad, c.bad) << c.name;
    }
}

// Each root reports only its first fault, with the level it was found in and, for a bad character,
// that character.
TEST(PathText, ARootIsRefusedWithItsFirstFault)
{
    const struct {
        const char* root;
        int style;
        bool needFull;
        int fault;
        char bad;
        const char* level;
    } cases[] = {
        {"C:\\out", W, true, GK_ROOT_OK, 0, ""},
        {"C:\\out\\", W, true, GK_ROOT_OK, 0, ""},
        {"C:/a/../b", W, true, GK_ROOT_OK, 0, ""},
        {"\\\\srv\\share\\out", W, true, GK_ROOT_OK, 0, ""},
        {"\\\\srv\\share", W, true, GK_ROOT_OK, 0, ""},
        {"", W, true, GK_ROOT_EMPTY, 0, ""},
        {"out", W, true, GK_ROOT_NOT_FULL, 0, ""},
        {"out", W, false, GK_ROOT_OK, 0, ""},
        {"C:out", W, true, GK_ROOT_NOT_FULL, 0, ""},
        {"\\out", W, true, GK_ROOT_NOT_FULL, 0, ""},
        {"\\\\srv", W, true, GK_ROOT_NOT_FULL, 0, ""},
        {"\\\\srv\\", W, true, GK_ROOT_NOT_FULL, 0, ""},
        {"C:\\a:b", W, true, GK_ROOT_BAD_CHAR, ':', "a:b"},
        {"a:b", W, false, GK_ROOT_NOT_FULL, 0, ""},  // drive A:'s current folder
        {"..\\out", W, false, GK_ROOT_OK, 0, ""},
        {"C:\\x\\a*", W, true, GK_ROOT_BAD_CHAR, '*', "a*"},
        {"C:\\x?\\y", W, true, GK_ROOT_BAD_CHAR, '?', "x?"},
        {"C:\\\"q\"", W, true, GK_ROOT_BAD_CHAR, '"', "\"q\""},
        {"C:\\a|b", W, true, GK_ROOT_BAD_CHAR, '|', "a|b"},
        {"C:\\a<b", W, true, GK_ROOT_BAD_CHAR, '<', "a<b"},
        {"C:\\a\x01", W, true, GK_ROOT_CONTROL_CHAR, 0, "a\x01"},
        {"C:\\out ", W, true, GK_ROOT_TRAILING, 0, "out "},
        {"C:\\out \\", W, true, GK_ROOT_TRAILING, 0, "out "},
        {"C:\\a.\\b", W, true, GK_ROOT_TRAILING, 0, "a."},
        {"C:\\CON", W, true, GK_ROOT_DEVICE, 0, "CON"},
        {"C:\\x\\AUX .x\\y", W, true, GK_ROOT_DEVICE, 0, "AUX .x"},
        {"C:\\CONIN$", W, true, GK_ROOT_DEVICE, 0, "CONIN$"},
        {"C:/x/conout$/", W, true, GK_ROOT_DEVICE, 0, "conout$"},
        {"\\\\srv\\share\\com1.csv", W, true, GK_ROOT_DEVICE, 0, "com1.csv"},
        {"/tmp/out", N, true, GK_ROOT_OK, 0, ""},
        {"tmp/out", N, true, GK_ROOT_NOT_FULL, 0, ""},
        {"/tmp/a:b", N, true, GK_ROOT_BAD_CHAR, ':', "a:b"},
        {"/tmp/out ", N, true, GK_ROOT_TRAILING, 0, "out "},
        {"/tmp/NUL/x", N, true, GK_ROOT_DEVICE, 0, "NUL"},
        {u8"/tmp/決算表", N, true, GK_ROOT_OK, 0, ""},
    };
    // "C:\a:b" fails on ':', but "a:b" without needFull is NOT_FULL, read as the current folder of
    // drive A:. "C:/a/../b" passes, so a ".." level is not refused. In "C:\out \", the trailing
    // separator goes before the level "out " is checked.
    for (const auto& c : cases) {
        const StGKROOTCHECK check = GkCheckRoot(c.root, c.needFull, 200, c.style);
        EXPECT_EQ(check.nFault, c.fault) << c.root;
        EXPECT_EQ(check.cBadChar, c.bad) << c.root;
        EXPECT_EQ(check.strLevel, c.level) << c.root;
    }
    // The limit is on the root without its trailing separators.
    const std::string root = "C:\\" + std::string(97, 'a');
    // The root is "C:\" plus 97 bytes of 'a', 100 bytes, exactly the limit; its two trailing
    // backslashes are not counted, while one more 'a' makes 101 and is refused.
    EXPECT_EQ(GkCheckRoot(root + "\\\\", true, 100, W).nFault, GK_ROOT_OK);
    EXPECT_EQ(GkCheckRoot(root + "a", true, 100, W).nFault, GK_ROOT_TOO_LONG);
}

TEST(PathText, CaseFoldsAsWindowsDoesForFileNames)
{
    const struct {
        char16_t lower, upper;
    } pairs[] = {
        {u'a', u'A'},           {u'z', u'Z'},           {u'\u00E0', u'\u00C0'}, {u'\u00FE', u'\u00DE'},
        {u'\u00FF', u'\u0178'}, {u'\u0101', u'\u0100'}, {u'\u013A', u'\u0139'}, {u'\u017E', u'\u017D'},
        {u'\u03B1', u'\u0391'}, {u'\u03C9', u'\u03A9'}, {u'\u03C2', u'\u03A3'}, {u'\u03AC', u'\u0386'},
        {u'\u03CE', u'\u038F'}, {u'\u0430', u'\u0410'}, {u'\u044F', u'\u042F'}, {u'\u0451', u'\u0401'},
        {u'\u0461', u'\u0460'}, {u'\u04D1', u'\u04D0'}, {u'\u2170', u'\u2160'}, {u'\uFF41', u'\uFF21'},
        {u'\uFF5A', u'\uFF3A'},
    };
    // Each lower-case character must map to its partner, and each upper-case character to itself.
    for (const auto& p : pairs) {
        EXPECT_EQ(GkUpcaseChar(p.lower), p.upper) << std::hex << unsigned(p.lower);
        EXPECT_EQ(GkUpcaseChar(p.upper), p.upper) << std::hex << unsigned(p.upper);
    }
    // Characters with no case partner come back unchanged.
    for (char16_t same : {u'0', u'_', u'\u00D7', u'\u00F7', u'\u0138', u'\u3042', u'\u8868', u'\uFF10', u'\uFF5B'})
        EXPECT_EQ(GkUpcaseChar(same), same) << std::hex << unsigned(same);
}

#ifdef _WIN32
// The table against the system's own comparison of file names, for every
// character a Shift-JIS data ID can hold: each is one name with its upper
// case from the table, and none that the table leaves as it is meets
// another character at the distances of the blocks above.
TEST(PathText, TheCaseTableFoldsAsTheSystemDoes)
{
    std::vector<wchar_t> chars;
    // Every two-byte code with lead 0x81..0xFC and trail 0x40..0xFC is tried. Code page 932 with
    // MB_ERR_INVALID_CHARS rejects pairs that hold no character, and only codes that give exactly
    // one UTF-16 unit are kept.
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char sjis[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            wchar_t wide = 0;
            if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis, 2, &wide, 1) == 1)
                chars.push_back(wide);
        }
    }
    // ASCII 'A'..'z' is added; this also brings in the punctuation between 'Z' and 'a', which has
    // no case.
    for (wchar_t c = L'A'; c <= L'z'; ++c)
        chars.push_back(c);
    // Guards against the conversion failing wholesale, which would leave the loops below checking
    // almost nothing.
    ASSERT_GT(chars.size(), 7000u);
    for (wchar_t c : chars) {
        const wchar_t upper = static_cast<wchar_t>(GkUpcaseChar(static_cast<char16_t>(c)));
        // CompareStringOrdinal with ignore-case TRUE is the system's comparison of file names, and
        // each character must equal the upper case the table gives it.
        EXPECT_EQ(CompareStringOrdinal(&c, 1, &upper, 1, TRUE), CSTR_EQUAL) << std::hex << unsigned(c);
        if (upper != c)
            continue;
        // For a character the table keeps as it is, no character this many code units below it may
        // compare equal to it; such a match would be a case pair the table lacks.
        for (int below : {1, 16, 32, 37, 38, 48, 63, 64, 80}) {
            const wchar_t d = static_cast<wchar_t>(c - below);
            EXPECT_NE(CompareStringOrdinal(&c, 1, &d, 1, TRUE), CSTR_EQUAL) << std::hex << unsigned(c);
        }
    }
}
#endif

}  // namespace
