#!/bin/bash
# The guide's pictures, taken from the built program under Wine on the demo
# store: the dialog, the message of each path check, the completion messages,
# WordPad with an error log, a failed export, the refusal of past results, the
# program-level message and the office window. Each picture is one window, cut
# from a virtual display of its own by the window's geometry, without
# metadata, so the same build gives the same files. The store and the output
# folder are where a user's are by default (the store under AppData, the
# exports in Documents), for a user named yamada, so that the pictures show
# the paths a user sees.
#   docs/guide/screenshots.sh BUILD_DIR IMAGE_DIR
# BUILD_DIR is a Windows build tree (the programs and pelk-ledger built); its
# folder guide/ gets the Wine prefix the pictures are taken in.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/drive-dialog.sh"
build=$(cd "$1" && pwd) images=$2
mkdir -p "$images" && images=$(cd "$images" && pwd)

fail() { echo "screenshots: $*" >&2; exit 1; }
# A display of its own, never the desktop of the person running it: the
# pictures then look the same on every machine.
unset DISPLAY
export GK_XVFB_DISPLAY=${GK_XVFB_DISPLAY:-78}
prefix=$build/guide/wineprefix
# The prefix's user, whose folders the paths in the pictures show.
export USER=yamada LOGNAME=yamada
W=("$root/scripts/wine-run" --prefix "$prefix")
# A prefix made for another user has no profile of this one: made anew.
[ -d "$prefix/drive_c/users/$USER" ] || rm -rf "$prefix"
"${W[@]}" --prepare || fail "the Wine prefix did not come up"
DISPLAY=$("${W[@]}" --display) || fail "no X display"
export DISPLAY
trap '"${W[@]}" --shutdown' EXIT
# A blinking caret would be in some pictures and not in others: it stays on.
"${W[@]}" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f </dev/null >/dev/null 2>&1

# The program as installed, in a folder of the prefix's Program Files.
folder="$prefix/drive_c/Program Files/PelkAlder17ToGk13"
rm -rf "$folder" && mkdir -p "$folder"
cp "$build/app/PelkAlder17ToGk13.exe" "$root/res/VuvorizoDef.ini" "$build/tools/pelk-ledger/pelk-ledger.exe" \
  "$build/tools/gk13-export/gk13-export.exe" "$build/tools/gk13-verify/gk13-verify.exe" "$folder/" \
  || fail "the programs are not built in $build"
probe=$build/tests/app/office_probe.exe
[ -f "$probe" ] || fail "tests/app/office_probe is not built in $build"
program='C:\Program Files\PelkAlder17ToGk13\PelkAlder17ToGk13.exe'
ledger='C:\Program Files\PelkAlder17ToGk13\pelk-ledger.exe'
# The store where the accounting side keeps it by default, made anew; its
# data folder (the dialog's first proposal) is Documents\PelkLedger\Export.
unset PELK_LEDGER_STORE
profile="$prefix/drive_c/users/$USER"
rm -rf "$profile/AppData/Roaming/PelkLedger" "$profile/Documents/PelkLedger"
"${W[@]}" "$ledger" demo </dev/null >/dev/null 2>&1 || fail "no demo store"
store='C:\users\yamada\AppData\Roaming\PelkLedger\ledger.db'
export_folder='C:\users\yamada\Documents\PelkLedger\Export'

# shot WINDOW NAME: the window as NAME.png.
shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  xdotool windowfocus --sync "$1" 2>/dev/null
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$1")"
  /usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "PNG24:$images/$2.png" \
    || fail "no picture $2"
  echo "  $2.png (${WIDTH}x${HEIGHT})"
}
# shot_message NAME [KEY]: the program's message as NAME.png, answered with
# KEY (Return: the first button).
shot_message() {
  local box
  box=$(gk_window "$GK_MESSAGE_NAME")
  [ -n "$box" ] || fail "no message for $1"
  shot "$box" "$1"
  xdotool key "${2:-Return}"
  for _ in $(seq 50); do xdotool getwindowname "$box" >/dev/null 2>&1 || break; sleep 0.1; done
}
start_program() {
  "${W[@]}" "${1:-$program}" </dev/null >/dev/null 2>&1 &
  runner=$!
}
end_program() {
  gk_wait_end "$runner" || fail "the program did not end ($1)"
}
dialog_window() {
  dialog=$(gk_window "$GK_DIALOG_NAME")
  [ -n "$dialog" ] || fail "the dialog did not appear ($1)"
  sleep 0.3
}

# DEMO01: the dialog, every refusal of the path checks, then an export into a
# new folder.
start_program
dialog_window "DEMO01"
shot "$dialog" dialog
xdotool windowfocus --sync "$dialog" key ctrl+a key BackSpace key F12
shot_message path-empty
gk_execute_path "$dialog" "$export_folder\\assets;2024.csv"
shot_message path-invalid-chars
gk_execute_path "$dialog" 'Q:\Export\assets.csv'
shot_message path-invalid-drive
gk_execute_path "$dialog" "$export_folder\\"
shot_message path-no-file-name
# A folder inside a file cannot be made.
gk_execute_path "$dialog" "$store\\2024\\assets.csv"
shot_message path-create-folder-question
shot_message path-create-folder-failed
gk_execute_path "$dialog" "$export_folder\\2024\\assets.csv"
gk_answer_message || fail "no question for the new folder"
shot_message done-clean
end_program "after the clean export"

# The next run proposes that path: the file is there now.
start_program
dialog_window "second run"
shot "$dialog" dialog-remembered
xdotool windowfocus --sync "$dialog" key F12
shot_message path-overwrite-question n
xdotool windowfocus --sync "$dialog" key Escape
shot_message cancel
end_program "after the cancel"

# The output path is the ledger store itself: refused by the export.
start_program
dialog_window "store as output"
gk_execute_path "$dialog" "$store"
gk_answer_message || fail "no overwrite question for the store"
shot_message failed-store
end_program "after the failed export"

# DEMO02: every log entry; WordPad shows the log before the message. A folder
# of its own: a folder holds one company's export.
"${W[@]}" "$ledger" select 2 </dev/null >/dev/null 2>&1 || fail "cannot select DEMO02"
start_program
dialog_window "DEMO02"
gk_execute_path "$dialog" "$export_folder\\DEMO02\\assets.csv"
gk_answer_message || fail "no question for DEMO02's new folder"
viewer=$(gk_window 'PelkAlderGk13SysErr')
[ -n "$viewer" ] || fail "WordPad did not show the log"
shot "$viewer" wordpad-log
xdotool windowfocus --sync "$viewer" key alt+F4
shot_message done-entries
end_program "after the export with log entries"

# DEMO99: past results only.
"${W[@]}" "$ledger" select 3 </dev/null >/dev/null 2>&1 || fail "cannot select DEMO99"
start_program
shot_message past-results
end_program "after the past-results message"
"${W[@]}" "$ledger" select 1 </dev/null >/dev/null 2>&1

# The office window on the demo store: as it opens (the root proposed), after
# an export of every company, and the reconcile of DEMO01 after one amount of
# its file was changed, as a spreadsheet user might have.
probe() { "${W[@]}" "$probe" "$1" </dev/null 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r'; }
wait_summary() {
  for _ in $(seq 300); do
    case "$(probe summary)" in "$1"*) return 0 ;; esac
    sleep 0.2
  done
  return 1
}
start_office() {
  "${W[@]}" "$program" /office </dev/null >/dev/null 2>&1 &
  runner=$!
  office=$(gk_window '^減価償却 - 一括出力$')
  [ -n "$office" ] || fail "the office window did not appear ($1)"
  sleep 0.5
}
start_office "first"
shot "$office" office
xdotool windowfocus --sync "$office" key alt+e
wait_summary "出力結果" || fail "the office export did not end"
xdotool windowfocus --sync "$office" key alt+i Home
shot "$office" office-done
xdotool windowfocus --sync "$office" key Escape
end_program "after the office export"
demo01="$profile/Documents/PelkLedger/Export/DEMO01/assets.csv"
sed -i '8s/,48000000,/,48000001,/' "$demo01"
grep -q ',48000001,' "$demo01" || fail "the amount to change is not in DEMO01's file"
start_office "reconcile"
xdotool windowfocus --sync "$office" key alt+i Home alt+r
findings=$(gk_window '^減価償却 - 照合結果$')
[ -n "$findings" ] || fail "no findings after 照合"
shot "$findings" office-findings
xdotool windowfocus --sync "$findings" key Escape
xdotool windowfocus --sync "$office" key Escape
end_program "after the reconcile"

# The program without its level-definition file beside it.
alone="$prefix/drive_c/NoDefinition"
rm -rf "$alone" && mkdir -p "$alone" && cp "$folder/PelkAlder17ToGk13.exe" "$alone/"
start_program 'C:\NoDefinition\PelkAlder17ToGk13.exe'
shot_message level-no-environment
end_program "after the program-level message"
rm -rf "$alone"
