// The rows of the tools' message table (see Gk13Messages.h): English and
// Japanese, UTF-8, the same conversions in both. Checked at the end.
#pragma once

// clang-format off
inline constexpr StGK13MESSAGE GK13_MESSAGES[GK13_MSG_COUNT] = {
    {GK13_MSG_FILE_PATH_TOO_LONG, u8"its path would be longer than 260 bytes",
     u8"パスが260バイトを超えるため、作成できません"},
    {GK13_MSG_FILE_NOT_CREATED, u8"could not be created", u8"作成できませんでした"},
    {GK13_MSG_FILE_NOT_WRITTEN, u8"could not be written completely", u8"最後まで書き込めませんでした"},
    {GK13_MSG_FILE_NOT_CLOSED, u8"could not be closed (its end may be missing)",
     u8"閉じられませんでした（ファイルの末尾が欠けているおそれがあります）"},
    {GK13_MSG_FILE_NOT_FILE, u8"is a folder or a device, not a file",
     u8"フォルダまたはデバイスのため、ファイルとして書き込めません"},
    {GK13_MSG_FILE_LINK, u8"is a symbolic link: give the path of the file it names",
     u8"ショートカット（シンボリックリンク）です。リンク先のファイルのパスを指定してください"},
    {GK13_MSG_FILE_BUSY, u8"another export is writing into its folder; try again when it has ended",
     u8"同じフォルダへの出力がほかで実行中です。終了してから、もう一度実行してください"},
    {GK13_MSG_LOCK_LINK, u8"the folder's lock file %s is a symbolic link, which the export does not follow; remove it",
     u8"フォルダのロックファイル %s はシンボリックリンクのため、使用しません。削除してください"},
    {GK13_MSG_LOCK_OTHER, u8"the folder's lock file %s is a folder or a device; remove it",
     u8"フォルダのロックファイルの名前 %s で、フォルダまたはデバイスがあります。削除してください"},
    {GK13_MSG_LOCK_FOREIGN, u8"%s is no export's lock file; the export neither uses nor removes it: move or rename it",
     u8"%s は出力用のロックファイルではないため、使用も削除もしません。移動するか、名前を変更してください"},
    {GK13_MSG_LOCK_DENIED, u8"the folder's lock file %s cannot be opened for writing; make it writable or remove it",
     u8"フォルダのロックファイル %s を書き込み用に開けません。書き込めるようにするか、削除してください"},
    {GK13_MSG_LOCK_NONE,
     u8"the file system of %s offers no locks, so another export could write into the folder at the same time",
     u8"%s のファイルシステムではファイルをロックできないため、ほかの出力が同時に同じフォルダへ書き込むおそれがあります"},
    {GK13_MSG_LOCK_USER,
     u8"the folder's lock file %s is another user's, left by an export that did not end; it is not obeyed here: "
     u8"that user's next export into the folder finishes or undoes it",
     u8"フォルダのロックファイル %s は、途中で終わったほかのユーザーの出力が残したもののため、従いません。"
     u8"そのユーザーがこのフォルダへもう一度出力すると、片付きます"},
    {GK13_MSG_LOCK_UNSETTLED,
     u8"an export into the folder that did not end left files that could not all be put back (its journal: %s)",
     u8"このフォルダへの出力が途中で終わり、そのファイルをすべては元に戻せませんでした（記録 ⇒ %s）"},
    {GK13_MSG_SAME_AS_STORE, u8"is the ledger store %s itself", u8"台帳ファイル %s そのものです"},
    {GK13_MSG_SAME_AS_COMPANION, u8"is a file the ledger store keeps beside it (%s)",
     u8"台帳ファイルとともに台帳が使うファイルです（%s）"},
    {GK13_MSG_SAME_AS_STAGING, u8"has a name the export keeps for its lock or temporary files",
     u8"出力中のロックファイルまたは一時ファイル用の名前です"},
    {GK13_MSG_SAME_AS_SSC, u8"is the asset-type file that goes beside it",
     u8"同じフォルダに出力する資産種類データの名前と同じです"},
    {GK13_MSG_SAME_AS_LOG, u8"is the error log that goes beside it",
     u8"同じフォルダに出力するエラーログの名前と同じです"},
    {GK13_MSG_SAME_AS_OTHER, u8"is another file of the export", u8"出力するほかのファイルと同じです"},
    {GK13_MSG_NO_FOLDER, u8"its folder %s does not exist", u8"出力先のフォルダ %s が存在しません"},
    {GK13_MSG_FOLDER_NOT_WRITABLE, u8"nothing can be created in its folder %s",
     u8"出力先のフォルダ %s にファイルを作成できません"},
    {GK13_MSG_OTHER_COMPANY,
     u8"the folder holds the export of another company, %s (%s); its syurui.SSC and error log would be replaced. "
     u8"Export each company into a folder of its own, or give --replace-other-company",
     u8"出力先のフォルダには、別の顧問先 %s の減価償却データがあります（%s）。syurui.SSC とエラーログが置き換えられてしまいます。"
     u8"顧問先ごとに別のフォルダへ出力するか、--replace-other-company を指定してください"},
    {GK13_MSG_INSTALL_MIXED, u8"could not be put in place, and the earlier files could not all be put back",
     u8"置き換えられず、以前のファイルもすべては元に戻せませんでした"},
    {GK13_MSG_INSTALL_HELD, u8"could not be replaced: another program may hold it open, or it is read-only",
     u8"置き換えられませんでした。ほかのプログラムで開かれているか、読み取り専用です"},
    {GK13_MSG_IN_PARENS, u8" (%s)", u8"（%s）"},

    {GK13_MSG_EXPORT_FAILED, u8"the export failed", u8"出力に失敗しました"},
    {GK13_MSG_CHECK_FAILED, u8"the check failed (nothing was written)",
     u8"チェックに失敗しました（何も書き込んでいません）"},
    {GK13_MSG_COMPARE_FAILED, u8"reading the ledger for the comparison failed",
     u8"照合のための台帳の読み込みに失敗しました"},
    {GK13_MSG_STORE_NOT_READ, u8"%s%s: the ledger store could not be read\n  store: %s\n  data set: %s\n",
     u8"%s%s。台帳を読み込めませんでした。\n  台帳 ⇒ %s\n  データID ⇒ %s\n"},
    {GK13_MSG_REASON, u8"  reason: %s\n", u8"  理由 ⇒ %s\n"},
    {GK13_MSG_REASON_WALK, u8"  reason: %s failed at asset %ld of %ld\n",
     u8"  理由 ⇒ %s が、資産の %ld 件目（全 %ld 件）で失敗しました\n"},
    {GK13_MSG_FAILED_PLAIN, u8"%s%s:\n", u8"%s%s。\n"},
    {GK13_MSG_NO_RULE, u8"  the depreciation records could not be read (no rule object)\n",
     u8"  減価償却データを読み込めませんでした（償却ルールのオブジェクトがありません）。\n"},
    {GK13_MSG_FILE_LINE, u8"  %s: %s%s\n", u8"  %s：%s%s\n"},
    {GK13_MSG_FILES_MIXED,
     u8"  the folder now holds new and earlier files side by side; the next export into it puts the earlier ones "
     u8"back\n",
     u8"  フォルダには以前のファイルと今回のファイルが混在しています。このフォルダへもう一度出力すると、以前のファイルが元に戻ります。\n"},
    {GK13_MSG_EARLIER_KEPT, u8"  files of an earlier export there were left as they were\n",
     u8"  以前に出力されたファイルは、そのまま残っています。\n"},
    {GK13_MSG_KEPT_AS, u8"  the earlier %s is kept as %s\n", u8"  以前の %s は %s として残しています。\n"},
    {GK13_MSG_FILES_UNSETTLED,
     u8"  nothing was written: keep the file you want under its name, remove the other, then export again\n",
     u8"  何も書き込んでいません。残したいほうのファイルを元の名前にし、もう一方を削除してから、もう一度出力してください。\n"},
    {GK13_MSG_NO_SELECTION, u8"%sno user with a selected data set (give --user or --data)\n",
     u8"%sデータを選択しているユーザーがいません（--user か --data を指定してください）。\n"},
    {GK13_MSG_STORE_HAS_NOT, u8"%sthe store has %s\n", u8"%s台帳に%s。\n"},
    {GK13_MSG_AMBIGUOUS, u8"%s%s: a number must name one data set (give each its own number with pelk-ledger)\n",
     u8"%s%s：データ番号が1つのデータに決まりません（pelk-ledger でデータごとに別の番号を付けてください）。\n"},
    {GK13_MSG_UNREADABLE, u8"%sthe ledger store could not be read\n  store: %s\n  %s\n",
     u8"%s台帳を読み込めませんでした。\n  台帳 ⇒ %s\n  %s\n"},
    {GK13_MSG_NO_REASON, u8"(no reason given)", u8"（理由は示されていません）"},
    {GK13_MSG_LINK_REFUSED, u8"%s: the accounting system refused the link\n",
     u8"%s: 会計システムとの連携が拒否されました。\n"},
    {GK13_MSG_EXPORT_STOPPED,
     u8"%sthe export was stopped: nothing was put in place, none of its temporary files or its lock is left, and "
     u8"files of an earlier export there were left as they were\n",
     u8"%s出力を中止しました。ファイルは置き換えておらず、一時ファイルとロックファイルも残っていません。"
     u8"以前に出力されたファイルは、そのまま残っています。\n"},
    {GK13_MSG_CHECK_STOPPED, u8"%sthe check was stopped (nothing was written)\n",
     u8"%sチェックを中止しました（何も書き込んでいません）。\n"},

    {GK13_MSG_MORE_ENTRIES, u8"… and %ld more (see the log)\n", u8"…ほか %ld 件（エラーログを参照してください）\n"},
    {GK13_MSG_YEN, u8"%s yen", u8"%s円"},
    {GK13_MSG_ROWS_WRITTEN, u8"rows written: %ld (assets %ld, lump-sum sub-items %ld)\n",
     u8"書き込んだ行：%ld（資産 %ld、一括償却資産の内訳 %ld）\n"},
    {GK13_MSG_ROWS_BEFORE_FAILURE,
     u8"rows converted before the failure (none written): %ld (assets %ld, lump-sum sub-items %ld)\n",
     u8"失敗までに変換した行（書き込みなし）：%ld（資産 %ld、一括償却資産の内訳 %ld）\n"},
    {GK13_MSG_ROWS_CHECKED, u8"rows converted (none written: a check): %ld (assets %ld, lump-sum sub-items %ld)\n",
     u8"変換した行（チェックのため書き込みなし）：%ld（資産 %ld、一括償却資産の内訳 %ld）\n"},
    {GK13_MSG_LOG_ENTRIES, u8"log entries: %ld errors, %ld warnings%s\n", u8"エラーログ：エラー %ld 件、警告 %ld 件%s\n"},
    {GK13_MSG_KINDS_BAR, u8" |", u8"　｜"},
    {GK13_MSG_KIND_FIRST, u8" %s %ld", u8"%s %ld 件"},
    {GK13_MSG_KIND_NEXT, u8", %s %ld", u8"、%s %ld 件"},
    {GK13_MSG_CONTROL_TOTALS, u8"control totals: acquisition cost %s, closing book value %s\n",
     u8"検算用の合計：取得価額 %s、期末帳簿価額 %s\n"},
    {GK13_MSG_PLACE, u8"\n  (asset %s, line %ld of the asset data file)",
     u8"\n  （資産コード %s、償却資産データの %ld 行目）"},
    {GK13_MSG_PLACE_SUB_ITEM, u8"\n  (asset %s sub-item %s, line %ld of the asset data file)",
     u8"\n  （資産コード %s 内訳付番 %s、償却資産データの %ld 行目）"},
    {GK13_MSG_PROGRESS, u8"%3d%%  %ld/%ld assets", u8"%3d%%  %ld/%ld 件"},

    {GK13_MSG_KIND_CODE_TOO_LONG, u8"asset code too long", u8"資産コードの桁数超過"},
    {GK13_MSG_KIND_CODE_NOT_ALNUM, u8"asset code not alphanumeric", u8"資産コードに半角英数以外"},
    {GK13_MSG_KIND_CODE_TAKEN, u8"asset code taken", u8"資産コードの重複"},
    {GK13_MSG_KIND_TYPE_CODE_TOO_LONG, u8"type code too long", u8"資産種類コードの桁数超過"},
    {GK13_MSG_KIND_NAME_CUT, u8"asset name cut", u8"資産名称の切り捨て"},
    {GK13_MSG_KIND_QUANTITY_TOO_LARGE, u8"quantity too large", u8"数量の桁数超過"},
    {GK13_MSG_KIND_AMOUNT_TOO_LARGE, u8"amount too large", u8"金額の桁数超過"},
    {GK13_MSG_KIND_MEMO_CUT, u8"memo cut", u8"メモ欄の切り捨て"},
    {GK13_MSG_KIND_TOO_MANY_SUB_ITEMS, u8"sub-items beyond 99", u8"100件目からの内訳"},
    {GK13_MSG_KIND_ROW_CODE_TOO_LONG, u8"row code too long", u8"資産・内訳コードの桁数超過"},
    {GK13_MSG_KIND_ROW_CODE_NOT_ALNUM, u8"row code not alphanumeric", u8"資産・内訳コードに半角英数以外"},
    {GK13_MSG_KIND_ROW_CODE_TAKEN, u8"row code taken", u8"資産・内訳コードの重複"},
    {GK13_MSG_KIND_ROW_CODE_HOLDS_TAKEN, u8"row code holds a taken code", u8"資産・内訳コードに重複する資産コード"},
    {GK13_MSG_KIND_SUB_ITEM_NAME_CUT, u8"sub-item name cut", u8"内訳名称の切り捨て"},
    {GK13_MSG_KIND_SEPARATOR, u8"separator", u8"カンマ・改行の置き換え"},

    {GK13_MSG_DATA_SET_FOUND, u8"data set %s (no. %ld): %s, %d to %d\n", u8"データ %s（データ番号 %ld）：%s、%d～%d\n"},
    {GK13_MSG_LOG_UNREADABLE, u8"gk13-export: the error log %s cannot be read\n",
     u8"gk13-export: エラーログ %s を読み込めません。\n"},
    {GK13_MSG_CHECK_ONLY_ENTRIES, u8"\ncheck only: no file was written; the log would hold %ld entries\n",
     u8"\nチェックのみ：ファイルは書き込んでいません。エラーログは %ld 件になります。\n"},

    {GK13_MSG_HEAD_DATA_ID, u8"data id", u8"データID"},
    {GK13_MSG_HEAD_NO, u8"no.", u8"番号"},
    {GK13_MSG_HEAD_COMPANY, u8"company", u8"会社名"},
    {GK13_MSG_HEAD_ROWS, u8"rows", u8"行数"},
    {GK13_MSG_HEAD_ERRORS, u8"errors", u8"エラー"},
    {GK13_MSG_HEAD_WARNINGS, u8"warnings", u8"警告"},
    {GK13_MSG_HEAD_OUTCOME, u8"outcome", u8"結果"},
    {GK13_MSG_STATE_CLEAN, u8"clean", u8"正常終了"},
    {GK13_MSG_STATE_ENTRIES, u8"log entries", u8"エラーログあり"},
    {GK13_MSG_STATE_FAILED, u8"failed", u8"失敗"},
    {GK13_MSG_STATE_REFUSED, u8"refused", u8"出力不可"},
    {GK13_MSG_STATE_NOT_FOUND, u8"not found", u8"見つかりません"},
    {GK13_MSG_STATE_SKIPPED, u8"skipped (past results)", u8"対象外（過去実績）"},
    {GK13_MSG_TOTAL,
     u8"total: %zu data sets (%ld clean, %ld with log entries, %ld failed, %ld skipped); rows %ld, errors %ld, "
     u8"warnings %ld\n",
     u8"合計：%zu データ（正常終了 %ld、エラーログあり %ld、失敗 %ld、対象外 %ld）、行数 %ld、エラー %ld、警告 %ld\n"},
    {GK13_MSG_CHECK_HEAD, u8"== %s (no. %ld): %ld entries\n", u8"== %s（データ番号 %ld）：%ld 件\n"},
    {GK13_MSG_ENTRIES_NOT_KEPT, u8"(the entries could not be kept for printing: no room for a temporary file)\n",
     u8"（一時ファイルを作成できないため、内容を表示できません）\n"},
    {GK13_MSG_WHY_UNREADABLE, u8"its record cannot be read: %s", u8"データの情報を読み込めません：%s"},
    {GK13_MSG_WHY_EMPTY_ID, u8"an empty data ID names no folder", u8"データIDが空のため、フォルダ名にできません"},
    {GK13_MSG_WHY_CONTROL_CHAR, u8"the data ID holds a control character, which no folder name may",
     u8"データIDに制御文字が含まれているため、フォルダ名にできません"},
    {GK13_MSG_WHY_BAD_CHAR, u8"the data ID holds \"%s\", which no folder name may",
     u8"データIDに「%s」が含まれているため、フォルダ名にできません"},
    {GK13_MSG_WHY_TRAILING, u8"the data ID ends in a dot or a space, which Windows drops from a folder name",
     u8"データIDがピリオドまたは空白で終わっているため、フォルダ名にできません（Windows はフォルダ名の末尾から取り除きます）"},
    {GK13_MSG_WHY_DEVICE, u8"the data ID is a name Windows keeps for a device",
     u8"データIDが Windows のデバイス名のため、フォルダ名にできません"},
    {GK13_MSG_WHY_CASE_TWIN, u8"its folder would be the one of data set %s (the IDs differ only in letter case)",
     u8"フォルダがデータ %s のフォルダと同じになります（データIDの違いが英字の大文字・小文字だけです）"},
    {GK13_MSG_WHY_FOLDER, u8"its folder %s cannot be created", u8"フォルダ %s を作成できません"},
    {GK13_MSG_WHY_NOT_IN_STORE, u8"the store has no data set %s", u8"台帳にデータ %s がありません"},
    {GK13_MSG_WHY_NOT_IN_STORE_UNREADABLE,
     u8"the store has no data set %s that can be read; a data set's record cannot be read: %s",
     u8"台帳に、読み込めるデータ %s がありません。読み込めないデータがあります：%s"},
    {GK13_MSG_LIST_FAILED, u8"gk13-export: the data sets of the ledger store could not be read\n  store: %s\n  %s\n",
     u8"gk13-export: 台帳のデータの一覧を読み込めませんでした。\n  台帳 ⇒ %s\n  %s\n"},
    {GK13_MSG_NO_DATA_SETS, u8"gk13-export: the store %s has no data sets\n",
     u8"gk13-export: 台帳 %s にデータがありません。\n"},
    {GK13_MSG_OUT_DIR_NOT_CREATED, u8"gk13-export: %s cannot be created as a folder\n",
     u8"gk13-export: フォルダ %s を作成できません。\n"},
    {GK13_MSG_OUT_DIR_NOT_FOLDER, u8"gk13-export: %s is not a folder\n", u8"gk13-export: %s はフォルダではありません。\n"},
    {GK13_MSG_OUT_DIR_NOT_FULL,
     u8"gk13-export: %s hangs on a drive's current folder; give the drive's full path (C:\\...)\n",
     u8"gk13-export: %s はドライブの現在のフォルダからのパスです。ドライブから（C:\\…）入力してください。\n"},
    {GK13_MSG_OUT_DIR_CONTROL_CHAR, u8"gk13-export: %s cannot be a folder: a level of it holds a control character\n",
     u8"gk13-export: %s は、制御文字を含む階層があるため、フォルダにできません。\n"},
    {GK13_MSG_OUT_DIR_BAD_CHAR, u8"gk13-export: %s cannot be a folder: its level %s holds \"%s\", which no folder name may\n",
     u8"gk13-export: %s は、階層 %s に「%s」が含まれているため、フォルダにできません。\n"},
    {GK13_MSG_OUT_DIR_TRAILING,
     u8"gk13-export: %s cannot be a folder: its level %s ends in a dot or a space, which Windows drops from a folder name\n",
     u8"gk13-export: %s は、階層 %s がピリオドまたは空白で終わっているため、フォルダにできません（Windows はフォルダ名の末尾から取り除きます）。\n"},
    {GK13_MSG_OUT_DIR_DEVICE, u8"gk13-export: %s cannot be a folder: its level %s is a name Windows keeps for a device\n",
     u8"gk13-export: %s は、階層 %s が Windows のデバイス名のため、フォルダにできません。\n"},
    {GK13_MSG_OUT_DIR_TOO_LONG,
     u8"gk13-export: %s is too long: each company's folder and files need it within %zu bytes\n",
     u8"gk13-export: %s は長すぎます。顧問先のフォルダとファイルを置けるように、%zu バイト以内にしてください。\n"},
    {GK13_MSG_DATA_SET_NO, u8"data set no. %ld", u8"データ番号 %ld"},
    {GK13_MSG_FEWER_JOBS, u8" (fewer --jobs may help)", u8"（--jobs を減らすと出力できる場合があります）"},
    {GK13_MSG_NONE_EXPORTED, u8"gk13-export: no data set was exported: each was skipped, refused or not found\n",
     u8"gk13-export: 出力したデータはありません。どのデータも対象外、出力不可、または見つかりませんでした。\n"},
    {GK13_MSG_NONE_CHECKED, u8"gk13-export: no data set was checked: each was skipped, refused or not found\n",
     u8"gk13-export: チェックしたデータはありません。どのデータも対象外、出力不可、または見つかりませんでした。\n"},
    {GK13_MSG_CHECK_ONLY, u8"check only: no file was written\n", u8"チェックのみ：ファイルは書き込んでいません。\n"},
    {GK13_MSG_STATE_STOPPED, u8"stopped", u8"中止"},
    {GK13_MSG_STATE_NOT_STARTED, u8"not started (stopped)", u8"未実行（中止）"},
    {GK13_MSG_ALL_STOPPED,
     u8"gk13-export: stopped (%ld data sets in progress, %ld not started); in their folders, files of an earlier "
     u8"export were left as they were\n",
     u8"gk13-export: 中止しました（実行中だったデータ %ld 件、実行していないデータ %ld 件）。"
     u8"それぞれのフォルダの、以前に出力されたファイルは、そのまま残っています。\n"},
    {GK13_MSG_ALL_CHECK_STOPPED,
     u8"gk13-export: the check was stopped (%ld data sets in progress, %ld not started); nothing was written\n",
     u8"gk13-export: チェックを中止しました（チェック中だったデータ %ld 件、チェックしていないデータ %ld 件）。"
     u8"何も書き込んでいません。\n"},

    {GK13_MSG_EXPORT_USAGE,
     u8"Usage: gk13-export --out PATH [OPTIONS]             one data set\n"
     u8"       gk13-export --all --out-dir DIR [OPTIONS]    every data set\n"
     u8"       gk13-export --check [--all] [OPTIONS]        convert, write nothing\n"
     u8"\n"
     u8"Writes the asset data file PATH, the asset-type file syurui.SSC and the error\n"
     u8"log beside it for the selected data set of the ledger store; with --all, the\n"
     u8"same for every data set into DIR/<data id>/assets.csv.\n"
     u8"\n"
     u8"  --out PATH          the asset data file to write\n"
     u8"  --store PATH        the ledger store (default: PELK_LEDGER_STORE, else the\n"
     u8"                      per-user store)\n"
     u8"  --edition NAME      Alder, Birch or Cedar: the application type declared\n"
     u8"                      when connecting and the name of the error log (default:\n"
     u8"                      the edition of the program installed beside this tool,\n"
     u8"                      else Alder)\n"
     u8"  --user USER_ID      take this user's selected data set (default: the current user)\n"
     u8"  --data DATA_NO      export the data set of this number instead\n"
     u8"  --all               export every data set that is not past results (those\n"
     u8"                      are listed as skipped), then print one table\n"
     u8"  --out-dir DIR       with --all: the folder of the data sets' folders\n"
     u8"  --only ID,...       with --all: only these data sets\n"
     u8"  --jobs N            with --all: data sets exported at the same time\n"
     u8"                      (default: one per processor)\n"
     u8"  --check             run the conversion and print the log entries the export\n"
     u8"                      would write; no file is written (no --out or --out-dir)\n"
     u8"  --replace-other-company\n"
     u8"                      write into a folder that holds another company's export\n"
     u8"                      (its syurui.SSC and error log are replaced); refused\n"
     u8"                      without this option, as a folder holds one company's export\n"
     u8"  --no-progress       no progress bar, even on a terminal\n"
     u8"  --help              this text\n"
     u8"\n"
     u8"The files are put in place all together, flushed to the disk, and only when the\n"
     u8"whole export succeeded. A failed run leaves the files of an earlier export as\n"
     u8"they were, or, when even putting them back failed, says where each one is kept.\n"
     u8"A run killed on the way can leave the folder with new and earlier files side by\n"
     u8"side: the next export into the folder finishes or undoes that before anything\n"
     u8"else, and until then gk13-verify names the folder as such.\n"
     u8"An interrupt (Ctrl-C) stops the export: its temporary files and lock are\n"
     u8"removed and it says so; a second one ends the program at once.\n"
     u8"\n"
     u8"Messages are in Japanese on a Japanese desk, else in English; GK13_LANGUAGE=en\n"
     u8"or ja chooses one.\n"
     u8"\n"
     u8"Exit status:\n"
     u8"  0  written (or checked); the log was empty and has been deleted\n"
     u8"  1  written (or checked); the log has entries (the first 100 are shown, and\n"
     u8"     the log is kept); with --all: every data set was written, some with entries\n"
     u8"  2  failed: the store, the data set or a file could not be used, or another\n"
     u8"     export is writing into the same folder; the message names what failed\n"
     u8"     (a past-results data set is refused here too); with --all: a data set\n"
     u8"     failed (the others are still exported and reported), or there is none;\n"
     u8"     or the export was stopped (Ctrl-C, SIGTERM; with --all: the data sets in\n"
     u8"     progress, and none is started after it)\n"
     u8"  3  the command line was not understood\n",
     u8"使い方: gk13-export --out パス [オプション]             1つのデータ\n"
     u8"        gk13-export --all --out-dir フォルダ [オプション]  すべてのデータ\n"
     u8"        gk13-export --check [--all] [オプション]         変換だけして何も書き込まない\n"
     u8"\n"
     u8"台帳で選択されているデータの償却資産データをパスに出力し、同じフォルダに\n"
     u8"資産種類データ syurui.SSC とエラーログを出力します。--all を指定すると、\n"
     u8"すべてのデータについて同じように、フォルダ\\<データID>\\assets.csv に出力します。\n"
     u8"\n"
     u8"  --out パス           出力する償却資産データのファイル\n"
     u8"  --store パス         台帳ファイル（省略時は環境変数 PELK_LEDGER_STORE、\n"
     u8"                       それもなければユーザーごとの台帳）\n"
     u8"  --edition 名前       Alder、Birch または Cedar。連携時に宣言するアプリケーション\n"
     u8"                       の種類とエラーログの名前を決めます（省略時は、このツールと\n"
     u8"                       同じフォルダにインストールされたプログラムのエディション、\n"
     u8"                       それもなければ Alder）\n"
     u8"  --user ユーザーID    このユーザーが選択しているデータを出力します\n"
     u8"                       （省略時は現在のユーザー）\n"
     u8"  --data データ番号    選択されているデータの代わりに、この番号のデータを出力します\n"
     u8"  --all                過去実績データ以外のすべてのデータを出力し（過去実績データは\n"
     u8"                       対象外として表示します）、結果を1つの表で表示します\n"
     u8"  --out-dir フォルダ   --all と一緒に指定：データごとのフォルダを作るフォルダ\n"
     u8"  --only ID,...        --all と一緒に指定：出力するデータのIDだけを指定します\n"
     u8"  --jobs N             --all と一緒に指定：同時に出力するデータの数\n"
     u8"                       （省略時はプロセッサごとに1つ）\n"
     u8"  --check              変換だけを行い、出力すればエラーログに書き込まれる内容を\n"
     u8"                       表示します。ファイルは書き込みません（--out、--out-dir は不要）\n"
     u8"  --replace-other-company\n"
     u8"                       別の顧問先のデータがあるフォルダにも出力します\n"
     u8"                       （syurui.SSC とエラーログは置き換えられます）。1つのフォルダには\n"
     u8"                       1つの顧問先のデータを出力するため、このオプションがなければ出力しません\n"
     u8"  --no-progress        端末でも進行状況を表示しません\n"
     u8"  --help               この説明を表示します\n"
     u8"\n"
     u8"ファイルは、出力全体が成功したときにだけ、ディスクに書き込んでからまとめて置き換えます。\n"
     u8"失敗したときは以前に出力されたファイルがそのまま残り、元に戻すことまで失敗したときは、\n"
     u8"それぞれのファイルを残した名前を表示します。途中で強制終了されたときは、フォルダに\n"
     u8"新しいファイルと以前のファイルが混在することがあります。このフォルダへ次に出力すると、\n"
     u8"最初にそれを完了するか元に戻します。それまでは gk13-verify がそのことを示します。\n"
     u8"Ctrl-C を押すと出力を中止し、一時ファイルとロックファイルを削除して、そのことを\n"
     u8"表示します。もう一度押すと、すぐに終了します。\n"
     u8"\n"
     u8"メッセージは、日本語の環境では日本語で、それ以外では英語で表示します。\n"
     u8"環境変数 GK13_LANGUAGE を en または ja にすると、どちらかに決められます。\n"
     u8"\n"
     u8"終了コード:\n"
     u8"  0  出力（またはチェック）しました。エラーログは空だったため削除しました\n"
     u8"  1  出力（またはチェック）しました。エラーログに内容があります（最初の100件を\n"
     u8"     表示し、エラーログは残します）。--all では、すべてのデータを出力し、\n"
     u8"     一部のエラーログに内容があります\n"
     u8"  2  失敗しました。台帳、データまたはファイルを使えなかったか、同じフォルダへの\n"
     u8"     出力がほかで実行中です。メッセージに失敗の内容を示します（過去実績データも\n"
     u8"     ここで出力を断ります）。--all では、失敗したデータがあるか（ほかのデータは\n"
     u8"     出力して結果を示します）、データが1つもありません。または、出力を中止しました\n"
     u8"     （Ctrl-C、SIGTERM。--all では実行中のデータを中止し、それ以降は実行しません）\n"
     u8"  3  コマンドラインを解釈できませんでした\n"},
    {GK13_MSG_ALL_OPTIONS, u8"--all exports every data set: give --out-dir, not --out, --data or --user",
     u8"--all はすべてのデータを出力します。--out、--data、--user ではなく --out-dir を指定してください"},
    {GK13_MSG_WITH_ALL_ONLY, u8"--out-dir, --only and --jobs go with --all",
     u8"--out-dir、--only、--jobs は --all と一緒に指定してください"},
    {GK13_MSG_CHECK_WRITES_NOTHING, u8"--check writes no file: give no --out or --out-dir",
     u8"--check はファイルを書き込みません。--out、--out-dir は指定しないでください"},
    {GK13_MSG_OUT_REQUIRED, u8"--out PATH is required (see --help)",
     u8"--out パス を指定してください（--help を参照してください）"},
    {GK13_MSG_OUT_DIR_REQUIRED, u8"--all needs --out-dir DIR (see --help)",
     u8"--all には --out-dir フォルダ を指定してください（--help を参照してください）"},
    {GK13_MSG_UNKNOWN_ARGUMENT, u8"gk13-export: unknown argument \"%s\" (see --help)\n",
     u8"gk13-export: 引数「%s」を解釈できません（--help を参照してください）。\n"},
    {GK13_MSG_NEEDS_VALUE, u8"gk13-export: %s needs a value\n", u8"gk13-export: %s には値を指定してください。\n"},
    {GK13_MSG_BAD_JOBS, u8"gk13-export: %s needs a number from 1 to 256, not \"%s\"\n",
     u8"gk13-export: %s には 1 から 256 までの数を指定してください（「%s」は指定できません）。\n"},
    {GK13_MSG_BAD_DATA_NO, u8"gk13-export: %s needs a data-set number, not \"%s\"\n",
     u8"gk13-export: %s にはデータ番号を指定してください（「%s」は指定できません）。\n"},
    {GK13_MSG_UNKNOWN_EDITION, u8"gk13-export: unknown edition \"%s\" (Alder, Birch or Cedar)\n",
     u8"gk13-export: エディション「%s」はありません（Alder、Birch または Cedar）。\n"},

    {GK13_MSG_LEDGER_USAGE,
     u8"Usage: pelk-ledger [--store PATH] COMMAND [OPTIONS]\n"
     u8"\n"
     u8"The ledger store is PATH, else the file named by PELK_LEDGER_STORE, else\n"
     u8"the per-user default.\n"
     u8"\n"
     u8"Commands:\n"
     u8"  create                 create an empty store (refused when the file exists)\n"
     u8"  demo                   create the store when missing and add the demo companies\n"
     u8"                         DEMO01 (clean), DEMO02 (every log entry) and DEMO99\n"
     u8"                         (past results); user \"demo\" selects DEMO01\n"
     u8"  list                   list the data sets; * marks the current user's selection\n"
     u8"  user USER_ID           make USER_ID the current user\n"
     u8"  select [--user USER_ID] [--first N] DATA_NO\n"
     u8"                         set the user's selected data-set number (default: the\n"
     u8"                         current user; the first number defaults to 0)\n"
     u8"  dataset --id ID --no N --name NAME --start YYYYMMDD --end YYYYMMDD\n"
     u8"          [--kind K] [--client C]\n"
     u8"                         add a data set (kind 99: past results; client 0/1\n"
     u8"                         corporation, 3/4 individual)\n"
     u8"  import --data ID [--types FILE] [--assets FILE] [--subitems FILE]\n"
     u8"                         import UTF-8 CSV files with a header row into a data\n"
     u8"                         set; all or nothing (see tools/pelk-ledger/README.md)\n"
     u8"  generate --data ID --no N --count N [--seed S] [--datasets K]\n"
     u8"                         add a synthetic data set of N assets; with K, K such\n"
     u8"                         data sets ID001, ID002, ... numbered from N\n"
     u8"  folder TYPE PATH       set application folder 0 (exports) or 1 (settings)\n"
     u8"  help                   show this text\n"
     u8"\n"
     u8"Messages are in Japanese on a Japanese desk, else in English; GK13_LANGUAGE=en\n"
     u8"or ja chooses one.\n"
     u8"\n"
     u8"Exit status: 0 success, 1 refused or failed, 2 usage error.\n",
     u8"使い方: pelk-ledger [--store パス] コマンド [オプション]\n"
     u8"\n"
     u8"台帳ファイルはパス、それがなければ環境変数 PELK_LEDGER_STORE のファイル、\n"
     u8"それもなければユーザーごとの台帳です。\n"
     u8"\n"
     u8"コマンド:\n"
     u8"  create                 空の台帳を作成します（ファイルがあれば作成しません）\n"
     u8"  demo                   台帳がなければ作成し、デモ用の会社 DEMO01（正常）、\n"
     u8"                         DEMO02（すべての種類のエラーログ）、DEMO99（過去実績）を\n"
     u8"                         追加します。ユーザー \"demo\" が DEMO01 を選択します\n"
     u8"  list                   データの一覧を表示します。* は現在のユーザーが選択しているデータです\n"
     u8"  user ユーザーID        現在のユーザーを決めます\n"
     u8"  select [--user ユーザーID] [--first N] データ番号\n"
     u8"                         ユーザーが選択しているデータ番号を設定します（省略時は\n"
     u8"                         現在のユーザー。1つ目の番号の省略時は 0）\n"
     u8"  dataset --id ID --no N --name 会社名 --start YYYYMMDD --end YYYYMMDD\n"
     u8"          [--kind K] [--client C]\n"
     u8"                         データを追加します（kind 99 は過去実績。client は\n"
     u8"                         0/1 が法人、3/4 が個人）\n"
     u8"  import --data ID [--types ファイル] [--assets ファイル] [--subitems ファイル]\n"
     u8"                         見出し行のある UTF-8 の CSV ファイルをデータに取り込みます。\n"
     u8"                         すべて取り込むか、何も取り込みません（tools/pelk-ledger/README.md）\n"
     u8"  generate --data ID --no N --count N [--seed S] [--datasets K]\n"
     u8"                         N 件の資産の試験用データを追加します。K を指定すると、\n"
     u8"                         番号 N からの K 個のデータ ID001、ID002、... を追加します\n"
     u8"  folder 種類 パス       アプリケーションのフォルダ 0（出力）または 1（設定）を設定します\n"
     u8"  help                   この説明を表示します\n"
     u8"\n"
     u8"メッセージは、日本語の環境では日本語で、それ以外では英語で表示します。\n"
     u8"環境変数 GK13_LANGUAGE を en または ja にすると、どちらかに決められます。\n"
     u8"\n"
     u8"終了コード: 0 成功、1 拒否または失敗、2 コマンドラインの誤り\n"},
    {GK13_MSG_LEDGER_SEE_HELP, u8"(see pelk-ledger --help)\n", u8"（pelk-ledger --help を参照してください）\n"},
    {GK13_MSG_LEDGER_NO_ARGUMENTS, u8"%s takes no arguments", u8"%s には引数を指定しません"},
    {GK13_MSG_LEDGER_CREATED, u8"created %s\n", u8"%s を作成しました。\n"},
    {GK13_MSG_LEDGER_DEMO_CREATED, u8"created %s with the demo companies\n",
     u8"%s を作成し、デモ用の会社を追加しました。\n"},
    {GK13_MSG_LEDGER_DEMO_FILLED, u8"filled %s with the demo companies\n", u8"%s にデモ用の会社を追加しました。\n"},
    {GK13_MSG_LEDGER_DEMO_REFUSED, u8"demo data refused: ", u8"デモ用のデータを追加できません："},
    {GK13_MSG_LEDGER_USER_ARGS, u8"user takes one USER_ID", u8"user にはユーザーIDを1つ指定してください"},
    {GK13_MSG_LEDGER_SELECT_ARGS, u8"select takes one DATA_NO", u8"select にはデータ番号を1つ指定してください"},
    {GK13_MSG_LEDGER_FIRST_NUMBER, u8"--first needs a number", u8"--first には数を指定してください"},
    {GK13_MSG_LEDGER_NEGATIVE_NO, u8"select: DATA_NO %s is negative: a data-set number is 1 or more (0: none)",
     u8"select: データ番号 %s が負の数です。データ番号は 1 以上です（0 は選択なし）"},
    {GK13_MSG_LEDGER_NEGATIVE_FIRST, u8"select: --first %s is negative: it is 0 or more",
     u8"select: --first %s が負の数です。0 以上を指定してください"},
    {GK13_MSG_LEDGER_NO_CURRENT_USER, u8"no current user: give --user or run 'pelk-ledger user USER_ID' first",
     u8"現在のユーザーが決まっていません。--user を指定するか、先に「pelk-ledger user ユーザーID」を実行してください"},
    {GK13_MSG_LEDGER_DATASET_ARGS, u8"dataset takes options only", u8"dataset にはオプションだけを指定してください"},
    {GK13_MSG_LEDGER_DATASET_NEEDS, u8"dataset needs %s", u8"dataset には %s を指定してください"},
    {GK13_MSG_LEDGER_IMPORT_ARGS, u8"import needs --data ID and options only",
     u8"import には --data ID とオプションだけを指定してください"},
    {GK13_MSG_LEDGER_IMPORT_FILES, u8"import needs at least one of --types, --assets, --subitems",
     u8"import には --types、--assets、--subitems の少なくとも1つを指定してください"},
    {GK13_MSG_LEDGER_NOTHING_IMPORTED, u8" (nothing imported)", u8"（何も取り込んでいません）"},
    {GK13_MSG_LEDGER_GENERATE_ARGS, u8"generate needs --data ID --no N --count N [--seed S] [--datasets K]",
     u8"generate には --data ID --no N --count N [--seed S] [--datasets K] を指定してください"},
    {GK13_MSG_LEDGER_FOLDER_ARGS, u8"folder takes TYPE and PATH", u8"folder には種類とパスを指定してください"},
    {GK13_MSG_LEDGER_STORE_PATH, u8"--store needs a path", u8"--store にはパスを指定してください"},
    {GK13_MSG_LEDGER_NO_COMMAND, u8"no command given", u8"コマンドを指定してください"},
    {GK13_MSG_LEDGER_UNKNOWN_COMMAND, u8"unknown command %s", u8"コマンド %s はありません"},
    {GK13_MSG_LEDGER_UNKNOWN_OPTION, u8"unknown option %s", u8"オプション %s はありません"},
    {GK13_MSG_LEDGER_NEEDS_VALUE, u8"%s needs a value", u8"%s には値を指定してください"},

    {GK13_MSG_VERIFY_USAGE,
     u8"Usage: gk13-verify FILE [--store PATH] [--data DATA_NO] [--edition NAME]\n"
     u8"       gk13-verify FILE --mend OUT [--store PATH --data DATA_NO]\n"
     u8"\n"
     u8"Checks that FILE, an asset data file or syurui.SSC (told by its content, else\n"
     u8"by its name), is still as the export writes it: its header lines, column count,\n"
     u8"widths, numbers, dates, method and asset-kind texts, asset codes (half-width,\n"
     u8"leading zeros, each once), Shift-JIS text, CR LF line ends and no quotes. Each\n"
     u8"problem is one line, FILE:LINE:COLUMN (TITLE): what, then a summary.\n"
     u8"\n"
     u8"  --store PATH        also compare an asset data file with the ledger store\n"
     u8"                      (default: PELK_LEDGER_STORE, else the per-user store):\n"
     u8"                      each asset present once with its code, acquisition cost\n"
     u8"                      and closing book value, and the control totals of both\n"
     u8"  --data DATA_NO      the data set to compare with (default: the current user's\n"
     u8"                      selection); implies the comparison\n"
     u8"  --edition NAME      Alder, Birch or Cedar: how to connect (default: the\n"
     u8"                      edition installed beside the tool, else Alder)\n"
     u8"  --mend OUT          write OUT, a copy of FILE in the exact layout after a\n"
     u8"                      spreadsheet has saved it: header lines, column-name\n"
     u8"                      line, CR LF, no quotes, Shift-JIS, numbers and dates in\n"
     u8"                      the layout's form, values otherwise as they are. Asset\n"
     u8"                      codes that lost their zeros are restored only from the\n"
     u8"                      ledger (--store, --data). What cannot be restored is\n"
     u8"                      listed and nothing is written; OUT is written whole or\n"
     u8"                      not at all, and never over FILE itself (name another\n"
     u8"                      file, check it, then replace FILE with it), the ledger\n"
     u8"                      store or a file it keeps beside it (the store of\n"
     u8"                      --store, else the default one), a folder, a device, a\n"
     u8"                      link or a name the export keeps for its own files\n"
     u8"  --help              this text\n"
     u8"\n"
     u8"Messages are in Japanese on a Japanese desk, else in English; GK13_LANGUAGE=en\n"
     u8"or ja chooses one.\n"
     u8"\n"
     u8"Exit status:\n"
     u8"  0  sound: no problem found\n"
     u8"  1  problems were found (and listed); with --mend: FILE could not be\n"
     u8"     mended (what could not is listed) and nothing was written\n"
     u8"  2  the file, or the ledger, could not be read (with --mend: or OUT\n"
     u8"     could not be written, or the mend was stopped by an interrupt such as\n"
     u8"     Ctrl-C; nothing was written)\n"
     u8"  3  the command line was not understood\n",
     u8"使い方: gk13-verify ファイル [--store パス] [--data データ番号] [--edition 名前]\n"
     u8"        gk13-verify ファイル --mend 出力先 [--store パス --data データ番号]\n"
     u8"\n"
     u8"ファイル（償却資産データまたは syurui.SSC。内容で、わからなければ名前で判断します）が、\n"
     u8"出力したときのままかどうかを調べます：見出しの行、列の数、幅、数値、日付、償却方法と\n"
     u8"資産区分の文字、資産コード（半角、先頭の0、重複のないこと）、シフトJISの文字、\n"
     u8"改行 CR LF、引用符のないこと。問題は1つにつき1行で、ファイル:行:列（見出し）：内容\n"
     u8"の形で示し、最後にまとめを表示します。\n"
     u8"\n"
     u8"  --store パス         償却資産データを台帳とも照合します（省略時は環境変数\n"
     u8"                       PELK_LEDGER_STORE、それもなければユーザーごとの台帳）：\n"
     u8"                       資産がそれぞれ1回ずつあること、資産コード、取得価額、\n"
     u8"                       期末帳簿価額、両方の検算用の合計\n"
     u8"  --data データ番号    照合するデータ（省略時は現在のユーザーが選択しているデータ）。\n"
     u8"                       指定すると台帳と照合します\n"
     u8"  --edition 名前       Alder、Birch または Cedar：連携のしかた（省略時は、このツールと\n"
     u8"                       同じフォルダにインストールされたエディション、それもなければ Alder）\n"
     u8"  --mend 出力先        表計算ソフトで保存したファイルを、出力したときの形に直して\n"
     u8"                       出力先に書き込みます：見出しの行、列名の行、改行 CR LF、\n"
     u8"                       引用符なし、シフトJIS、数値と日付の形。値はそのままです。\n"
     u8"                       先頭の0が消えた資産コードは、台帳（--store、--data）からだけ\n"
     u8"                       元に戻します。元に戻せない行があれば一覧にして、何も書き込み\n"
     u8"                       ません。出力先はすべて書き込むか何も書き込まないかのどちらかで、\n"
     u8"                       元のファイルには書き込みません（別のファイルに書き込んで確認し、\n"
     u8"                       それから元のファイルと置き換えてください）。台帳ファイルと台帳が\n"
     u8"                       そばに置くファイル（--store の台帳、省略時は既定の台帳）、\n"
     u8"                       フォルダ、デバイス、リンク、出力が自分のファイルに使う名前にも\n"
     u8"                       書き込みません\n"
     u8"  --help               この説明を表示します\n"
     u8"\n"
     u8"メッセージは、日本語の環境では日本語で、それ以外では英語で表示します。\n"
     u8"環境変数 GK13_LANGUAGE を en または ja にすると、どちらかに決められます。\n"
     u8"\n"
     u8"終了コード:\n"
     u8"  0  問題はありません\n"
     u8"  1  問題が見つかりました（一覧にしています）。--mend では、修復できない行があり\n"
     u8"     （一覧にしています）、何も書き込んでいません\n"
     u8"  2  ファイルまたは台帳を読み込めませんでした（--mend では、出力先を書き込めなかった\n"
     u8"     場合と、Ctrl-C などで修復を中止した場合も。何も書き込んでいません）\n"
     u8"  3  コマンドラインを解釈できませんでした\n"},
    {GK13_MSG_VERIFY_UNKNOWN_ARGUMENT, u8"gk13-verify: unknown argument \"%s\" (see --help)\n",
     u8"gk13-verify: 引数「%s」を解釈できません（--help を参照してください）。\n"},
    {GK13_MSG_VERIFY_NEEDS_VALUE, u8"gk13-verify: %s needs a value\n", u8"gk13-verify: %s には値を指定してください。\n"},
    {GK13_MSG_VERIFY_BAD_DATA_NO, u8"gk13-verify: --data needs a data-set number, not \"%s\"\n",
     u8"gk13-verify: --data にはデータ番号を指定してください（「%s」は指定できません）。\n"},
    {GK13_MSG_VERIFY_UNKNOWN_EDITION, u8"gk13-verify: unknown edition \"%s\" (Alder, Birch or Cedar)\n",
     u8"gk13-verify: エディション「%s」はありません（Alder、Birch または Cedar）。\n"},
    {GK13_MSG_VERIFY_NO_FILE, u8"gk13-verify: name the file to check (see --help)\n",
     u8"gk13-verify: 調べるファイルを指定してください（--help を参照してください）。\n"},
    {GK13_MSG_VERIFY_ASSET_FILE, u8"asset data file", u8"償却資産データ"},
    {GK13_MSG_VERIFY_TYPES_FILE, u8"asset-type file", u8"資産種類データ"},
    {GK13_MSG_VERIFY_ROWS_READ, u8"%s: %s, %ld rows read\n", u8"%s：%s、%ld 行を読み込みました\n"},
    {GK13_MSG_VERIFY_MENDED, u8"mended: %s\n", u8"修復した箇所：%s\n"},
    {GK13_MSG_VERIFY_MENDED_NOTHING, u8"nothing", u8"なし"},
    {GK13_MSG_VERIFY_WRITTEN, u8"written: %s\n", u8"書き込んだファイル：%s\n"},
    {GK13_MSG_VERIFY_NOT_MENDED_ONE,
     u8"%s: %s, %ld rows read: not mended, nothing written (%ld line cannot be restored)\n",
     u8"%s：%s、%ld 行を読み込みました。修復していません。何も書き込んでいません（元に戻せない行が %ld 行あります）\n"},
    {GK13_MSG_VERIFY_NOT_MENDED,
     u8"%s: %s, %ld rows read: not mended, nothing written (%ld lines cannot be restored)\n",
     u8"%s：%s、%ld 行を読み込みました。修復していません。何も書き込んでいません（元に戻せない行が %ld 行あります）\n"},
    {GK13_MSG_VERIFY_UNREAD_NOTHING_WRITTEN, u8"gk13-verify: %s: could not be read completely; nothing written\n",
     u8"gk13-verify: %s：最後まで読み込めませんでした。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_NO_FOLDER, u8"gk13-verify: %s: no file can be created in its folder; nothing written\n",
     u8"gk13-verify: %s：フォルダにファイルを作成できません。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_NO_COPY, u8"gk13-verify: %s: no file can be written in its folder; nothing written\n",
     u8"gk13-verify: %s：フォルダにファイルを書き込めません。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_LOCKED, u8"gk13-verify: %s: %s; nothing written\n",
     u8"gk13-verify: %s：%s。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_NOT_WRITTEN, u8"gk13-verify: %s: could not be written; nothing written\n",
     u8"gk13-verify: %s：書き込めませんでした。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_MEND_ITSELF,
     u8"gk13-verify: --mend %s names the file itself: write the copy to another file, check it, then replace the "
     u8"file with it\n",
     u8"gk13-verify: --mend %s は調べるファイルそのものです。別のファイルに書き込んで確認し、それから元のファイルと置き換えてください。\n"},
    {GK13_MSG_VERIFY_MEND_NOT_FILE, u8"gk13-verify: %s: is a folder, a device or a link, not a file; nothing written\n",
     u8"gk13-verify: %s：フォルダ、デバイスまたはリンクで、ファイルではありません。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_MEND_STORE,
     u8"gk13-verify: --mend %s is the ledger store %s itself; nothing written\n",
     u8"gk13-verify: --mend %s は台帳ファイル %s そのものです。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_MEND_COMPANION,
     u8"gk13-verify: --mend %s is a file the ledger store keeps beside it (%s); nothing written\n",
     u8"gk13-verify: --mend %s は台帳ファイルとともに台帳が使うファイルです（%s）。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_MEND_STAGING,
     u8"gk13-verify: --mend %s has a name the export keeps for its lock or temporary files; nothing written\n",
     u8"gk13-verify: --mend %s は出力中のロックファイルまたは一時ファイル用の名前です。何も書き込んでいません。\n"},
    {GK13_MSG_VERIFY_NO_SUCH_FILE, u8"gk13-verify: %s: no such file\n", u8"gk13-verify: %s：ファイルがありません。\n"},
    {GK13_MSG_VERIFY_NOT_A_FILE, u8"gk13-verify: %s: is a folder or a device, not a file\n",
     u8"gk13-verify: %s：フォルダまたはデバイスで、ファイルではありません。\n"},
    {GK13_MSG_VERIFY_CANNOT_OPEN, u8"gk13-verify: %s: cannot be opened\n", u8"gk13-verify: %s：開けません。\n"},
    {GK13_MSG_VERIFY_TYPES_WITH_LEDGER,
     u8"gk13-verify: %s is an asset-type file; the ledger is compared with an asset data file\n",
     u8"gk13-verify: %s は資産種類データです。台帳と照合するのは償却資産データです。\n"},
    {GK13_MSG_VERIFY_UNREAD, u8"gk13-verify: %s: could not be read completely\n",
     u8"gk13-verify: %s：最後まで読み込めませんでした。\n"},
    {GK13_MSG_VERIFY_FINDING_FILE, u8"%s: %s\n", u8"%s：%s\n"},
    {GK13_MSG_VERIFY_FINDING_LINE, u8"%s:%ld: %s\n", u8"%s:%ld：%s\n"},
    {GK13_MSG_VERIFY_FINDING_FIELD, u8"%s:%ld:%d (%s): %s\n", u8"%s:%ld:%d（%s）：%s\n"},
    {GK13_MSG_VERIFY_NO_PROBLEMS, u8"problems: none\n", u8"問題：なし\n"},
    {GK13_MSG_VERIFY_PROBLEMS, u8"problems: %ld | %s\n", u8"問題：%ld 件　｜%s\n"},
    {GK13_MSG_VERIFY_KIND_FIRST, u8"%s %ld", u8"%s %ld 件"},
    {GK13_MSG_VERIFY_KIND_NEXT, u8", %s %ld", u8"、%s %ld 件"},
    {GK13_MSG_VERIFY_CAPPED, u8"(only the first %d problems of each kind are listed)\n",
     u8"（問題は種類ごとに最初の %d 件だけを表示しています）\n"},
    {GK13_MSG_VERIFY_LEDGER_HEAD, u8"ledger: data set %s, as the export would write it now\n",
     u8"台帳：データ %s（いま出力した場合の内容）\n"},
    {GK13_MSG_VERIFY_DATA_SET, u8"%s (no. %ld)", u8"%s（データ番号 %ld）"},
    {GK13_MSG_VERIFY_TOTALS_HEAD, u8"control totals", u8"検算用の合計"},
    {GK13_MSG_VERIFY_TOTALS_FILE, u8"file", u8"ファイル"},
    {GK13_MSG_VERIFY_TOTALS_LEDGER, u8"ledger", u8"台帳"},
    {GK13_MSG_VERIFY_TOTALS_ROWS, u8"  rows", u8"  行数"},
    {GK13_MSG_VERIFY_TOTALS_COST, u8"  acquisition cost", u8"  取得価額"},
    {GK13_MSG_VERIFY_TOTALS_CLOSING, u8"  closing book value", u8"  期末帳簿価額"},
    {GK13_MSG_VERIFY_MEND_STOPPED,
     u8"gk13-verify: %s: the mend was stopped: its temporary file was removed and nothing was written\n",
     u8"gk13-verify: %s：修復を中止しました。一時ファイルは削除し、何も書き込んでいません。\n"},
    // A kind of a spreadsheet's damage in one line: its name, its count and the first of them.
    {GK13_MSG_VERIFY_DAMAGE_KIND, u8"%s, %ld in all; the first: %s", u8"%s 全 %ld 件。最初の1件：%s"},
    {GK13_MSG_VERIFY_DAMAGE_NOTE,
     u8"(what a spreadsheet changed: --mend puts back what it can tell for certain and names the rest)\n",
     u8"（表計算ソフトが変えた箇所：--mend で、確実に分かるものは元に戻し、分からないものは示します）\n"},

    {GK13_MSG_VERIFY_P_FILE, u8"file", u8"ファイル"},
    {GK13_MSG_VERIFY_P_BINARY, u8"binary", u8"バイナリ"},
    {GK13_MSG_VERIFY_P_BOM, u8"byte-order mark", u8"バイト順マーク"},
    {GK13_MSG_VERIFY_P_ENCODING, u8"encoding", u8"文字コード"},
    {GK13_MSG_VERIFY_P_LINE_END, u8"line ends", u8"改行"},
    {GK13_MSG_VERIFY_P_LONG_LINE, u8"long line", u8"長すぎる行"},
    {GK13_MSG_VERIFY_P_SAVED, u8"spreadsheet save", u8"表計算ソフトでの保存"},
    {GK13_MSG_VERIFY_P_HEADER, u8"header", u8"見出し"},
    {GK13_MSG_VERIFY_P_COLUMNS, u8"column count", u8"列の数"},
    {GK13_MSG_VERIFY_P_QUOTES, u8"quotes", u8"引用符"},
    {GK13_MSG_VERIFY_P_WIDTH, u8"width", u8"幅"},
    {GK13_MSG_VERIFY_P_NUMBER, u8"number", u8"数値"},
    {GK13_MSG_VERIFY_P_DATE, u8"date", u8"日付"},
    {GK13_MSG_VERIFY_P_METHOD, u8"method", u8"償却方法"},
    {GK13_MSG_VERIFY_P_ASSET_KIND, u8"asset kind", u8"資産区分"},
    {GK13_MSG_VERIFY_P_CODE, u8"asset code", u8"資産コード"},
    {GK13_MSG_VERIFY_P_LEDGER_AMOUNT, u8"ledger amount", u8"台帳との金額"},
    {GK13_MSG_VERIFY_P_LEDGER_EXTRA, u8"not in the ledger", u8"台帳にない資産"},
    {GK13_MSG_VERIFY_P_LEDGER_MISSING, u8"not in the file", u8"ファイルにない資産"},
    {GK13_MSG_VERIFY_P_LEDGER_LUMP_SUM, u8"lump-sum total", u8"一括償却資産の合計"},
    {GK13_MSG_VERIFY_P_FOLDER, u8"folder", u8"フォルダー"},
    {GK13_MSG_VERIFY_P_LEDGER_VALUE, u8"ledger value", u8"台帳との値"},
    {GK13_MSG_VERIFY_P_LEDGER_COMPANY, u8"other company", u8"別の顧問先"},
    {GK13_MSG_VERIFY_P_EVALUATED, u8"evaluated cell", u8"計算された値"},

    {GK13_MSG_VERIFY_M_PADDED, u8"header lines padded", u8"カンマの付いた見出しの行"},
    {GK13_MSG_VERIFY_M_COLUMN_NAMES, u8"column-name line", u8"列名の行"},
    {GK13_MSG_VERIFY_M_QUOTES, u8"lines with quotes", u8"引用符のある行"},
    {GK13_MSG_VERIFY_M_LINE_ENDS, u8"line ends", u8"改行"},
    {GK13_MSG_VERIFY_M_UTF8, u8"lines in UTF-8", u8"UTF-8 の行"},
    {GK13_MSG_VERIFY_M_CUT_SHORT, u8"rows cut short", u8"列の欠けた行"},
    {GK13_MSG_VERIFY_M_NUMBERS, u8"numbers", u8"数値"},
    {GK13_MSG_VERIFY_M_TYPE_CODES, u8"asset-type codes", u8"資産種類コード"},
    {GK13_MSG_VERIFY_M_DATES, u8"dates", u8"日付"},
    {GK13_MSG_VERIFY_M_CODES, u8"asset codes from the ledger", u8"台帳から戻した資産コード"},
    {GK13_MSG_VERIFY_M_EVALUATED, u8"texts from the ledger", u8"台帳から戻した文字"},
    {GK13_MSG_VERIFY_M_LATIN1, u8"lines read as Latin-1", u8"Latin-1 として読まれた行"},
    {GK13_MSG_VERIFY_M_EXTRA_FIELD, u8"rows with an empty field too many", u8"空の項目が1つ多い行"},
};
// clang-format on

namespace gk13_messages {

// Every row at its own index, with both texts and the same conversions.
constexpr bool TableIsSound()
{
    // Each index from 0 to GK13_MSG_COUNT - 1 is checked, so a lookup by message id can index the
    // array directly. If the table lists fewer rows than GK13_MSG_COUNT, the remaining elements
    // are zero-initialized, with null texts and nMessage 0, and fail here. A row inserted or
    // dropped in the middle shifts every later row off its index.
    for (int m = 0; m < GK13_MSG_COUNT; ++m) {
        const StGK13MESSAGE& row = GK13_MESSAGES[m];
        // Both texts must exist and be non-empty, and SameConversions must accept the pair, so
        // either language can be formatted with the same arguments. For example,
        // GK13_MSG_IN_PARENS holds " (%s)" and "（%s）", one %s in each.
        if (row.nMessage != m || row.pszEnglish == nullptr || row.pszJapanese == nullptr || row.pszEnglish[0] == '\0' ||
            row.pszJapanese[0] == '\0' || !SameConversions(row.pszEnglish, row.pszJapanese))
            return false;
    }
    // Reached only when every row has passed.
    return true;
}
// The check runs at compile time. A row that is missing, misplaced or mismatched in its
// conversions therefore stops the build instead of printing a wrong message at run time.
static_assert(TableIsSound(), "a message lacks a text, sits at another index or differs in its conversions");

}  // namespace gk13_messages
