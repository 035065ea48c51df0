#!/usr/bin/env bash
# veltrix-cli import from outside: positions, refusals and exit codes, what is saved.
source "$(dirname "$0")/common.sh" "$@"
said() { # description, exact standard error
  [ "$(cat "$work/err")" = "$2" ] || { echo "FAIL $1: said '$(cat "$work/err")', wanted '$2'"; fail=1; }
}
# description, class path, python expression over the class's JSON d and its student names
class_is() {
  "$cli" show "$2" >"$work/json" 2>/dev/null || { echo "FAIL $1: class does not load"; fail=1; return; }
  python3 - "$1" "$work/json" "$3" <<'PY' || fail=1
import json, sys
what, path, expr = sys.argv[1:]
d = json.load(open(path, encoding="utf-8"))
names = [s["name"] for s in d["students"]]
if not eval("(" + expr + ")"):
    print(f"FAIL {what}: {expr} on {names}")
    sys.exit(1)
PY
}
empty_dir() { [ -z "$(ls -A "$2")" ] || { echo "FAIL $1: wrote $(ls -A "$2")"; fail=1; }; }

cp "$data"/classes/MATH10.* "$data"/classes/SECRET.* "$work/"
# the fields at the default positions 5, 26, 34 and 38; a heading and a blank line that are skipped
{
  printf 'Page 1\r\n\r\n'
  printf '    %-21s%-8s%-4s%s\r\n' "WONG JAMES" 394939 10C 345-9939 "ADAMS ANN" 111111 9A 555-0101
  printf '    %-21s%-8s%-4s%s\r\n' "ZED ZOE WITH A LONG NAME" 222222 11B 555-0202
} >"$work/list.txt"

mkdir "$work/d1"
check "import" 0 "$cli" import "$work/list.txt" "$work/MATH10" "$work/d1"
said "import" " 3 student(s) added."
class_is "import" "$work/d1/MATH10" \
  'names == ["ADAMS ANN", "Ann Lee", "Bo Chen", "WONG JAMES", "ZED ZOE WITH A LONG"] and d["saved"]
   and d["students"][3]["studnum"] == "394939" and d["students"][3]["homeform"] == "10C"
   and d["students"][3]["telephone"] == "345-9939" and d["students"][0]["marks"] == [-1] * d["numofmarks"]'
cmp -s "$data/classes/MATH10.TXT" "$work/MATH10.TXT" || { echo "FAIL import: source class changed"; fail=1; }

# positions from the options' [import columns], the command line over them; short names
printf '[import columns]\nnamecol=1\nstudnocol=0\nhfcol=0\ntelnocol=0\n[class]\nuselongnames=0\n' >"$work/cols.ini"
printf 'Ada Lovelace Byron King\r\n 42\r\n' >"$work/plain.txt"
mkdir "$work/d2" "$work/d3"
check "options' positions" 0 "$cli" import --options "$work/cols.ini" "$work/plain.txt" "$work/MATH10" "$work/d2"
class_is "options' positions" "$work/d2/MATH10" '"Ada Lovelace B" in names and len(names) == 3'
check "command-line positions" 0 "$cli" import --options "$work/cols.ini" --name-col 5 "$work/plain.txt" \
  "$work/MATH10" "$work/d3"
said "command-line positions" " 1 student(s) added."
class_is "command-line positions" "$work/d3/MATH10" '"Lovelace Byron" in names'

# refusals: the dialog's position checks and the range are usage errors; nothing is written
mkdir "$work/none"
while IFS='|' read -r what status message args; do
  # shellcheck disable=SC2086
  check "$what" "$status" "$cli" import $args "$work/list.txt" "$work/MATH10" "$work/none"
  [ -n "$message" ] && said "$what" "$message"
  [ "$status" = 0 ] || empty_dir "$what" "$work/none"
  rm -f "$work/none"/*
done <<'CASES'
D before C|2|Position D must be greater than B or C|--name-col 5 --number-col 26 --homeform-col 34 --telephone-col 30
B not after A|2|Position B must be greater than A|--name-col 30
C not after A|2|Position C must be greater than A|--name-col 30 --number-col 0 --homeform-col 20
B left out passes|0| 3 student(s) added.|--name-col 5 --number-col 0 --homeform-col 20 --telephone-col 30
out of range|2||--name-col 81
not a number|2||--telephone-col x
CASES

check "missing text file" 1 "$cli" import "$work/nothing.txt" "$work/MATH10" "$work/none"
said "missing text file" "File $work/nothing.txt not found"
mkfifo "$work/fifo.txt"
check "text file is a pipe" 1 timeout 20 "$cli" import "$work/fifo.txt" "$work/MATH10" "$work/none"
said "text file is a pipe" "File $work/fifo.txt is not a regular file"
check "protected class without password" 1 "$cli" import "$work/list.txt" "$work/SECRET" "$work/none"
check "missing class" 1 "$cli" import "$work/list.txt" "$work/NOSUCH" "$work/none"
empty_dir "refused classes" "$work/none"
check "missing destination" 1 "$cli" import "$work/list.txt" "$work/MATH10" "$work/nowhere"

# a full class: the first 58 lines fill it, with both messages; then it takes no more
for i in $(seq 100 170); do printf '    PUPIL %s\n' "$i"; done >"$work/many.txt"
mkdir "$work/full" "$work/full2"
check "fill the class" 0 "$cli" import "$work/many.txt" "$work/MATH10" "$work/full"
said "fill the class" $'58 student(s) added.\nNo more students allowed.'
class_is "fill the class" "$work/full/MATH10" 'len(names) == 60 and "PUPIL 157" in names and "PUPIL 158" not in names'
check "full class" 1 "$cli" import "$work/list.txt" "$work/full/MATH10" "$work/full2"
said "full class" $'The maximum number of students is 60\nNo more students allowed'
empty_dir "full class" "$work/full2"

check "import without destination" 2 "$cli" import "$work/list.txt" "$work/MATH10"
exit $fail
