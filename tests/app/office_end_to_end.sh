#!/bin/bash
# End to end: the office window of a built program under Wine (/office),
# driven by key strokes on the X display and read from outside by
# office_probe (its summary line and its list).
# - An empty store: a message instead of a window.
# - A small store of every kind of company (DEMO01 clean, DEMO02 with log
#   entries, DEMO99 past results, BAD whose ledger is damaged, CON whose ID
#   cannot be a folder): the rows and their check boxes as listed, choosing
#   with the keys, a check that writes nothing, an export whose tree is byte
#   for byte the one of gk13-export --all, the log shown in WordPad, the root
#   remembered.
# - The small store held by another program: the window answers and says so,
#   中止 ends the wait, and a check after that stop runs; once the store is
#   free the run goes on with the range of a run that never waited.
# - A root that cannot be made leaves the check's rows and log as they were;
#   the log opens in WordPad though a C:\Program.exe is there.
# - A company renamed in the ledger is asked about, then exported into its folder.
# - A larger store: an export stopped once the first companies are done and
#   then run again whole, and one closed during the run: every company's
#   folder is whole (the bytes of gk13-export --all) or absent.
# - After one amount of DEMO01's file is changed, the window opened again
#   proposes the remembered root, and 照合 finds that amount at its line and
#   column; the findings saved as text say so.
#   office_end_to_end.sh WINE_RUN... -- PROGRAM.exe PELK_LEDGER.exe GK13_EXPORT.exe OFFICE_PROBE.exe WORK_DIR
set -u
. "$(dirname "$0")/../../scripts/drive-dialog.sh"
cmd=()
while [ "$1" != -- ]; do cmd+=("$1"); shift; done
shift
program=$1 ledger=$2 export_tool=$3 probe=$4 work=$5
DISPLAY=$("${cmd[@]}" --display) || { echo "no X display"; exit 1; }
export DISPLAY
OFFICE_NAME='^減価償却 - 一括出力$'
runner=
locker=
fail() {
  echo "FAIL: $*"
  [ -n "$runner" ] && kill "$runner" 2>/dev/null
  [ -n "$locker" ] && kill "$locker" 2>/dev/null
  exit 1
}
# The prefix of the Wine runner, for its drive C:.
prefix=
for ((i = 0; i + 1 < ${#cmd[@]}; i++)); do [ "${cmd[i]}" = --prefix ] && prefix=${cmd[i + 1]}; done
drive_c=${prefix:-build/wineprefix}/drive_c

windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
quiet() { "${cmd[@]}" "$@" </dev/null >/dev/null 2>&1; }
probe() { "${cmd[@]}" "$probe" "$1" </dev/null 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r'; }
use_store() {
  store=$1
  export PELK_LEDGER_STORE=$(windows_path "$store")
}
start_office() {
  "${cmd[@]}" "$program" /office </dev/null >/dev/null 2>&1 &
  runner=$!
  office=$(gk_window "$OFFICE_NAME")
  [ -n "$office" ] || fail "the office window did not appear"
  sleep 0.3
}
keys() { xdotool windowfocus --sync "$office"; xdotool key "$@"; }
# After another program's window, Wine gives the keys back to the window
# only when it is clicked: on its caption, as a user would.
regain() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$office")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click 1
  sleep 0.3
}
set_root() {
  keys alt+o ctrl+a
  xdotool type --delay 5 "$(windows_path "$1")"
}
# The summary line once it begins with $1 (at most 60 s).
wait_summary() {
  local line
  for _ in $(seq 300); do
    line=$(probe summary)
    case "$line" in "$1"*) echo "$line"; return 0 ;; esac
    sleep 0.2
  done
  return 1
}
# 中止 until the window says it stops or has ended with a summary beginning
# with $1: a key pressed while Wine hands the focus around can be lost, so it
# is pressed again (the button is disabled after the first).
press_stop() {
  for _ in $(seq 10); do
    keys alt+s
    sleep 0.3
    case "$(probe summary)" in 中止しています* | "$1"*) return 0 ;; esac
  done
}
expect_rows() {
  local rows
  rows=$(probe rows)
  [ "$rows" = "$1" ] || fail "$2: the list shows
$rows
not
$1"
}
close_office() {
  keys Escape
  gk_wait_end "$runner" || fail "the program did not end after Esc"
  runner=
}
# Waits until the first company of the run is done (at most about 20 s).
wait_first_done() {
  for _ in $(seq 100); do probe rows | grep -q "	正常$" && return; sleep 0.1; done
}
# Every folder under $1 is the one of the same name under $2, or absent.
whole_or_absent() {
  local folder id whole=0
  for folder in "$1"/*; do
    [ -e "$folder" ] || continue
    id=$(basename "$folder")
    diff -r "$folder" "$2/$id" >/dev/null || fail "$3: the folder $id is not whole: $(diff -rq "$folder" "$2/$id" | head -3)"
    whole=$((whole + 1))
  done
  echo "$3: $whole whole folders, $(($(ls "$2" | wc -l) - whole)) untouched"
}

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"

# A store without data sets is said so; no empty window opens.
use_store "$work/empty.db"
quiet "$ledger" create || fail "no empty store"
"${cmd[@]}" "$program" /office </dev/null >/dev/null 2>&1 &
runner=$!
box=$(gk_window "$GK_MESSAGE_NAME")
[ -n "$box" ] || fail "no message for a store without data sets"
xdotool search --onlyvisible --name "$OFFICE_NAME" >/dev/null && fail "the window opened on an empty store"
gk_answer_message
gk_wait_end "$runner" || fail "the program did not end after the message"
runner=

# The small store.
use_store "$work/small.db"
quiet "$ledger" demo || fail "no demo store"
quiet "$ledger" generate --data BAD --no 6 --count 20 || fail "no data set BAD"
quiet "$ledger" generate --data CON --no 5 --count 5 || fail "no data set CON"
sqlite3 "$store" "UPDATE assets SET acquisition_cost = 'abc' WHERE data_id = 'BAD' AND asset_no = 2" \
  || fail "cannot damage BAD"

start_office
/usr/bin/import -window root -crop 1280x1024+0+0 +repage "$work/listed.png" 2>/dev/null
# The whole window fits a screen of 1024 x 768 at 96 DPI.
eval "$(xdotool getwindowgeometry --shell "$office")"
[ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] || fail "the window is ${WIDTH}x${HEIGHT}, larger than 1024x768"
listed="2 DEMO01	待機中
2 DEMO02	待機中
0 DEMO99	スキップ (過年度実績)
2 BAD	待機中
0 CON	失敗: データIDがWindowsのデバイス名のため、フォルダ名にできません"
expect_rows "$listed" "as listed"
# None, then the space bar on the first row and on the past results (which has no box).
keys alt+n alt+i Home space Down Down space
expect_rows "2 DEMO01	待機中
1 DEMO02	
0 DEMO99	スキップ (過年度実績)
1 BAD	
0 CON	失敗: データIDがWindowsのデバイス名のため、フォルダ名にできません" "after none and a space"
keys alt+a
expect_rows "$listed" "after all"

# Another program holds the store (an exclusive lock for $1 seconds), as a
# second user's accounting program does while it saves.
hold_store() {
  { echo "BEGIN EXCLUSIVE;"; sleep "$1"; echo "ROLLBACK;"; } | sqlite3 "$store" &
  locker=$!
  sleep 0.3
}
free_store() { kill "$locker" 2>/dev/null; wait "$locker" 2>/dev/null; locker=; }
# While the run waits for the store, the window answers at once and says why.
expect_busy_answered() {
  wait_summary "台帳を他のプログラムが使用中" >/dev/null || fail "$1: the window does not say the store is busy: $(probe summary)"
  for _ in 1 2 3; do
    probe answers 500 >/dev/null || fail "$1: the window does not answer while the store is busy"
    sleep 0.5
  done
}

hold_store 60
keys alt+c
expect_busy_answered "stopped check"
started=$SECONDS
press_stop 点検結果
summary=$(wait_summary "点検結果") || fail "the busy check did not stop: $(probe summary)"
echo "busy, stopped: $summary"
[ $((SECONDS - started)) -le 4 ] || fail "中止 took $((SECONDS - started)) s while the store was busy"
case "$summary" in *中止\ 3\ 件*) ;; *) fail "the busy check did not end as stopped: $summary" ;; esac
free_store

# After a stop the next check runs every company.
keys alt+c
summary=$(wait_summary "点検結果") || fail "the check did not end: $(probe summary)"
echo "$summary"
[ "${summary%%　*}" = "点検結果: 正常 1 件、ログあり 1 件、失敗 2 件、スキップ 1 件" ] || fail "check after a stop: $summary"
[ ! -e "$work/out" ] || fail "the check wrote $(ls "$work/out")"
range=$(probe range)
[ "$range" = "$(sqlite3 "$store" "SELECT count(*) FROM assets WHERE data_id IN ('DEMO01','DEMO02','BAD')")" ] \
  || fail "the progress range is $range, not the chosen companies' assets"
checked=$(probe rows)

# A store busy for a while: the run waits, then goes on with the same range.
hold_store 4
keys alt+c
expect_busy_answered "waiting check"
summary=$(wait_summary "点検結果") || fail "the check did not end after the store was free: $(probe summary)"
free_store
echo "busy, then free: $summary"
[ "${summary%%　*}" = "点検結果: 正常 1 件、ログあり 1 件、失敗 2 件、スキップ 1 件" ] || fail "check after a wait: $summary"
[ "$(probe range)" = "$range" ] || fail "the range after a wait is $(probe range), not $range"
expect_rows "$checked" "after the wait"

# A root that cannot be made (a file of that name): refused, and the check's
# rows and its log stay.
: >"$work/a-file"
set_root "$work/a-file"
keys alt+e
gk_answer_message || fail "no message for a root that cannot be made"
expect_rows "$checked" "after a refused root"
keys alt+i Home Down alt+l
viewer=$(gk_window "gk13-check-")
[ -n "$viewer" ] || fail "the check's log of DEMO02 did not open after a refused root"
xdotool windowfocus --sync "$viewer"
xdotool key alt+F4
sleep 0.5
regain

set_root "$work/out"
keys alt+e
summary=$(wait_summary "出力結果") || fail "the export did not end: $(probe summary)"
echo "$summary"
/usr/bin/import -window root -crop 1280x1024+0+0 +repage "$work/exported.png" 2>/dev/null
rows=$(probe rows)
echo "$rows"
grep -q "^2 DEMO02	エラー [0-9]* 件、警告 [0-9]* 件$" <<<"$rows" || fail "DEMO02 does not show its entries"
grep -q "^2 BAD	失敗: 台帳を読み込めません" <<<"$rows" || fail "BAD does not show why it failed"

# The log of the chosen row in the single export's viewer, though a program
# at C:\Program.exe would run for an unquoted path of WordPad.
cp "$probe" "$drive_c/Program.exe" || fail "cannot place C:\\Program.exe"
keys alt+i Home Down alt+l
viewer=$(gk_window "PelkAlderGk13SysErr")
rm -f "$drive_c/Program.exe"
[ -n "$viewer" ] || fail "WordPad did not show DEMO02's log"
xdotool windowfocus --sync "$viewer"
xdotool key alt+F4
sleep 0.5
regain
close_office
grep -qxF "demo/office:$(windows_path "$work/out")" "$work/Settings/PelkAlder17ToGk13.env" \
  || fail "the root was not remembered: $(cat "$work/Settings/PelkAlder17ToGk13.env")"

quiet "$export_tool" --all --out-dir "$(windows_path "$work/all")"
[ -d "$work/all/DEMO01" ] || fail "no reference from gk13-export --all"
diff -r "$work/out" "$work/all" || fail "the window's tree differs from gk13-export --all"
echo "the tree is the one of gk13-export --all: $(find "$work/out" -type f | wc -l) files"

# The reconcile of a changed amount, in the window opened again on the remembered root.
sed -i '8s/,48000000,/,48000001,/' "$work/out/DEMO01/assets.csv"
grep -q ',48000001,' "$work/out/DEMO01/assets.csv" || fail "the amount to change is not in DEMO01's file"
start_office
keys alt+i Home alt+r
findings=$(gk_window '^減価償却 - 照合結果$')
[ -n "$findings" ] || fail "no findings after 照合"
sleep 0.3
heading=$(probe findings)
echo "$heading"
[ "$(tail -1 <<<"$heading")" = "1 件の問題があります。" ] || fail "the findings are not the one changed amount"
xdotool windowfocus --sync "$findings"
xdotool key alt+s
save=$(gk_window '^照合結果の保存$')
[ -n "$save" ] || fail "no file dialog to save the findings"
sleep 0.3
xdotool windowfocus --sync "$save"
xdotool key ctrl+a
xdotool type --delay 5 "$(windows_path "$work/findings.txt")"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/findings.txt" ] && break; sleep 0.1; done
saved=$(iconv -f CP932 -t UTF-8 "$work/findings.txt" | tr -d '\r')
echo "$saved"
# The changed amount first, at its line and column, in the verifier's words,
# then the control totals side by side.
first=$(head -1 <<<"$saved")
[[ "$first" == "$(windows_path "$work/out/DEMO01/assets.csv"):8:22 (取得価額): 行 000101：ファイルでは 48,000,001円、台帳では 48,000,000円 です" ]] \
  || fail "the saved findings do not start with the changed amount: $first"
[ "$(wc -l <<<"$saved")" = 4 ] && grep -qF "(検算用の合計): 取得価額：ファイル 109,490,001円、台帳 109,490,000円" <<<"$saved" \
  || fail "the saved findings are not the changed amount and the totals"
sleep 0.3
xdotool windowfocus --sync "$findings"
xdotool key Escape
for _ in $(seq 30); do xdotool search --onlyvisible --name '^減価償却 - 照合結果$' >/dev/null || break; sleep 0.1; done
close_office

# DEMO02 renamed in the ledger: its row names both names while the window
# asks, then it is exported into its own folder under the new name.
sqlite3 "$store" "UPDATE data_sets SET company_name = company_name || ' 新' WHERE data_id = 'DEMO02'" \
  || fail "cannot rename DEMO02"
start_office
keys alt+a alt+e
gk_window "$GK_MESSAGE_NAME" >/dev/null || fail "no question for the renamed DEMO02"
rows=$(probe rows)
grep -qF "2 DEMO02	失敗: 顧問先名が変わっています（フォルダの出力「有限会社エラー検証」、台帳「有限会社エラー検証 新」）" <<<"$rows" \
  || fail "the renamed DEMO02 is not told by both names: $rows"
gk_answer_message || fail "no question for the renamed DEMO02"
for _ in $(seq 100); do
  probe rows | grep -q "^2 DEMO02	エラー" && break
  sleep 0.2
done
rows=$(probe rows)
grep -q "^2 DEMO02	エラー [0-9]* 件、警告 [0-9]* 件$" <<<"$rows" || fail "the renamed DEMO02 was not exported: $rows"
iconv -f CP932 -t UTF-8 "$work/out/DEMO02/assets.csv" | tr -d '\r' | grep -qx "顧問先名称=有限会社エラー検証 新" \
  || fail "DEMO02's file does not hold its new name"
echo "renamed DEMO02 exported into its folder"
close_office

# The larger store, stopped once a company is done and run again, then closed during a run.
use_store "$work/large.db"
quiet "$ledger" create || fail "no large store"
quiet "$ledger" generate --data C --no 1 --count 10000 --datasets 30 || fail "no generated data sets"
quiet "$export_tool" --all --out-dir "$(windows_path "$work/large-all")"
[ "$(ls "$work/large-all" | wc -l)" = 30 ] || fail "no reference of the large store"

start_office
set_root "$work/large"
keys alt+e
wait_first_done
press_stop 出力結果
summary=$(wait_summary "出力結果") || fail "the stopped export did not end: $(probe summary)"
echo "stopped: $summary"
case "$summary" in *中止\ [1-9]*) ;; *) fail "the run ended before the stop took effect: $summary" ;; esac
whole_or_absent "$work/large" "$work/large-all" "stopped"
# The same window runs the export again, whole.
keys alt+e
summary=$(wait_summary "出力結果") || fail "the export after a stop did not end: $(probe summary)"
echo "after the stop: $summary"
case "$summary" in *中止*) fail "the export after a stop was stopped again: $summary" ;; esac
diff -r "$work/large" "$work/large-all" >/dev/null || fail "the export after a stop differs from gk13-export --all"
close_office

rm -rf "$work/large"
start_office
keys alt+e
wait_first_done
for _ in $(seq 10); do
  keys Escape
  sleep 0.3
  xdotool search --onlyvisible --name "$GK_MESSAGE_NAME" >/dev/null && break
done
box=$(gk_window "$GK_MESSAGE_NAME")
[ -n "$box" ] || fail "closing during the run did not ask"
xdotool windowfocus --sync "$box"
xdotool key Return
gk_wait_end "$runner" || fail "the program did not end after closing during the run"
runner=
whole_or_absent "$work/large" "$work/large-all" "closed"
[ "$(ls "$work/large" | wc -l)" -lt 30 ] || fail "closing during the run did not stop it"
echo "PASS"
