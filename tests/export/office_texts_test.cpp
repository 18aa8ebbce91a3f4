// The office window's words: the state column as rows change, the reasons
// joined with their details, the listed columns and the summary line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/GkOfficeTexts.h"

namespace {

TEST(OfficeTextsTest, EachLiveStateHasItsWords)
{
    struct Case {
        int state;
        long errors, warnings;
        const char* text;
    } cases[] = {
        {GK_OFFICE_WAITING, 0, 0, "待機中"},      {GK_OFFICE_RUNNING, 0, 0, "実行中"},
        {GK_OFFICE_CLEAN, 0, 0, "正常"},          {GK_OFFICE_ENTRIES, 3, 0, "エラー 3 件"},
        {GK_OFFICE_ENTRIES, 0, 12, "警告 12 件"}, {GK_OFFICE_ENTRIES, 1, 20, "エラー 1 件、警告 20 件"},
        {GK_OFFICE_ENTRIES, 0, 0, "ログあり"},  // notes only: still a log to read
        {GK_OFFICE_FAILED, 0, 0, "失敗"},         {GK_OFFICE_SKIPPED, 0, 0, "スキップ (過年度実績)"},
        {GK_OFFICE_CANCELLED, 0, 0, "中止"},      {GK_OFFICE_NOT_CHOSEN, 0, 0, ""},
        {GK_OFFICE_STATES, 0, 0, "不明"},         {-1, 0, 0, "不明"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GkOfficeStateText(c.state, c.errors, c.warnings), c.text) << c.state;
}

// A refused row says why after its state, with the detail whole: the ID of a
// case twin may hold a trail byte 0x5C (表) or a brace, neither a marker.
TEST(OfficeTextsTest, ARefusedRowSaysWhyWithItsDetailWhole)
{
    struct Case {
        int why;
        char badChar;
        std::string detail;
        std::string text;
    } cases[] = {
        {GK_OFFICE_WHY_BAD_CHAR, ':', "", "失敗: データIDの文字「:」はフォルダ名に使えません"},
        {GK_OFFICE_WHY_DEVICE, 0, "", "失敗: データIDがWindowsのデバイス名のため、フォルダ名にできません"},
        {GK_OFFICE_WHY_CASE_TWIN, 0, "表{a", "失敗: データID 表{a と大文字・小文字だけが違い、同じフォルダになります"},
        {GK_OFFICE_WHY_UNREADABLE, 0, "data ID too long", "失敗: データを読み込めません: data ID too long"},
        // The library's reason is said in Japanese, its values as they are.
        {GK_OFFICE_WHY_UNREADABLE, 0, "data set 7, field period_start: 'x' is not a date",
         "失敗: データを読み込めません: データ 7 の項目 period_start の値 'x' は日付ではありません"},
        {GK_OFFICE_WHY_FOLDER, 0, "C:\\out\\表", "失敗: フォルダを作成できません: C:\\out\\表"},
        {GK_OFFICE_WHY_NONE, 0, "", "失敗: 不明"},
    };
    for (const Case& c : cases) {
        StGKOFFICEROW row;
        row.nState = GK_OFFICE_REFUSED;
        row.nWhy = c.why;
        row.cBadChar = c.badChar;
        row.SetDetail(c.detail);
        EXPECT_EQ(GkOfficeRowStateText(row), c.text) << c.why;
    }
}

// A failed run names what failed first: the ledger, else the data file before
// the log and the asset-type file, as the single export's message does.
// A refused root says why, with the root below; the reasons the window gave
// before keep their words.
TEST(OfficeTextsTest, ARefusedRootSaysWhyWithTheRootBelow)
{
    const struct {
        int fault;
        char bad;
        const char* level;
        const char* text;
    } cases[] = {
        {GK_ROOT_EMPTY, 0, "", "出力先フォルダを入力してください。"},
        {GK_ROOT_NOT_FULL, 0, "",
         "出力先フォルダは、ドライブから（C:\\…）またはネットワークのパス（\\\\サーバー\\共有\\…）で入力してください。"
         "\n\nC:\\決算表"},
        {GK_ROOT_DEVICE, 0, "CON",
         "出力先フォルダに、Windowsがデバイスのために予約している名前（CON、NUL、COM1 など）は使えません。\n\nC:\\決算表"},
        {GK_ROOT_TOO_LONG, 0, "",
         "出力先フォルダのパスが長すぎます。顧問先のフォルダとファイルを置けるように、216バイト以内にしてください。\n\n"
         "C:\\決算表"},
        {GK_ROOT_BAD_CHAR, ':', "a:b", "出力先フォルダの名前に、文字「:」は使えません。\n\nC:\\決算表"},
        {GK_ROOT_CONTROL_CHAR, 0, "", "出力先フォルダに、制御文字は使えません。\n\nC:\\決算表"},
        {GK_ROOT_TRAILING, 0, "表 ",
         "出力先フォルダの名前「表 」はピリオドまたは空白で終わっています。Windowsが末尾から取り除くため、使えません。"
         "\n\nC:\\決算表"},
        {GK_ROOT_OK, 0, "", ""},
    };
    for (const auto& c : cases) {
        StGKROOTCHECK check;
        check.nFault = c.fault;
        check.cBadChar = c.bad;
        check.strLevel = c.level;
        check.strRoot = "C:\\決算表";
        EXPECT_EQ(GkOfficeRootText(check, 216), c.text) << c.fault;
    }
}

TEST(OfficeTextsTest, AFailedRowNamesWhatFailedFirst)
{
    StGKRUNRESULT run;
    run.nOutcome = GK_OUTCOME_FAILED;
    run.files[GK_FILE_LOG].nFailure = GK_FAILURE_WRITE;
    run.files[GK_FILE_DATA].nFailure = GK_FAILURE_OTHER_COMPANY;
    StGKOFFICEROW row;
    row.nState = GK_OFFICE_FAILED;
    row.SetFailure(StGKRUNRESULT(run));
    EXPECT_EQ(GkOfficeRowStateText(row), "失敗: フォルダに別の顧問先のデータがあります");

    // A lock or an install whose detail leaves earlier files elsewhere says so.
    run.files[GK_FILE_DATA].nFailure = GK_FAILURE_LOCK;
    run.files[GK_FILE_DATA].nDetail = GK_STAGE_UNSETTLED;
    EXPECT_EQ(GkOfficeFailureText(run), "途中で終わった出力のファイルを元に戻せません");
    run.files[GK_FILE_DATA].nDetail = GK_STAGE_NO_LOCKS;
    EXPECT_EQ(GkOfficeFailureText(run), "フォルダをロックできません");
    run.files[GK_FILE_DATA].nFailure = GK_FAILURE_INSTALL;
    run.files[GK_FILE_DATA].nDetail = GK_INSTALL_MIXED;
    EXPECT_EQ(GkOfficeFailureText(run), "ファイルを置き換えられず、以前のファイルの一部を別の名前で残しています");

    run.files[GK_FILE_DATA].nFailure = GK_FAILURE_NONE;
    EXPECT_EQ(GkOfficeFailureText(run), "ファイルに書き込めません");

    run.store.bFailed = true;
    run.store.strCall = "GetAssetInfo";
    EXPECT_EQ(GkOfficeFailureText(run), "台帳を読み込めません: GetAssetInfo");
    run.store.strReason = "record 7 is damaged";
    EXPECT_EQ(GkOfficeFailureText(run), "台帳を読み込めません: record 7 is damaged");
    run.store.strReason = "asset 2, field acquisition_cost: 'abc' is not a whole number";
    EXPECT_EQ(GkOfficeFailureText(run),
              "台帳を読み込めません: 資産 2 の項目 acquisition_cost の値 'abc' は整数ではありません");

    // A worker whose connection failed has no run: its reason is the row's.
    StGKOFFICEROW unconnected;
    unconnected.nState = GK_OFFICE_FAILED;
    unconnected.nWhy = GK_OFFICE_WHY_NO_CONNECTION;
    unconnected.SetDetail("store locked");
    EXPECT_EQ(GkOfficeRowStateText(unconnected), "失敗: 台帳に接続できません: store locked");
    unconnected.SetDetail("the accounting system refused the link");
    EXPECT_EQ(GkOfficeRowStateText(unconnected), "失敗: 台帳に接続できません: 会計システムとの連携が拒否されました");

    // A renamed client: both names bracketed, so that a trailing space shows.
    EXPECT_EQ(GkOfficeRenamedText("北山商事 ", "北山商事"),
              "顧問先名が変わっています（フォルダの出力「北山商事 」、台帳「北山商事」）");
    StGKOFFICEROW renamed;
    renamed.nState = GK_OFFICE_FAILED;
    renamed.nWhy = GK_OFFICE_WHY_RENAMED;
    renamed.SetDetail("北山商事 ");
    renamed.SetFailure(StGKRUNRESULT(run));
    EXPECT_EQ(GkOfficeRowStateText(renamed), "失敗: " + GkOfficeRenamedText("北山商事 ", ""));
}

TEST(OfficeTextsTest, ListedColumns)
{
    EXPECT_EQ(GkOfficePeriodText(20240401, 20250331), "2024/04/01～2025/03/31");
    EXPECT_EQ(GkOfficePeriodText(20241001, 20241231), "2024/10/01～2024/12/31");
    EXPECT_EQ(GkOfficePeriodText(0, 0), "0/00/00～0/00/00");
    const struct {
        int kind;
        const char* text;
    } kinds[] = {{0, "法人"}, {1, "法人"}, {3, "個人"}, {4, "個人"}, {2, "不明"}};
    for (const auto& k : kinds)
        EXPECT_STREQ(GkOfficeClientKindText(k.kind), k.text) << k.kind;
}

TEST(OfficeTextsTest, SummaryLine)
{
    StGKOFFICESUMMARY s;
    s.lClean = 2;
    s.lEntries = 1;
    s.lFailed = 1;
    s.lSkipped = 1;
    s.lRows = 1035;
    s.lErrors = 2;
    s.lWarnings = 30;
    EXPECT_EQ(GkOfficeSummaryText(s, false),
              "出力結果: 正常 2 件、ログあり 1 件、失敗 1 件、スキップ 1 件　行数 1035、エラー 2、警告 30");
    s.lCancelled = 4;
    EXPECT_EQ(GkOfficeSummaryText(s, true),
              "点検結果: 正常 2 件、ログあり 1 件、失敗 1 件、スキップ 1 件、中止 4 件　行数 1035、エラー 2、警告 30");
}

// A check's entry says the row it is about below it, when it is about one.
TEST(OfficeTextsTest, ACheckEntryNamesItsRow)
{
    StGKOFFICEENTRY entry;
    entry.strText = "取得価額が0円です";
    EXPECT_EQ(GkOfficeEntryText(entry), "取得価額が0円です");
    entry.strAssetCode = "000123";
    entry.lDataLine = 12;
    EXPECT_EQ(GkOfficeEntryText(entry), "取得価額が0円です\r\n　（資産コード 000123、償却資産データの 12 行目）");
    entry.strSubNumber = "3";
    EXPECT_EQ(GkOfficeEntryText(entry),
              "取得価額が0円です\r\n　（資産コード 000123 内訳付番 3、償却資産データの 12 行目）");
}

// The text that is copied or saved: one finding a line, the parts a finding
// lacks left out; no findings is said, never an empty file.
TEST(OfficeTextsTest, FindingsAsText)
{
    std::vector<StGKOFFICEFINDING> findings(3);
    findings[0] = {8, 13, "取得年月日", "not a calendar date"};
    findings[1] = {1, 0, "", "line ends are LF, not CR LF"};
    findings[2] = {0, 0, "", "表 has 17 rows"};
    EXPECT_EQ(GkOfficeFindingsText("C:\\out\\A1\\assets.csv", findings),
              "C:\\out\\A1\\assets.csv:8:13 (取得年月日): not a calendar date\r\n"
              "C:\\out\\A1\\assets.csv:1: line ends are LF, not CR LF\r\n"
              "C:\\out\\A1\\assets.csv: 表 has 17 rows\r\n");
    EXPECT_EQ(GkOfficeFindingsText("a.csv", {}), "a.csv: 問題はありません\r\n");
}

}  // namespace
