// The tools' messages in two languages: the table, the choice of language,
// the bytes printed in the console's encoding, and the library's reasons in
// Japanese (the program's Shift-JIS and the tools' UTF-8).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "binding/SjisText.h"
#include "export/GkReasonText.h"
#include "tests/export/tool_support.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/ledger/LedgerJapanese.h"

#ifdef _WIN32
#include <windows.h>

#include "fsys/Utf16Text.h"
#endif

namespace {

// The language for one test; the tests around compare English texts.
class Language {
public:
    explicit Language(int language) { Gk13SetLanguage(language); }
    ~Language() { Gk13SetLanguage(GK13_ENGLISH); }
};

bool IsUtf8(const std::string& text)
{
    // The converter reads UTF-8 strictly: Shift-JIS bytes are refused.
    return SjisRefusal(text) != "text is not valid UTF-8";
}

TEST(ToolMessagesTest, EveryJapaneseTextHasShiftJisFormAndTheEnglishIsAsciiOrUtf8)
{
    // The build checks that both texts exist with the same conversions; a
    // Japanese character without a Shift-JIS form (a wave dash U+301C for
    // the full-width tilde) would be printed as '?' on a Japanese desk.
    for (const StGK13MESSAGE& m : GK13_MESSAGES) {
        std::string sjis;
        EXPECT_TRUE(Utf8ToSjis(m.pszJapanese, &sjis)) << m.nMessage << ": " << SjisRefusal(m.pszJapanese);
        EXPECT_TRUE(IsUtf8(m.pszEnglish)) << m.nMessage;
        EXPECT_STRNE(m.pszEnglish, m.pszJapanese) << m.nMessage << " is not translated";
    }
}

TEST(ToolMessagesTest, FormatsInTheCurrentLanguage)
{
    EXPECT_EQ((Gk13Text<GK13_MSG_DATA_SET_NO>(7L)), "data set no. 7");
    Language japanese(GK13_JAPANESE);
    EXPECT_EQ((Gk13Text<GK13_MSG_DATA_SET_NO>(7L)), u8"データ番号 7");
    EXPECT_EQ((Gk13Text<GK13_MSG_PLACE_SUB_ITEM>(std::string("A01"), "02", 12L)),
              u8"\n  （資産コード A01 内訳付番 02、償却資産データの 12 行目）");
    // Longer than the formatter's first buffer.
    EXPECT_EQ(Gk13Text<GK13_MSG_EXPORT_USAGE>(), GK13_MESSAGES[GK13_MSG_EXPORT_USAGE].pszJapanese);
}

TEST(ToolLanguageTest, PosixLocaleVariablesDecideInTheirOrder)
{
    const struct {
        const char *lcAll, *lcMessages, *lang;
        int language;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", GK13_JAPANESE},
        {nullptr, nullptr, "ja_JP.eucJP", GK13_JAPANESE},
        {nullptr, nullptr, "en_US.UTF-8", GK13_ENGLISH},
        {nullptr, nullptr, nullptr, GK13_ENGLISH},
        {"", "", "ja_JP.UTF-8", GK13_JAPANESE},       // empty counts as not set
        {"C", nullptr, "ja_JP.UTF-8", GK13_ENGLISH},  // LC_ALL first
        {"ja_JP.UTF-8", "C", "C", GK13_JAPANESE},
        {nullptr, "ja_JP.UTF-8", "C", GK13_JAPANESE},  // then LC_MESSAGES
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", GK13_ENGLISH},
        {nullptr, nullptr, "C.UTF-8", GK13_ENGLISH},
        {nullptr, nullptr, "jv_ID", GK13_ENGLISH},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gk13LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(ToolLanguageTest, WindowsUiLanguageOrCodePage932IsJapanese)
{
    const struct {
        unsigned ui, acp;
        int language;
    } cases[] = {
        {0x0411, 932, GK13_JAPANESE},   // ja-JP
        {0x0411, 1252, GK13_JAPANESE},  // a Japanese UI with a Western code page
        {0x0409, 932, GK13_JAPANESE},   // an English UI on code page 932
        {0x0409, 1252, GK13_ENGLISH},  {0x0809, 65001, GK13_ENGLISH},
        {0x0404, 950, GK13_ENGLISH},  // zh-TW shares no bits that matter
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gk13LanguageOfWindows(c.ui, c.acp), c.language) << std::hex << c.ui << " " << std::dec << c.acp;
}

TEST(ToolLanguageTest, TheDeskDecidesUnlessGk13LanguageForcesOne)
{
    EnvVar forced("GK13_LANGUAGE", nullptr);
#ifdef _WIN32
    // The tests run under LANG=ja_JP.UTF-8: code page 932.
    ASSERT_EQ(GetACP(), 932u);
    EXPECT_EQ(Gk13UserLanguage(), GK13_JAPANESE);
#else
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    {
        EnvVar lang("LANG", "ja_JP.UTF-8");
        EXPECT_EQ(Gk13UserLanguage(), GK13_JAPANESE);
    }
    {
        EnvVar lang("LANG", "C.UTF-8");
        EXPECT_EQ(Gk13UserLanguage(), GK13_ENGLISH);
        EnvVar japanese("GK13_LANGUAGE", "ja");
        EXPECT_EQ(Gk13UserLanguage(), GK13_JAPANESE);
    }
#endif
    EnvVar english("GK13_LANGUAGE", "en");
    EXPECT_EQ(Gk13UserLanguage(), GK13_ENGLISH);
}

TEST(ToolConsoleTest, EncodesForTheCodePageAndMarksWhatItCannotShow)
{
    const std::string text = u8"資産コード「A01」～表";  // 表 has the trail byte 0x5C
    EXPECT_EQ(Gk13Encode(text, GK13_CP_UTF8), text);
    std::string sjis = Gk13Encode(text, GK13_CP_SHIFT_JIS), back;
    ASSERT_TRUE(SjisToUtf8(sjis, &back));
    EXPECT_EQ(back, text);
    // The wave dash and an emoji have no Shift-JIS form; the rest stays.
    ASSERT_TRUE(SjisToUtf8(Gk13Encode(u8"a\u301Cb\U0001F600c資産", GK13_CP_SHIFT_JIS), &back));
    EXPECT_EQ(back, u8"a?b?c資産");
}

TEST(ToolConsoleTest, OnlyAStreamSetToShiftJisGetsShiftJis)
{
    ScratchDir dir;
    Language japanese(GK13_JAPANESE);
    // In-process callers read UTF-8.
    ToolRun run = RunToolMain(dir, Gk13ExportMain, {"gk13-export", "--help"});
    EXPECT_EQ(run.code, GK13_EXIT_CLEAN);
    EXPECT_EQ(run.out.rfind(u8"使い方: gk13-export", 0), 0u) << run.out;

    std::string path = dir.File("sjis.txt");
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    Gk13SetStreamCodePage(f, GK13_CP_SHIFT_JIS);
    Gk13Put(f, Gk13Text<GK13_MSG_EXPORT_USAGE>());
    Gk13SetStreamCodePage(f, GK13_CP_UTF8);
    fclose(f);
    std::string printed = ReadBytes(path), utf8;
    ASSERT_TRUE(SjisToUtf8(printed, &utf8)) << "not Shift-JIS";
    EXPECT_EQ(utf8, run.out);
}

// The real program, started as a user starts it, its output into a file.
#ifdef _WIN32
std::string RunProgramIntoFile(const ScratchDir& dir, const std::string& arguments)
{
    std::string outPath = dir.File("printed.txt");
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(Utf8ToUtf16(outPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = Utf8ToUtf16("gk13-export.exe " + arguments);
    BOOL started = CreateProcessW(Utf8ToUtf16(GK13_EXPORT_PROGRAM).c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    EXPECT_TRUE(started) << GetLastError();
    if (started) {
        WaitForSingleObject(process.hProcess, 30000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(file);
    return ReadBytes(outPath);
}
#else
std::string RunProgramIntoFile(const ScratchDir& dir, const std::string& arguments)
{
    std::string outPath = dir.File("printed.txt");
    std::string command = std::string("'") + GK13_EXPORT_PROGRAM + "' " + arguments + " >'" + outPath + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadBytes(outPath);
}
#endif

TEST(ToolConsoleTest, TheProgramPrintsJapaneseHelpInTheDesksEncoding)
{
    ScratchDir dir;
    EnvVar forced("GK13_LANGUAGE", nullptr);
#ifdef _WIN32
    // Redirected into a file: the ANSI code page, 932 on this desk.
    std::string printed = RunProgramIntoFile(dir, "--help"), utf8;
    ASSERT_TRUE(SjisToUtf8(printed, &utf8)) << "not Shift-JIS: " << printed.substr(0, 80);
    EXPECT_EQ(utf8.rfind(u8"使い方: gk13-export", 0), 0u) << utf8.substr(0, 80);
#else
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "ja_JP.UTF-8");
    std::string printed = RunProgramIntoFile(dir, "--help");
    EXPECT_TRUE(IsUtf8(printed));
    EXPECT_EQ(printed.rfind(u8"使い方: gk13-export", 0), 0u) << printed.substr(0, 80);
    EnvVar english("LANG", "C");
    EXPECT_EQ(RunProgramIntoFile(dir, "--help").rfind("Usage: gk13-export", 0), 0u);
#endif
}

TEST(ToolReasonTest, TheLibrarysReasonsReadInJapanese)
{
    const struct {
        const char* reason;
        const char* japanese;
    } cases[] = {
        {"the file does not exist", u8"ファイルがありません"},
        {"asset 17, field acquisition_cost: 'abc' is not a whole number",
         u8"資産 17 の項目 acquisition_cost の値 'abc' は整数ではありません"},
        {"asset A-01, sub-item 3, field quantity: no value (NULL)",
         u8"資産 A-01 の内訳 3 の項目 quantity の値がありません（NULL）"},
        {"data set A01, field period_start: 20240231 is not a date",
         u8"データ A01 の項目 period_start の値 20240231 は日付ではありません"},
        {"asset type 5, field name: 40 bytes, at most 30 fit",
         u8"資産種類 5 の項目 name の値が 40 バイトで、30 バイトまでしか入りません"},
        {"the store is damaged (database disk image is malformed)",
         u8"台帳が壊れています（データベースのディスクイメージが壊れています）"},
        {"/x/ledger.db: the store is busy: another program is writing to it (database is locked)",
         u8"/x/ledger.db：ほかのプログラムが台帳に書き込み中です（データベースがロックされています）"},
        {"the assets of data set DEMO01 cannot be read: database disk image is malformed",
         u8"データ DEMO01 の資産を読み込めません：データベースのディスクイメージが壊れています"},
        {"the assets ended after 3 of 5", u8"資産が 5 件中 3 件で終わっています"},
        {"the store has schema version 9, newer than this program's version 2",
         u8"台帳の形式のバージョン 9 は、このプログラムのバージョン 2 より新しいものです"},
        // Unknown: as it is, also inside a known one, and never by its start alone.
        {"something new happened", "something new happened"},
        {"data set DEMO01 already exists", "data set DEMO01 already exists"},
        {"the store is damaged (a new SQLite message)", u8"台帳が壊れています（a new SQLite message）"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GkReasonTextUtf8(c.reason), c.japanese) << c.reason;
        std::string sjis;
        ASSERT_TRUE(Utf8ToSjis(c.japanese, &sjis));
        EXPECT_EQ(GkReasonText(c.reason), sjis) << c.reason;  // the program's messages
    }
}

TEST(ToolReasonTest, TheLedgerToolsRefusalsReadInJapanese)
{
    const struct {
        const char* refusal;
        const char* japanese;
    } cases[] = {
        // A drive letter's colon is no line number.
        {"C:\\in\\a.csv:3: column 2 (acquisition_cost): malformed number",
         u8"C:\\in\\a.csv の 3 行目、2 列目（acquisition_cost）：数値の形が正しくありません"},
        {"a.csv:1: required column asset_no is missing", u8"a.csv の 1 行目：必要な列 asset_no がありません"},
        {"a.csv:4: 3 fields, the header has 5", u8"a.csv の 4 行目：項目が 3 個あり、見出しの行は 5 個です"},
        {"a.csv:4: more than 38 fields, the header has 5",
         u8"a.csv の 4 行目：項目が 38 個を超えていて、見出しの行は 5 個です"},
        // A text too long for its field, read whole or cut where no field is longer.
        {"a.csv:2: column 3 (name): text is 200 Shift-JIS bytes, at most 192 fit",
         u8"a.csv の 2 行目、3 列目（name）：値が Shift-JIS で 200 バイトあり、192 バイトまでしか入りません"},
        {"a.csv:2: column 3 (name): text is more than 768 Shift-JIS bytes, at most 192 fit",
         u8"a.csv の 2 行目、3 列目（name）：値が Shift-JIS で 768 バイトを超えていて、192 バイトまでしか入りません"},
        {"a.csv:2: column 5 (acquisition_cost): value is more than 768 bytes long",
         u8"a.csv の 2 行目、5 列目（acquisition_cost）：値が 768 バイトを超えています"},
        {"--end: 20231231 is before --start 20240101", u8"--end：20231231 が --start の 20240101 より前です"},
        {"data set DEMO01 already exists", u8"データ DEMO01 はすでにあります"},
        // The libraries' reasons come through; anything else stays as it is.
        {"the file does not exist", u8"ファイルがありません"},
        {"a.csv:x: something else", "a.csv:x: something else"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LedgerJapanese(c.refusal), c.japanese) << c.refusal;
}

TEST(ToolReasonTest, AFailedExportSaysItsReasonInJapanese)
{
    ScratchDir dir;
    std::string store = dir.File("demo.db");
    MakeStore(store);
    DamageTable(store, "assets");
    Language japanese(GK13_JAPANESE);
    ToolRun run = RunGk13Export(dir, store, {"--out", dir.File("assets.csv")});
    EXPECT_EQ(run.code, GK13_EXIT_FAILED);
    EXPECT_NE(run.err.find(u8"出力に失敗しました。台帳を読み込めませんでした。"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(u8"資産を読み込めません：データベースのディスクイメージが壊れています\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("cannot be read"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(u8"失敗までに変換した行（書き込みなし）：0"), std::string::npos) << run.out;

    // The library's own message box ends in its reason.
    run = RunGk13Export(dir, dir.File("missing.db"), {"--out", dir.File("assets.csv")});
    EXPECT_EQ(run.code, GK13_EXIT_FAILED);
    EXPECT_NE(run.err.find(u8"台帳ファイルを開けません。\n" + dir.File("missing.db") + u8"\nファイルがありません\n"),
              std::string::npos)
        << run.err;
}

}  // namespace
