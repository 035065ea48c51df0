#!/usr/bin/env bash
# veltrix-cli print marksheet and print attendance on the class fixtures:
# ranges of the fields, exit statuses, batches with refused classes.
source "$(dirname "$0")/common.sh" "$@"
feeds() { # description, file, count of page breaks
  local n
  n=$(tr -cd '\f' <"$2" | wc -c)
  [ "$n" = "$3" ] || { echo "FAIL $1: $n page breaks, wanted $3"; fail=1; }
}
# the length in bytes of the longest line of a file
widest() { tr -d '\r' <"$1" | awk '{ if (length($0) > w) w = length($0) } END { print w }'; }

cp "$data"/classes/* "$work/"
printf '[system]\npwoptionondef=1\n' >"$work/pw.ini"
printf '[class]\nextradef=4\n' >"$work/extra.ini"

# every value at the edge of its field is taken, one past it is refused with the range
ms() { "$cli" print marksheet --out "$work/ms.txt" "$@" "$work/MATH10"; }
att() { "$cli" print attendance --out "$work/att.txt" "$@" "$work/MATH10"; }
while read -r cmd opt ok bad range; do
  check "$cmd $opt $ok" 0 "$cmd" "$opt" "$ok"
  check "$cmd $opt $bad" 2 "$cmd" "$opt" "$bad"
  has "$cmd $opt $bad" "$work/err" "$range"
done <<'TABLE'
ms --blank-lines 10 11 range 0 to 10
ms --blank-lines 0 -1 range 0 to 10
ms --id-rows 10 11 range 0 to 10
ms --extra 60 61 range 0 to 60
ms --start 100 101 range 1 to 100
ms --start 1 0 range 1 to 100
att --extra 0 61 range 0 to 60
att --month 123456789012345 1234567890123456 at most 15 characters
ms --size Tiny Huge Large
att --orientation Landscape portrait Portrait
TABLE
check "mark sheet, not a number" 2 ms --start five
check "attendance has no start" 2 att --start 3

# the defaults: Medium portrait, one blank line, three identification rows, extradef, mark 1
check "mark sheet defaults" 0 "$cli" print marksheet --options "$work/extra.ini" --date "Mon 5 Jan 1998" \
  --out "$work/d.txt" "$work/MATH10"
has "mark sheet defaults" "$work/d.txt" "Mon 5 Jan 1998"
[ "$(widest "$work/d.txt")" = 90 ] || { echo "FAIL mark sheet defaults: widest line $(widest "$work/d.txt")"; fail=1; }
has "mark sheet starts at 1" "$work/d.txt" "$(printf '%29s   1   2   3' '')"
has "extradef extra rows" "$work/d.txt" " 6. "
lacks "no more than extradef" "$work/d.txt" " 7. "
check "attendance, small landscape" 0 "$cli" print attendance --size Small --orientation Landscape \
  --month "Dec 2026" --extra 0 --out "$work/a.txt" "$work/MATH10"
[ "$(widest "$work/a.txt")" = 149 ] || { echo "FAIL attendance width: $(widest "$work/a.txt")"; fail=1; }
has "attendance month" "$work/a.txt" "       Dec 2026                 ATTENDANCE"

# one job over the classes in the order given; refused ones are skipped with their message
check "batch with refused classes" 1 "$cli" print marksheet --out "$work/b.txt" "$work/MATH10" "$work/NOSUCH" \
  "$work/SCI25" "$work/SECRET"
has "missing class named" "$work/err" "NOSUCH: No such class"
has "old class named" "$work/err" "SCI25"
feeds "page break after every class but the last" "$work/b.txt" 3
check "protected class with the batch password" 0 "$cli" print attendance --options "$work/pw.ini" \
  --password secret1 --out "$work/p.txt" "$work/SECRET" "$work/MATH10"
feeds "two classes, one break" "$work/p.txt" 1
check "wrong batch password" 1 "$cli" print attendance --options "$work/pw.ini" --password nope \
  --out "$work/p.txt" "$work/SECRET"
has "wrong batch password" "$work/err" "Invalid Password for SECRET !"
check "output that cannot be opened" 1 "$cli" print marksheet --out "$work/no/dir/x.txt" "$work/MATH10"
check "no class" 2 "$cli" print marksheet --out "$work/x.txt"
check "no output" 2 "$cli" print attendance "$work/MATH10"

if "$cli" print marksheet --pdf --out "$work/probe.pdf" "$work/MATH10" >/dev/null 2>&1; then
  for sub in marksheet attendance; do
    check "pdf $sub" 0 "$cli" print "$sub" --pdf --out "$work/$sub.pdf" "$work/MATH10" "$work/MATH10"
    head -c 5 "$work/$sub.pdf" | grep -q '%PDF-' || { echo "FAIL pdf $sub: not a PDF"; fail=1; }
  done
else
  echo "FAIL pdf: the PDF module does not print"; fail=1
fi
exit $fail
