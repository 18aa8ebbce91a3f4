#!/bin/bash
# The program at 100 %, 150 % and 200 % display scaling (96, 144 and 192 DPI)
# under Wine, in a prefix of its own whose LogPixels the test sets, so that
# the other tests never see another scale:
# - the dialog runs at the scale's DPI without the system stretching it, its
#   controls lie inside its client area, overlap nowhere (the group box frames
#   its two) and show their texts whole (dpi_probe);
# - the dialog grows with the scale: its client area is about 1.5 and 2 times
#   the one at 96 DPI, so the font and every control grew with it;
# - an export through the dialog at each scale writes the same bytes as the
#   command-line tool on the same store.
# Pictures of the dialog and the completion message at each scale, and of the
# file dialog at 192 DPI, stay in WORK_DIR (dialog-DPI.png, done-DPI.png,
# file-192.png) with the probe's reports.
#   dpi_layout.sh WINE_RUN PREFIX WORK_DIR PROGRAM.exe PELK_LEDGER.exe GK13_EXPORT.exe DPI_PROBE.exe
set -u
. "$(dirname "$0")/../../scripts/drive-dialog.sh"
wine_run=$1 prefix=$2 work=$3 program=$4 ledger=$5 export_tool=$6 probe=$7
fail() { echo "FAIL: $*"; [ -n "${runner:-}" ] && kill "$runner" 2>/dev/null; exit 1; }

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
W=("$wine_run" --prefix "$prefix")
"${W[@]}" --prepare || fail "the Wine prefix did not come up"
DISPLAY=$("${W[@]}" --display) || fail "no X display"
export DISPLAY
trap '"${W[@]}" --shutdown' EXIT
wine_quiet() { "${W[@]}" "$@" </dev/null >/dev/null 2>&1; }
windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

export PELK_LEDGER_STORE=$(windows_path "$work/ledger.db")
wine_quiet "$ledger" demo || fail "no demo store"
mkdir -p "$work/reference"
wine_quiet "$export_tool" --out "$(windows_path "$work/reference/assets.csv")" --no-progress
[ -s "$work/reference/assets.csv" ] && [ -s "$work/reference/syurui.SSC" ] || fail "no reference export"

# shot WINDOW FILE: the window's picture, cut from the display by its geometry.
shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  /usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$2" 2>/dev/null
}
client_of() { sed -n 's/^client \([0-9]*\)x\([0-9]*\).*/\1 \2/p' "$work/probe-$1.txt" | tr -d '\r'; }

for dpi in 96 144 192; do
  # A program reads the scale when it starts: a fresh server makes sure no
  # process of the last scale is left to hand it on.
  "${W[@]}" --shutdown
  wine_quiet reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    || fail "cannot set LogPixels to $dpi"
  out=$work/out-$dpi
  mkdir -p "$out"
  "${W[@]}" "$program" </dev/null >/dev/null 2>&1 &
  runner=$!
  dialog=$(gk_window "$GK_DIALOG_NAME")
  [ -n "$dialog" ] || fail "$dpi DPI: the dialog did not appear"
  sleep 0.5
  shot "$dialog" "$work/dialog-$dpi.png"
  "${W[@]}" "$probe" "$dpi" </dev/null 2>/dev/null | iconv -f CP932 -t UTF-8 >"$work/probe-$dpi.txt"
  probed=${PIPESTATUS[0]}
  sed "s/^/$dpi DPI: /" "$work/probe-$dpi.txt" | tr -d '\r'
  [ "$probed" = 0 ] || fail "$dpi DPI: the dialog's layout is wrong (probe answered $probed)"

  # The file dialog is the system's own, with no hook of ours: only its
  # picture, at the largest scale.
  if [ "$dpi" = 192 ]; then
    xdotool windowfocus --sync "$dialog" key alt+d
    chooser=$(gk_window '^保存ファイルを指定$')
    [ -n "$chooser" ] || fail "$dpi DPI: the file dialog did not open"
    sleep 0.5
    shot "$chooser" "$work/file-$dpi.png"
    xdotool windowfocus --sync "$chooser" key Escape
    for _ in $(seq 50); do xdotool getwindowname "$chooser" >/dev/null 2>&1 || break; sleep 0.1; done
    # The dialog puts the focus on the execute button then: back to the path.
    xdotool windowfocus --sync "$dialog" key alt+o
  fi

  gk_execute_path "$dialog" "$(windows_path "$out/assets.csv")"
  box=$(gk_window "$GK_MESSAGE_NAME")
  [ -n "$box" ] || fail "$dpi DPI: no completion message"
  sleep 0.3
  shot "$box" "$work/done-$dpi.png"
  gk_answer_message || fail "$dpi DPI: the completion message did not close"
  gk_wait_end "$runner" || fail "$dpi DPI: the program did not end"
  runner=
  for f in assets.csv syurui.SSC; do
    cmp "$work/reference/$f" "$out/$f" || fail "$dpi DPI: $f differs from the command-line tool's"
  done
done
"${W[@]}" --shutdown
wine_quiet reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f

# The client area grows with the scale. Dialog units follow the font's
# average character size, which does not grow exactly with the scale: 10 %
# either way still tells a dialog that did not grow (67 %, 50 %) or grew twice
# (150 %, 200 %).
read -r w96 h96 <<<"$(client_of 96)"
for dpi in 144 192; do
  read -r w h <<<"$(client_of "$dpi")"
  for pair in "width $w $w96" "height $h $h96"; do
    set -- $pair
    # 100 * measured / (96-DPI size * dpi / 96), in percent.
    ratio=$(( 100 * $2 * 96 / ($3 * dpi) ))
    [ "$ratio" -ge 90 ] && [ "$ratio" -le 110 ] \
      || fail "$dpi DPI: the client $1 is $2 pixels, $ratio % of $3 scaled to $dpi DPI"
  done
done
echo "PASS"
