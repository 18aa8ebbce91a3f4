#!/bin/bash
# The installers under Wine, in a fresh prefix of their own (as on a machine
# that never had the program):
# - an older package of Alder, then every edition's package, silently: the
#   older Alder is replaced, not kept beside the new one; the older package
#   is then refused, and the current one installs again over itself;
# - each edition's folder holds exactly the built files, byte for byte, and
#   its ZIP holds the same; the version the system registers is that of the
#   program's version block;
# - the demo store made with the installed pelk-ledger, each program started
#   through its Start-menu shortcut exports through the dialog;
# - silent uninstall leaves no program folder, shortcut or registration, and
#   the user's exports, settings and ledger store stay.
#   install_test.sh WINE_RUN WORK_DIR PACKAGE_DIR VERSION OLDER_MSI APP_DIR -- SHARED_FILE...
# PACKAGE_DIR holds Pelk<Edition>17ToGk13-VERSION.msi and .zip; APP_DIR the
# built programs; SHARED_FILE the other files every edition installs.
set -u
. "$(dirname "$0")/../../scripts/drive-dialog.sh"
wine_run=$1 work=$2 packages=$3 version=$4 older=$5 app=$6
shift 6
[ "${1:-}" = -- ] && shift
shared=("$@")
editions=(Alder Birch Cedar)

fail() { echo "FAIL: $*"; exit 1; }
started=$(date +%s)
rm -rf "$work" && mkdir -p "$work/out" || fail "cannot make $work"
prefix=$work/wineprefix
W=("$wine_run" --prefix "$prefix")
"${W[@]}" --prepare || fail "the Wine prefix did not come up"
DISPLAY=$("${W[@]}" --display) || fail "no X display"
export DISPLAY
trap '"${W[@]}" --shutdown' EXIT
echo "fresh prefix: $(( $(date +%s) - started )) s"

windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
wine_quiet() { "${W[@]}" "$@" </dev/null >/dev/null 2>&1; }
msi_property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v k="$2" '$1 == k { print $2 }'; }
# The registered version of a product code, empty when it is not registered.
registered_version() {
  "${W[@]}" reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" /v DisplayVersion \
    </dev/null 2>/dev/null | tr -d '\r' | awk '$1 == "DisplayVersion" { print $3 }'
}
# The product version of a program's version block, as a.b.c.
block_version() {
  local at
  at=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$1" | head -1 | cut -d: -f1)
  [ -n "$at" ] || return 1
  od -An -tu2 -j $((at + 16)) -N 8 "$1" | awk '{ print $2 "." $1 "." $4 }'
}
folder_of() { echo "$prefix/drive_c/Program Files/Pelk${1}17ToGk13"; }
# The three shortcuts of an edition: the single export, the office window
# and a command prompt in the program's folder.
named_shortcut() { find "$prefix/drive_c" -path '*Start Menu/Programs/*' -name "$1.lnk" 2>/dev/null | head -1; }
shortcut_of() { named_shortcut "減価償却データ出力 ($1)"; }
office_shortcut_of() { named_shortcut "減価償却データ一括出力 ($1)"; }
prompt_shortcut_of() { named_shortcut "コマンドプロンプト - 減価償却データ出力 ($1)"; }
msi_of() { echo "$packages/Pelk${1}17ToGk13-$version.msi"; }
installed_list() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
# Starts an edition's program the way a user does: through its shortcut (the
# office window's with a second argument).
start_from_shortcut() {
  local lnk rel
  if [ -n "${2:-}" ]; then lnk=$(office_shortcut_of "$1"); else lnk=$(shortcut_of "$1"); fi
  [ -n "$lnk" ] || return 1
  rel=${lnk#"$prefix/drive_c/"}
  wine_quiet start "C:\\${rel//\//\\}"
}

# The older Alder first: the current package must replace it.
older_code=$(msi_property "$older" ProductCode)
[ -n "$older_code" ] || fail "no product code in $older"
wine_quiet msiexec /i "$(windows_path "$older")" /qn || fail "the older Alder did not install"
older_version=$(msi_property "$older" ProductVersion)
[ "$(registered_version "$older_code")" = "$older_version" ] || fail "the older Alder is not registered"

for e in "${editions[@]}"; do
  msi=$(msi_of "$e")
  [ -f "$msi" ] || fail "no package $msi"
  wine_quiet msiexec /i "$(windows_path "$msi")" /qn || fail "$e did not install"
done
[ -z "$(registered_version "$older_code")" ] || fail "the older Alder is still registered beside the new one"
alder_code=$(msi_property "$(msi_of Alder)" ProductCode)
wine_quiet msiexec /i "$(windows_path "$older")" /qn && fail "the older Alder installed over the newer one"
[ -n "$(registered_version "$alder_code")" ] || fail "refusing the older Alder unregistered the newer one"
wine_quiet msiexec /i "$(windows_path "$(msi_of Alder)")" /qn || fail "Alder did not install again over itself"
echo "installed, upgraded, downgrade refused: $(( $(date +%s) - started )) s"

for e in "${editions[@]}"; do
  folder=$(folder_of "$e")
  program=Pelk${e}17ToGk13.exe
  expected=$(for f in "$app/$program" "${shared[@]}"; do basename "$f"; done | sort)
  [ "$(installed_list "$folder")" = "$expected" ] || fail "$e: the folder holds $(installed_list "$folder" | tr '\n' ' ')"
  for f in "$app/$program" "${shared[@]}"; do
    cmp -s "$f" "$folder/$(basename "$f")" || fail "$e: $(basename "$f") differs from the built file"
  done
  code=$(msi_property "$(msi_of "$e")" ProductCode)
  shown=$(registered_version "$code")
  [ -n "$shown" ] && [ "$shown" = "$(block_version "$folder/$program")" ] \
    || fail "$e: registered version '$shown', version block '$(block_version "$folder/$program")'"
  [ -n "$(shortcut_of "$e")" ] || fail "$e: no Start-menu shortcut"
  [ -n "$(office_shortcut_of "$e")" ] || fail "$e: no Start-menu shortcut of the office window"
  [ -n "$(prompt_shortcut_of "$e")" ] || fail "$e: no Start-menu shortcut of the command prompt"
  mkdir -p "$work/zip-$e" && unzip -q "$packages/Pelk${e}17ToGk13-$version.zip" -d "$work/zip-$e" \
    || fail "$e: the ZIP does not unpack"
  [ "$(installed_list "$work/zip-$e/Pelk${e}17ToGk13")" = "$expected" ] || fail "$e: the ZIP holds other files"
  for f in "$app/$program" "${shared[@]}"; do
    cmp -s "$f" "$work/zip-$e/Pelk${e}17ToGk13/$(basename "$f")" || fail "$e: $(basename "$f") in the ZIP differs"
  done
done
echo "files, versions, shortcuts and ZIPs checked: $(( $(date +%s) - started )) s"

# The installed ledger tool makes the demo store; each installed program,
# started from its shortcut, exports DEMO01 through the dialog.
export PELK_LEDGER_STORE="$(windows_path "$work")\\ledger.db"
wine_quiet "C:\\Program Files\\PelkAlder17ToGk13\\pelk-ledger.exe" demo || fail "the installed pelk-ledger made no demo store"
# The program's process of this prefix, as Wine names it.
program_pid() {
  local pid
  for pid in $(pgrep -f "Pelk${1}17ToGk13\\.exe" 2>/dev/null); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && { echo "$pid"; return; }
  done
}
for e in "${editions[@]}"; do
  start_from_shortcut "$e" || fail "$e: the shortcut did not start"
  [ -n "$(gk_window "$GK_DIALOG_NAME")" ] || fail "$e: the dialog did not appear from the shortcut"
  pid=$(program_pid "$e")
  [ -n "$pid" ] || fail "$e: no program process"
  installed="C:\\Program Files\\Pelk${e}17ToGk13\\Pelk${e}17ToGk13.exe"
  tr '\0' '\n' <"/proc/$pid/cmdline" | head -1 | grep -qxF "$installed" \
    || fail "$e: the shortcut started $(tr '\0' ' ' <"/proc/$pid/cmdline")"
  mkdir -p "$work/out/$e"
  outcome=$(gk_export_through_dialog "$(windows_path "$work/out/$e")\\assets.csv") || fail "$e: $outcome"
  gk_wait_end "$pid" || fail "$e: the program did not end"
  [ -s "$work/out/$e/assets.csv" ] && [ -s "$work/out/$e/syurui.SSC" ] || fail "$e: the export wrote no files"
  [ -s "$work/Settings/Pelk${e}17ToGk13.env" ] || fail "$e: the output path was not remembered"
done
echo "exported through the dialog: $(( $(date +%s) - started )) s"

# The office window from its shortcut lists the demo store's companies.
start_from_shortcut Alder office || fail "the office window's shortcut did not start"
office=$(gk_window '^減価償却 - 一括出力$')
[ -n "$office" ] || fail "the office window did not appear from its shortcut"
pid=$(program_pid Alder)
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q '/office' || fail "the office shortcut started $(tr '\0' ' ' <"/proc/$pid/cmdline")"
xdotool windowfocus --sync "$office" key Escape
gk_wait_end "$pid" || fail "the office window did not close"
# The guide's command line: the prompt shortcut's command (cmd in the
# program's folder, from the package's Shortcut table), then gk13-export --help.
prompt=$(msiinfo export "$(msi_of Alder)" Shortcut | tr -d '\r' | awk -F'\t' '$1 == "StartMenuPrompt" { print $5 " " $6 }')
[ "$prompt" = '[SystemFolder]cmd.exe /k cd /d "[INSTALLDIR]"' ] || fail "the prompt shortcut runs '$prompt'"
"${W[@]}" cmd /c 'cd /d "C:\Program Files\PelkAlder17ToGk13" && gk13-export --help' </dev/null >"$work/help.txt" 2>&1 \
  || fail "gk13-export --help in the program's folder failed: $(iconv -f CP932 -t UTF-8 "$work/help.txt")"
grep -q -- '--out-dir' "$work/help.txt" || fail "gk13-export --help printed no help: $(head -c 300 "$work/help.txt")"
iconv -f CP932 -t UTF-8 "$work/help.txt" >/dev/null || fail "gk13-export --help printed what is not Shift-JIS"
echo "office window and the tools' prompt: $(( $(date +%s) - started )) s"

user_files() { find "$work/out" "$work/Settings" "$work/ledger.db" -type f -exec md5sum {} + | sort; }
user_files >"$work/user-files.before"
# Alder was updated over an older version: it is removed the way the guide
# tells an administrator to remove whatever version is installed (its product
# code from the registry), the others with their package.
cat >"$work/remove-alder.cmd" <<'CMD'
@for /f "tokens=3" %%p in ('reg query "HKLM\Software\PelkLedger\PelkAlder17ToGk13" /v ProductCode') do msiexec /x %%p /qn
CMD
for e in "${editions[@]}"; do
  if [ "$e" = Alder ]; then
    wine_quiet cmd /c "$(windows_path "$work/remove-alder.cmd")" || fail "Alder: the guide's removal failed"
  else
    wine_quiet msiexec /x "$(windows_path "$(msi_of "$e")")" /qn || fail "$e did not uninstall"
  fi
  [ ! -e "$(folder_of "$e")" ] || fail "$e: left $(find "$(folder_of "$e")" | tr '\n' ' ')"
  [ -z "$(shortcut_of "$e")$(office_shortcut_of "$e")$(prompt_shortcut_of "$e")" ] || fail "$e: a shortcut stayed"
  [ -z "$(registered_version "$(msi_property "$(msi_of "$e")" ProductCode)")" ] || fail "$e: still registered"
done
user_files >"$work/user-files.after"
cmp -s "$work/user-files.before" "$work/user-files.after" || fail "the uninstall touched the user's files"
echo "uninstalled: $(( $(date +%s) - started )) s"

# The prefix is 700 MB; a failed run keeps it for a look.
"${W[@]}" --shutdown
trap - EXIT
rm -rf "$prefix"
echo "PASS"
