#!/usr/bin/env bash
# veltrix-cli print individual and print fullpage on the class fixtures: options, student lists,
# refusals, comments and school headings from the options, and the PDF.
source "$(dirname "$0")/common.sh" "$@"
count() { # description, file, byte (octal), wanted count
  local got
  got=$(tr -cd "\\$3" <"$2" | wc -c)
  [ "$got" = "$4" ] || { echo "FAIL $1: $got of \\$3, wanted $4"; fail=1; }
}

cp "$data"/classes/* "$work/"
# SCI30: three students, three marks, term 2; Ann Lee has comments 12 and 305, Cy Dorval 1 to 5
printf '12 Works steadily.\r\n305 Needs to hand in labs.\r\n3 Good effort.\r\n' >"$work/COMMENTS.VX"
printf '[system]\ncommfilepath=%s/\n[school info]\nheading1=Maple High\nheading5=Room 12\n' "$work" >"$work/vx.ini"
# a class without marks: SCI30 with its marks taken out
python3 - "$work/SCI30.TXT" "$work/EMPTY.TXT" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
lines[2] = b'EMPTY'
lines[8] = b'0'
del lines[13:31]
open(sys.argv[2], 'wb').write(b'\r\n'.join(lines))
PY
cp "$work/SCI30.REC" "$work/EMPTY.REC"

# individual: descriptions and absences on, comments off by default
check "individual" 0 "$cli" print individual --date 'Mon 5 Jan 1998' --out "$work/ind.txt" "$work/SCI30"
has "individual" "$work/ind.txt" " 1. Ann Lee"
has "individual" "$work/ind.txt" "Mon 5 Jan 1998"
has "individual, absences" "$work/ind.txt" "  2 absences    1 lates"
has "individual, legend" "$work/ind.txt" "T1=Unit 1 test-0915"
lacks "individual, no comments" "$work/ind.txt" "1-"
check "individual, switched" 0 "$cli" print individual --options "$work/vx.ini" --no-descriptions --no-absences \
  --comments --size Large --out "$work/ind2.txt" "$work/SCI30"
lacks "individual, no legend" "$work/ind2.txt" "T1=Unit"
lacks "individual, no absences" "$work/ind2.txt" "absences"
has "individual, comments file" "$work/ind2.txt" $'1-Works steadily.\r\n2-\r\n3-\r\n4-Needs to hand in labs.\r\n5-\r\n'
has "individual, comment 3" "$work/ind2.txt" $'3-Good effort.\r\n'

# the list is positions in stored order: printed in that order, each once
check "individual, list" 0 "$cli" print individual --students 3,1,1-1 --out "$work/list.txt" "$work/SCI30"
lacks "individual, list" "$work/list.txt" "Bo Chan"
python3 - "$work/list.txt" <<'PY' || fail=1
import sys
t = open(sys.argv[1], 'rb').read()
ok = t.count(b' 1. Ann Lee') == 1 and t.count(b' 3. Cy Dorval') == 1 and t.index(b'Ann Lee') < t.index(b'Cy Dorval')
if not ok:
    print('FAIL individual, list: not 1 then 3, once each')
sys.exit(0 if ok else 1)
PY
for list in 4 0 "1,,2" "2-1" "x" ""; do
  check "list '$list' refused" 2 "$cli" print individual --students "$list" --out "$work/bad.txt" "$work/SCI30"
  [ -e "$work/bad.txt" ] && { echo "FAIL list '$list': a print file was written"; fail=1; }
done
check "position outside" 2 "$cli" print fullpage --students 1-4 --out "$work/bad.txt" "$work/SCI30"
has "position outside" "$work/err" "has no student 4"

# full page: every part on by default, one page per student
check "fullpage" 0 "$cli" print fullpage --options "$work/vx.ini" --date x --out "$work/fpr.txt" "$work/SCI30"
count "fullpage, page breaks" "$work/fpr.txt" 014 2
has "fullpage, title" "$work/fpr.txt" "Term 2                              REPORT"
has "fullpage, heading 1" "$work/fpr.txt" "Maple High"$'\r\n'
has "fullpage, heading 5" "$work/fpr.txt" "Room 12"$'\r\n'
has "fullpage, average" "$work/fpr.txt" " CLASS AVE"
has "fullpage, comments" "$work/fpr.txt" "1-Works steadily."
has "fullpage, signature" "$work/fpr.txt" "Signature of Parent or Guardian"
has "fullpage, absences" "$work/fpr.txt" " absences"
check "fullpage, parts off" 0 "$cli" print fullpage --title "TWENTY CHARACTERS OK" --no-comments --no-average \
  --no-absences --no-signature --students 2 --out "$work/fpr2.txt" "$work/SCI30"
has "fullpage, title of 20" "$work/fpr2.txt" "TWENTY CHARACTERS OK"
count "fullpage, one page" "$work/fpr2.txt" 014 0
for t in "CLASS AVE" "Ave   :" "1-" "Signature" "absences"; do lacks "fullpage, parts off" "$work/fpr2.txt" "$t"; done
check "title over 20" 2 "$cli" print fullpage --title "TWENTY-ONE CHARACTERS" --out "$work/bad.txt" "$work/SCI30"
has "title over 20" "$work/err" "longer than 20"
check "size not offered" 2 "$cli" print fullpage --size Huge --out "$work/bad.txt" "$work/SCI30"
check "individual takes no title" 2 "$cli" print individual --title X --out "$work/bad.txt" "$work/SCI30"

# a class without marks prints nothing
for r in individual fullpage; do
  check "$r, no marks" 1 "$cli" print $r --out "$work/none.txt" "$work/EMPTY"
  [ -e "$work/none.txt" ] && { echo "FAIL $r, no marks: a print file was written"; fail=1; }
done
check "no marks message" 1 "$cli" print individual --out "$work/none.txt" "$work/EMPTY"
[ "$(cat "$work/err")" = $'Class EMPTY has no marks\nOperation aborted' ] || { echo "FAIL no marks message"; cat "$work/err"; fail=1; }
check "no marks message" 1 "$cli" print fullpage --out "$work/none.txt" "$work/EMPTY"
[ "$(cat "$work/err")" = $'Class EMPTY has no marks.\nOperation aborted.' ] || { echo "FAIL no marks message"; cat "$work/err"; fail=1; }
check "refused class" 1 "$cli" print fullpage --out "$work/none.txt" "$work/NOSUCH"

# a protected class with the batch password
printf '[system]\npwoptionondef=1\n' >"$work/pw.ini"
check "protected, password" 0 "$cli" print individual --options "$work/pw.ini" --password secret1 --out "$work/pw.txt" "$work/SECRET"
check "protected, wrong" 1 "$cli" print fullpage --options "$work/pw.ini" --password nope --out "$work/pw.txt" "$work/SECRET"

# the PDF
for r in individual fullpage; do
  check "$r, pdf" 0 "$cli" print $r --pdf --out "$work/$r.pdf" "$work/SCI30"
  head -c 5 "$work/$r.pdf" | grep -q '%PDF-' || { echo "FAIL $r, pdf: not a PDF"; fail=1; }
done
if command -v pdfinfo >/dev/null; then
  pdfinfo "$work/fullpage.pdf" | grep -q '^Pages: *3$' || { echo "FAIL fullpage pdf: page count"; pdfinfo "$work/fullpage.pdf"; fail=1; }
fi
exit $fail
