#!/bin/bash
# Real round trips through LibreOffice Calc (headless): the exports of the
# demo companies DEMO01 and DEMO02 and of a generated company are opened and
# saved by Calc as an office would (default import; every column as text,
# every text cell quoted; UTF-8; one amount changed before the save), then
# gk13-verify must name every save's damage once, and --mend must give back
# the export's file (or it with the one amount changed) that passes the
# check: codes that lost their zeros only with the ledger, refused without.
#
#   calc_roundtrip.sh PELK_LEDGER GK13_EXPORT GK13_VERIFY
#
# Exits 77 (skipped) where soffice is not installed. Calc starts three
# times, each converting several files, to keep the run short.
set -euo pipefail
ledger=$1 export_bin=$2 verify=$3
# The reports compared below are the English ones, whatever the desk's language.
export GK13_LANGUAGE=en
command -v soffice >/dev/null 2>&1 || { echo "soffice not installed: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
store=$work/ledger.db
"$ledger" --store "$store" create >/dev/null
"$ledger" --store "$store" demo >/dev/null
"$ledger" --store "$store" generate --data GEN --no 7 --count 40 --seed 3 >/dev/null
# Codes and a text that Calc's default import reads as numbers: 0001E1 is 10,
# beside a real 000010; 0001E5 is 100000; 12345- is -12345.
"$ledger" --store "$store" generate --data NUM --no 8 --count 12 --seed 5 >/dev/null
sqlite3 "$store" "UPDATE assets SET code = CASE asset_no WHEN 1 THEN '000010' WHEN 2 THEN '0001E1'
  WHEN 3 THEN '000011' WHEN 4 THEN '0001E5' WHEN 5 THEN '00007E01' WHEN 6 THEN '1E0001' ELSE code END,
  memo = CASE asset_no WHEN 7 THEN '12345-' ELSE memo END WHERE data_id = 'NUM'"

fail() { echo "FAIL: $*"; exit 1; }

# The originals: data number and file name.
mkdir in orig
for pair in 1:demo01 2:demo02 7:gen 8:num; do
  no=${pair%%:*} name=${pair#*:}
  mkdir "x$no"
  "$export_bin" --store "$store" --data "$no" --out "x$no/assets.csv" --no-progress >/dev/null || true
  [ -f "x$no/assets.csv" ] || fail "no export of data set $no"
  cp "x$no/assets.csv" "orig/$name.csv"
  cp "x$no/syurui.SSC" "orig/$name-types.csv"   # Calc takes a file by its .csv name
done
# One amount changed (column 22, the acquisition cost of the first row), as
# the user types it in the spreadsheet.
awk 'BEGIN { FS = OFS = "," } NR == 8 { $22 = $22 + 1000 } { print }' orig/demo02.csv >orig/demo02-edited.csv

text_columns=$(seq 1 160 | sed 's|$|/2|' | paste -sd/)
# Calc's CSV filter tokens: separator 44 (,), text delimiter 34 ("), charset
# 64 Shift-JIS / 76 UTF-8, first line 1, column formats (2: text); on export
# token 7 quotes every text cell.
convert() {  # OUTDIR IMPORT_OPTIONS EXPORT_OPTIONS FILES...
  local out=$1 import=$2 export=$3
  shift 3
  mkdir -p "$out"
  HOME=$work soffice -env:UserInstallation=file://$work/profile --headless --infilter="CSV:$import" \
    --convert-to "csv:Text - txt - csv (StarCalc):$export" --outdir "$out" "$@" >/dev/null 2>&1
}
convert default "44,34,64,1" "44,34,64,1,,0,false,true,true" \
  orig/demo01.csv orig/demo02.csv orig/gen.csv orig/num.csv orig/demo01-types.csv
convert text "44,34,64,1,$text_columns" "44,34,64,1,,0,true,true,true" \
  orig/demo01.csv orig/demo02-edited.csv orig/gen.csv orig/gen-types.csv
convert utf8 "44,34,64,1,$text_columns" "44,34,76,1,,0,false,true,true" orig/demo02.csv orig/gen.csv

# gk13-verify FILE: exit 1, and each of the save's damages said exactly once.
names_damage() {  # FILE KIND(csv|types) MESSAGES...
  local file=$1 kind=$2 report status=0
  shift 2
  report=$("$verify" "$file") || status=$?
  [ "$status" = 1 ] || fail "$file: exit $status, expected 1"
  for m in "the header lines were padded with empty fields" "line ends are LF" "$@"; do
    [ "$(grep -c "$m" <<<"$report")" = 1 ] || fail "$file: \"$m\" not said once: $report"
  done
  if [ "$kind" = csv ]; then
    [ "$(grep -c "the column-name line lost its last empty field" <<<"$report")" = 1 ] ||
      fail "$file: the cut column-name line not said once"
  fi
}

# --mend FILE gives ORIGINAL back, which passes as the original does.
mends_to() {  # FILE ORIGINAL [LEDGER OPTIONS]
  local file=$1 original=$2 out=$work/mended
  shift 2
  rm -f "$out"
  "$verify" "$file" --mend "$out" "$@" >/dev/null || fail "$file: mend failed: $("$verify" "$file" --mend "$out" "$@")"
  cmp -s "$out" "$original" || fail "$file: mended file differs from $original"
  # DEMO02's own export has problems on purpose (every log entry): the
  # mended file must be judged as the export's file is.
  local want=0 got=0
  "$verify" "$original" >/dev/null || want=$?
  "$verify" "$out" >/dev/null || got=$?
  [ "$got" = "$want" ] || fail "$file: the mended file's check exits $got, the export's $want"
}

# The default import: codes lose their zeros, numbers shortened.
for pair in 1:demo01 2:demo02 7:gen; do
  no=${pair%%:*} name=${pair#*:}
  names_damage "default/$name.csv" csv
  report=$("$verify" "default/$name.csv" || true)
  grep -q "leading zeros lost" <<<"$report" || fail "default/$name.csv: lost zeros not named"
  status=0
  "$verify" "default/$name.csv" --mend "$work/refused" >/dev/null || status=$?
  [ "$status" = 1 ] && [ ! -e "$work/refused" ] || fail "default/$name.csv: mended without the ledger"
  mends_to "default/$name.csv" "orig/$name.csv" --store "$store" --data "$no"
done
# Codes read as numbers come back from their own ledger rows, exactly; without
# the ledger the mend refuses them.
grep -q '^0001E1,' orig/num.csv || fail "the codes read as numbers were not exported"
grep -q '^10,' default/num.csv || fail "Calc did not read 0001E1 as a number: $(cut -d, -f1 default/num.csv | paste -sd' ')"
status=0
"$verify" default/num.csv --mend "$work/refused" >/dev/null || status=$?
[ "$status" = 1 ] && [ ! -e "$work/refused" ] || fail "default/num.csv: codes read as numbers mended without the ledger"
mends_to default/num.csv orig/num.csv --store "$store" --data 8
cp default/demo01-types.csv default/syurui.SSC
names_damage default/syurui.SSC types
mends_to default/syurui.SSC x1/syurui.SSC

# Every column as text, every text cell quoted.
for name in demo01 demo02-edited gen; do
  names_damage "text/$name.csv" csv "texts in quotes on"
  mends_to "text/$name.csv" "orig/$name.csv"
done
cp text/gen-types.csv text/syurui.SSC
names_damage text/syurui.SSC types "texts in quotes on"
mends_to text/syurui.SSC x7/syurui.SSC

# UTF-8.
for name in demo02 gen; do
  names_damage "utf8/$name.csv" csv "the file was saved as UTF-8"
  mends_to "utf8/$name.csv" "orig/$name.csv"
done
echo "calc round trips: all passed"
