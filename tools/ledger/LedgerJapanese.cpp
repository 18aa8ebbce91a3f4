// The ledger tool's refusals in Japanese; see LedgerJapanese.h. The specific
// patterns come before the general ones that would match them too.
#include "tools/ledger/LedgerJapanese.h"

#include "export/GkReasonText.h"

namespace {

// clang-format off
const StGKTEXTPATTERN kRefusals[] = {
    // Import files: the file, line and column of a refusal.
    {u8"{}: the header row is missing", u8"{1}：見出しの行がありません"},
    {u8"{}:{n}: column {n} ({}): unknown column: the file looks like the asset data file of an export (Shift-JIS), "
     u8"not an import file",
     u8"{1} の {2} 行目、{3} 列目（{4}）：取り込める列ではありません。出力した償却資産データのようで、取り込み用のファイルではありません"},
    {u8"{}:{n}: column {n} ({}): unknown column: the file looks like the asset-type file of an export (Shift-JIS), "
     u8"not an import file",
     u8"{1} の {2} 行目、{3} 列目（{4}）：取り込める列ではありません。出力した資産種類データのようで、取り込み用のファイルではありません"},
    {u8"{}:{n}: column {n} ({}): unknown column", u8"{1} の {2} 行目、{3} 列目（{4}）：取り込める列ではありません"},
    {u8"{}:{n}: column {n} ({}): column given twice", u8"{1} の {2} 行目、{3} 列目（{4}）：同じ列が2回あります"},
    {u8"{}:{n}: column {n} ({}): {r}", u8"{1} の {2} 行目、{3} 列目（{4}）：{5}"},
    {u8"{}:{n}: required column {} is missing", u8"{1} の {2} 行目：必要な列 {3} がありません"},
    {u8"{}:{n}: more than {n} fields, the header has {n}",
     u8"{1} の {2} 行目：項目が {3} 個を超えていて、見出しの行は {4} 個です"},
    {u8"{}:{n}: {n} fields, the header has {n}", u8"{1} の {2} 行目：項目が {3} 個あり、見出しの行は {4} 個です"},
    {u8"{}:{n}: a quoted field is not closed", u8"{1} の {2} 行目：引用符が閉じていません"},
    {u8"{}:{n}: text after a closing quote", u8"{1} の {2} 行目：閉じた引用符の後に文字があります"},
    {u8"{}:{n}: cannot be read", u8"{1} の {2} 行目：読み込めません"},
    {u8"{}:{n}: {}: {r}", u8"{1} の {2} 行目（{3}）：{4}"},
    {u8"{}: cannot be read (the file does not exist)", u8"{1}：読み込めません（ファイルがありません）"},
    {u8"{}: is a folder, not a file that can be read", u8"{1}：フォルダのため、読み込めません"},
    {u8"{}: is a device, pipe or socket, not a file that can be read",
     u8"{1}：デバイス、パイプまたはソケットのため、読み込めません"},
    {u8"{}: cannot be read", u8"{1}：読み込めません"},
    // Values given for a data set's fields (named by their options).
    {u8"unknown field {}", u8"項目 {1} はありません"},
    {u8"{} \"{}\": {r}", u8"{1}「{2}」：{3}"},
    {u8"{}: must be 1 or more", u8"{1}：1 以上を指定してください"},
    {u8"{}: only letters, digits, '_' and '-' are allowed", u8"{1}：使えるのは英字、数字、「_」、「-」だけです"},
    {u8"{}: must not be empty", u8"{1}：空にはできません"},
    {u8"{}: {n} is before {} {n}", u8"{1}：{2} が {3} の {4} より前です"},
    {u8"{}: {n} is already the number of data set {}", u8"{1}：{2} はすでにデータ {3} の番号です"},
    {u8"data set {} already exists", u8"データ {1} はすでにあります"},
    {u8"data set {} does not exist", u8"データ {1} がありません"},
    {u8"user ID: 1 to {n} Shift-JIS bytes are required", u8"ユーザーID：Shift-JIS で 1～{1} バイトにしてください"},
    {u8"folder type must be 0 or 1", u8"フォルダの種類は 0 か 1 です"},
    {u8"folder: 1 to {n} Shift-JIS bytes are required", u8"フォルダ：Shift-JIS で 1～{1} バイトにしてください"},
    {u8"duplicate key", u8"同じキーの行がすでにあります"},
    {u8"no such asset or data set", u8"該当する資産またはデータがありません"},
    {u8"a value is required", u8"値が必要です"},
};
// clang-format on

}  // namespace

// Finds the first entry of kRefusals whose English pattern fits the refusal and writes its
// Japanese text. The Japanese side names the English holes by position, {1} for the first. For
// example, "a.csv:3: a quoted field is not closed", as ClCsvReader writes it, becomes "a.csv の 3
// 行目：引用符が閉じていません".
std::string LedgerJapanese(const std::string& refusal)
{
    // The entry count comes from the array's size, so an entry added to kRefusals is picked up
    // here without further changes.
    return GkRenderPatterns(kRefusals, sizeof kRefusals / sizeof kRefusals[0], refusal, false, GkReasonTextUtf8);
}
