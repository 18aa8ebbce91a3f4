#!/bin/bash
# End to end: a built program under Wine on a demo ledger store, driven by
# key strokes on the X display: type an output path, F12, confirm the
# completion message; then the asset data file and the asset-type file must
# be in the folder and the (empty) error log gone.
# A second run then proposes the remembered path: F12 alone meets the file
# of the first run, Enter answers the overwrite question, and the export
# writes there again.
# With "log" as the mode the data set with value problems is selected:
# WordPad must show the log, the message must wait until WordPad is closed,
# and the log must stay.
# In both modes the program must show its edition: the error log's name, the
# settings file that remembers the path, and the application type it declared
# when it connected (the stand-in's connection log).
#   end_to_end.sh WINE_RUN... -- PROGRAM.exe PELK_LEDGER.exe WORK_DIR MODE LOG_NAME SETTINGS_NAME APP_TYPE
set -u
. "$(dirname "$0")/../../scripts/drive-dialog.sh"
cmd=()
while [ "$1" != -- ]; do cmd+=("$1"); shift; done
shift
program=$1 ledger=$2 work=$3 mode=$4 log_name=$5 settings_name=$6 app_type=$7
DISPLAY=$("${cmd[@]}" --display) || { echo "no X display"; exit 1; }
export DISPLAY

rm -rf "$work" && mkdir -p "$work/out"
export PELK_LEDGER_STORE="Z:${work//\//\\}\\ledger.db"
"${cmd[@]}" "$ledger" demo >/dev/null 2>&1 || { echo "no demo store"; exit 1; }
if [ "$mode" = log ]; then
  "${cmd[@]}" "$ledger" select 2 >/dev/null 2>&1 || { echo "cannot select data set 2"; exit 1; }
fi

PELK_CONNECT_LOG="Z:${work//\//\\}\\connect.log" "${cmd[@]}" "$program" </dev/null >/dev/null 2>&1 &
runner=$!
fail() { echo "FAIL: $*"; kill "$runner" 2>/dev/null; exit 1; }

dialog=$(gk_window "$GK_DIALOG_NAME")
[ -n "$dialog" ] || fail "the dialog did not appear"
sleep 0.3
/usr/bin/import -window root -crop 600x300+0+0 +repage "$work/dialog.png" 2>/dev/null
gk_execute_path "$dialog" "Z:${work//\//\\}\\out\\assets.csv"

log="$work/out/$log_name"
if [ "$mode" = log ]; then
  viewer=$(gk_window "${log_name%.*}")
  [ -n "$viewer" ] || fail "WordPad did not show the log $log_name"
  sleep 1
  xdotool search --onlyvisible --name "$GK_MESSAGE_NAME" >/dev/null && fail "the message came before WordPad closed"
  xdotool windowfocus --sync "$viewer"
  xdotool key alt+F4
  [ -s "$log" ] || fail "no error log $log_name"
fi
gk_answer_message || fail "no completion message"
gk_wait_end "$runner" || fail "the program did not end"

[ -s "$work/out/assets.csv" ] || fail "no asset data file"
[ -s "$work/out/syurui.SSC" ] || fail "no asset-type file"
if [ "$mode" = log ]; then
  [ -s "$log" ] || fail "the error log is gone"
  grep -c . "$log" | sed 's/^/log lines: /'
else
  [ ! -e "$log" ] || fail "the empty error log was not deleted"
fi
head -c 200 "$work/out/assets.csv" | iconv -f CP932 -t UTF-8 | head -3

declared=$(tr -d '\r' <"$work/connect.log" 2>/dev/null)
[ "$declared" = "Initiate: application type $app_type, data type 3" ] \
  || fail "the connection was declared as '$declared', not application type $app_type"
settings="$work/Settings/$settings_name"
grep -qF ":Z:${work//\//\\}\\out\\assets.csv" "$settings" 2>/dev/null || fail "the path was not remembered in $settings_name"

if [ "$mode" = clean ]; then
  rm -f "$work/out/syurui.SSC"
  "${cmd[@]}" "$program" </dev/null >/dev/null 2>&1 &
  runner=$!
  dialog=$(gk_window "$GK_DIALOG_NAME")
  [ -n "$dialog" ] || fail "the dialog did not appear again"
  sleep 0.3
  xdotool windowfocus --sync "$dialog"
  xdotool key F12
  gk_answer_message || fail "no overwrite question"
  gk_answer_message || fail "no completion message after the second run"
  gk_wait_end "$runner" || fail "the program did not end after the second run"
  [ -s "$work/out/syurui.SSC" ] || fail "the second run did not write to the remembered path"
fi
echo "PASS"
