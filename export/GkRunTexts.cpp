// The texts both front ends show; see GkRunTexts.h.
#include "export/GkRunTexts.h"

// Adjacent string literals join CLOSING onto the end of the past-results text, after a blank line,
// and it also makes up GK_CLOSING_TEXT, so both carry the same bytes.
#define CLOSING "アプリケーションを終了します。"

const char GK_TITLE[] = "減価償却";
const char GK_PAST_RESULTS_TEXT[] = "過去実績データは、連携の対象として使用できません。\n\n" CLOSING;
const char GK_CLOSING_TEXT[] = CLOSING;
const char GK_DONE_CLEAN_HEAD[] = "減価償却情報の出力が正常に終了しました。";
const char GK_DONE_ENTRIES_HEAD[] = "減価償却情報の出力が一応終了しました。";
const char GK_FAILED_HEAD[] = "減価償却情報の出力に失敗しました。";
const char GK_DATA_LABEL[] = "償却資産データ ⇒ ";
const char GK_TYPES_LABEL[] = "資産種類データ ⇒ ";
const char GK_LOG_LABEL[] = "エラーログ ⇒ ";
