#!/usr/bin/env bash
# veltrix-cli import-csv from outside: guesses, column choices, refusals and exit codes, what is saved.
set -u
cli=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { # description, expected status, command...
  local what=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $what: status $got, wanted $want"; cat "$work/err"; fail=1
  fi
}
said() { # description, exact standard error
  [ "$(cat "$work/err")" = "$2" ] || { echo "FAIL $1: said '$(cat "$work/err")', wanted '$2'"; fail=1; }
}
printed() { # description, exact standard output
  [ "$(cat "$work/out")" = "$2" ] || { echo "FAIL $1: printed '$(cat "$work/out")', wanted '$2'"; fail=1; }
}
# description, class path, python expression over the class's JSON d, its student names and students s by name
class_is() {
  "$cli" show "$2" >"$work/json" 2>/dev/null || { echo "FAIL $1: class does not load"; fail=1; return; }
  python3 - "$1" "$work/json" "$3" <<'PY' || fail=1
import json, sys
what, path, expr = sys.argv[1:]
d = json.load(open(path, encoding="utf-8"))
names = [s["name"] for s in d["students"]]
s = {x["name"]: x for x in d["students"]}
if not eval("(" + expr + ")"):
    print(f"FAIL {what}: {expr} on {names}")
    sys.exit(1)
PY
}
empty_dir() { [ -z "$(ls -A "$2")" ] || { echo "FAIL $1: wrote $(ls -A "$2")"; fail=1; }; }

cp "$data"/classes/MATH10.* "$work/"
# semicolons, a header with titles, a quoted separator and line break, an empty row, UTF-8 with a BOM
printf '\xef\xbb\xbfSurname;Given name;Student No;Form;Phone\r\n' >"$work/bom.csv"
printf '"Wong";James;394939;10C;345-9939\r\n;;;;\r\n' >>"$work/bom.csv"
printf '"C\xc3\xb4t\xc3\xa9; Jr";"Ren\xc3\xa9\r\nMarie";1;9A;\r\n' >>"$work/bom.csv"
mkdir "$work/d1"
check "guessed" 0 "$cli" import-csv "$work/bom.csv" "$work/MATH10" "$work/d1"
said "guessed" " 2 student(s) added."
printed "guessed" "row 3: skipped: empty row"
class_is "guessed" "$work/d1/MATH10" \
  'names == ["Ann Lee", "Bo Chen", "CÔTÉ; JR, René Marie", "WONG, James"]
   and s["WONG, James"]["studnum"] == "394939" and s["WONG, James"]["homeform"] == "10C"
   and s["WONG, James"]["telephone"] == "345-9939" and s["CÔTÉ; JR, René Marie"]["homeform"] == "9A"'
cmp -s "$data/classes/MATH10.TXT" "$work/MATH10.TXT" || { echo "FAIL guessed: source class changed"; fail=1; }

# Windows-1252 without a header, tabs; columns chosen, a name too long under short names
printf 'x\t394939\tZo\xeb Abercrombie-Smith\t11B\n' >"$work/cp.tsv"
printf '[class]\nuselongnames=0\n' >"$work/short.ini"
mkdir "$work/d2"
check "chosen columns" 0 "$cli" import-csv --options "$work/short.ini" --name-col 3 --homeform-col 4 \
  --no-header "$work/cp.tsv" "$work/MATH10" "$work/d2"
printed "chosen columns" "row 1: cut: name"
class_is "chosen columns" "$work/d2/MATH10" \
  '"Zoë Abercrombi" in names and s["Zoë Abercrombi"]["studnum"] == "" and s["Zoë Abercrombi"]["homeform"] == "11B"'

# the separator given: the commas are then part of the name
printf 'Lee, Amy;7\n' >"$work/semi.txt"
mkdir "$work/d3" "$work/d4"
check "separator comma" 0 "$cli" import-csv --separator , --no-header "$work/semi.txt" "$work/MATH10" "$work/d3"
class_is "separator comma" "$work/d3/MATH10" '"Lee" in names'
check "header forced" 0 "$cli" import-csv --header "$work/semi.txt" "$work/MATH10" "$work/d4"
said "header forced" " 0 student(s) added."

# refusals: nothing is written
mkdir "$work/none"
while IFS='|' read -r what status message args; do
  # shellcheck disable=SC2086
  check "$what" "$status" "$cli" import-csv $args "$work/bom.csv" "$work/MATH10" "$work/none"
  [ -n "$message" ] && said "$what" "$message"
  empty_dir "$what" "$work/none"
  rm -f "$work/none"/*
done <<'CASES'
no name column|2|Choose the name column, or both the surname and the given name columns|--number-col 3
name and surname|2||--name-col 1 --surname-col 2 --given-col 3
surname alone|2||--surname-col 1
both header flags|2||--header --no-header
bad separator|2||--separator :
out of range|2||--name-col 65
CASES
check "missing file" 1 "$cli" import-csv "$work/nothing.csv" "$work/MATH10" "$work/none"
said "missing file" "File $work/nothing.csv not found"
mkfifo "$work/fifo.csv"
check "file is a pipe" 1 timeout 20 "$cli" import-csv "$work/fifo.csv" "$work/MATH10" "$work/none"
said "file is a pipe" "File $work/fifo.csv is not a regular file"
check "missing class" 1 "$cli" import-csv "$work/bom.csv" "$work/NOSUCH" "$work/none"
empty_dir "refusals" "$work/none"

# 100 rows into a class of 55: five are added, the rest skipped as the class is full
{ echo "Name,Number"; for i in $(seq 101 153); do echo "FILL $i,$i"; done; } >"$work/fill.csv"
{ echo "Name,Number"; for i in $(seq 200 299); do echo "PUPIL $i,$i"; done; } >"$work/hundred.csv"
mkdir "$work/c55" "$work/c60" "$work/c61"
check "fill to 55" 0 "$cli" import-csv "$work/fill.csv" "$work/MATH10" "$work/c55"
said "fill to 55" "53 student(s) added."
check "100 into 55" 0 "$cli" import-csv "$work/hundred.csv" "$work/c55/MATH10" "$work/c60"
said "100 into 55" $' 5 student(s) added.\nNo more students allowed.'
[ "$(grep -c 'skipped: class full' "$work/out")" = 95 ] || { echo "FAIL 100 into 55: $(head -3 "$work/out")"; fail=1; }
class_is "100 into 55" "$work/c60/MATH10" \
  'len(names) == 60 and "PUPIL 204" in names and "PUPIL 205" not in names and names == sorted(names)'
check "full class" 1 "$cli" import-csv "$work/hundred.csv" "$work/c60/MATH10" "$work/c61"
said "full class" $'The maximum number of students is 60\nNo more students allowed'
empty_dir "full class" "$work/c61"
exit $fail
