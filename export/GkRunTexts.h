// The texts that the Windows program and gk13-export both show (Shift-JIS):
// the application title, the refusal of past-results data and the words of
// the completion report. The program's messages are built from these pieces,
// so both front ends say the same thing in the same bytes.
#pragma once

extern const char GK_TITLE[];              // "減価償却": caption and connection title
extern const char GK_PAST_RESULTS_TEXT[];  // the refusal of a past-results data set, with the closing line
extern const char GK_CLOSING_TEXT[];       // "アプリケーションを終了します。"
extern const char GK_DONE_CLEAN_HEAD[];    // the run ended normally
extern const char GK_DONE_ENTRIES_HEAD[];  // the run ended for the time being (the log has entries)
extern const char GK_FAILED_HEAD[];        // the run failed
extern const char GK_DATA_LABEL[];         // "償却資産データ ⇒ "
extern const char GK_TYPES_LABEL[];        // "資産種類データ ⇒ "
extern const char GK_LOG_LABEL[];          // "エラーログ ⇒ "
