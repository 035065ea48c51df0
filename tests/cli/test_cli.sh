#!/usr/bin/env bash
# Runs veltrix-cli on the class fixtures and checks exit codes, messages and output.
source "$(dirname "$0")/common.sh" "$@"
# description, JSON file, expected JSON object: each key given must be there with that value;
# objects (also inside lists) are matched by the keys they give, everything else in full
json_has() {
  python3 - "$@" <<'EOF' || fail=1
import json, sys
what, path, want = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
got = json.load(open(path, encoding="utf-8"))
def match(w, g, at):
    if isinstance(w, dict):
        if not isinstance(g, dict):
            return [f"{at}: {g!r}"]
        return [e for k, v in w.items()
                for e in (match(v, g[k], f"{at}.{k}") if k in g else [f"{at}.{k} missing"])]
    if isinstance(w, list):
        if not isinstance(g, list) or len(g) != len(w):
            return [f"{at}: {g!r}, wanted {w!r}"]
        return [e for i, (x, y) in enumerate(zip(w, g)) for e in match(x, y, f"{at}[{i}]")]
    # true is not 1 and "1" is not 1
    if isinstance(w, bool) != isinstance(g, bool) or isinstance(w, str) != isinstance(g, str) or w != g:
        return [f"{at}: {g!r}, wanted {w!r}"]
    return []
errors = match(want, got, "")
for e in errors:
    print(f"FAIL {what}: {e}")
sys.exit(1 if errors else 0)
EOF
}
# description, two JSON files, keys allowed to differ: the rest must be equal
json_same() {
  python3 - "$@" <<'EOF' || fail=1
import json, sys
what, a, b, skip = sys.argv[1], sys.argv[2], sys.argv[3], set(sys.argv[4:])
ja, jb = (json.load(open(p, encoding="utf-8")) for p in (a, b))
keys = (set(ja) | set(jb)) - skip
diff = sorted(k for k in keys if ja.get(k) != jb.get(k))
for k in diff:
    print(f"FAIL {what}: {k} is {jb.get(k)!r}, wanted {ja.get(k)!r}")
sys.exit(1 if diff else 0)
EOF
}

cp "$data"/classes/* "$work/"
printf '[system]\npwoptionondef=1\n' >"$work/pw.ini"
# the fixtures' own mark groups, so nothing they store is stale
printf '[mark groups]\nnummkgroupsdef=3\nstart1=80\nstop1=100\nletgrade1=A\nstart2=50\nstop2=79\nletgrade2=B\nstart3=0\nstop3=49\nletgrade3=C\n' >"$work/groups.ini"

check "show" 0 "$cli" show --options "$work/groups.ini" "$work/MATH10"
has "show fresh results" "$work/out" '"termmarksok": true'
check "show, other mark groups" 0 "$cli" show "$work/MATH10"
has "show stale results" "$work/out" '"termmarksok": false'
check "show" 0 "$cli" show --options "$work/groups.ini" "$work/MATH10"
has "show" "$work/out" '"classname": "MATH10"'
has "show utf-8" "$work/out" '"classdesc": "Études 10"'
has "show protected" "$work/out" '"protected": false'
has "show no value" "$work/out" '"finalmark": -1.0'
has "show real" "$work/out" '"termavg": ['
lacks "show no password" "$work/out" 'NOPASSWORD'
cp "$work/out" "$work/show1"

check "protected, option off" 1 "$cli" show --password SECRET1 "$work/SECRET"
has "protected, option off" "$work/err" "Class SECRET is password-protected."
has "protected, option off" "$work/err" "Turn on Password Prompt in Display/Options/System."
check "wrong password" 1 "$cli" show --options "$work/pw.ini" --password NOPE "$work/SECRET"
has "wrong password" "$work/err" "Invalid Password for SECRET !"
lacks "wrong password, no retry" "$work/err" "Try again."
check "no password" 1 "$cli" show --options "$work/pw.ini" "$work/SECRET"
check "lower-case password" 0 "$cli" show --options "$work/pw.ini" --password secret1 "$work/SECRET"
has "lower-case password" "$work/out" '"protected": true'
lacks "password never printed" "$work/out" 'SECRET1'

check "missing class" 1 "$cli" show "$work/NOSUCH"
has "missing class" "$work/err" "No such class"
has "missing class" "$work/err" "File not found."

mkdir "$work/dest"
check "save" 0 "$cli" save --options "$work/groups.ini" "$work/MATH10" "$work/dest"
[ -f "$work/dest/MATH10.REC" ] && [ -f "$work/dest/MATH10.TXT" ] || { echo "FAIL save: files missing"; fail=1; }
check "show saved" 0 "$cli" show --options "$work/groups.ini" "$work/dest/MATH10"
cmp -s "$work/out" "$work/show1" || { echo "FAIL save: saved class shows differently"; diff "$work/show1" "$work/out" | head; fail=1; }
check "save to missing directory" 1 "$cli" save "$work/MATH10" "$work/nowhere"
has "save to missing directory" "$work/err" "Invalid drive number."

# Older file versions (tests/core/oldclassfiles.h builds these fixtures): one class in each layout.
# What the files hold as entered, then the results they cached.
old_raw='"classdesc": "Science 9 - old", "protected": false, "numofstudents": 3, "numofterms": 2,
  "currentterm": 2, "numofcats": 2, "numofmarks": 3, "catname": ["Tests", "Labs"], "catweight": [70, 30],
  "marks": [{"markname": "T1", "markdate": "0915", "markdesc": "Unit 1 test", "marktotal": 50, "markcat": 1},
            {"markname": "L1", "markdate": "0922", "markdesc": "Lab report", "marktotal": 10, "markcat": 2},
            {"markname": "T2", "markdate": "1006", "markdesc": "NONE", "marktotal": 40, "markcat": 1}],
  "termweight": [40, 60],
  "students": [
    {"name": "Ann Lee", "studnum": "90001", "homeform": "9A", "telephone": "555-0101", "absences": 2,
     "lates": 1, "comments": [12, -1, -2, 305, -1], "marks": [43, 9, 35]},
    {"name": "Bo Chan", "studnum": "90002", "homeform": "9B", "telephone": "5550102999", "absences": 0,
     "lates": 3, "comments": [-1, -1, -1, -1, -1], "marks": [40, -1, 30]},
    {"name": "Cy Dorval", "studnum": "90003", "homeform": "9A", "telephone": "", "absences": 5,
     "lates": 0, "comments": [1, 2, 3, 4, 5], "marks": [-1, 7, -1]}]'
old_cached='"catavg": [83.5, 80], "termavg": [72, 81.25],
  "marks": [{"markavg": 41.5}, {"markavg": 8}, {"markavg": 32.5}],
  "termgroupcount": [1, 1, 1, 0, 0, 0, 0, 0, 0, 0], "finalgroupcount": [2, 0, 1, 0, 0, 0, 0, 0, 0, 0],
  "termmedian": 82, "termstddev": 4.5, "finalavg": 78, "finalmedian": 77, "finalstddev": 3.5,
  "calcthreshold": 0, "saved": true, "termmarksok": false,
  "students": [{"catmarks": [86, 90], "termmarks": [70, 88], "finalmark": 81},
               {"catmarks": [77.75, -1], "termmarks": [74, -1], "finalmark": -1},
               {"catmarks": [-1, 70], "termmarks": [-1, 70], "finalmark": 70}]'
abc='"nummkgroups": 3, "mkgroups": [{"low": 80, "high": 100, "letter": "A"},
  {"low": 50, "high": 79, "letter": "B"}, {"low": 0, "high": 49, "letter": "C"}]'
# before mark groups were stored every class had this table (the options' default too)
af='"nummkgroups": 6, "mkgroups": [{"low": 80, "high": 100, "letter": "A"},
  {"low": 70, "high": 79, "letter": "B"}, {"low": 60, "high": 69, "letter": "C"},
  {"low": 50, "high": 59, "letter": "D"}, {"low": 20, "high": 49, "letter": "E"},
  {"low": 0, "high": 19, "letter": "F"}]'
# class, options file, expected fileversion, groups, statsbasis, statsok ("-": none)
while read -r cls opts version groups basis statsok; do
  optarg=()
  [ "$opts" != - ] && optarg=(--options "$work/$opts")
  [ "$basis" = - ] && basis=
  check "show $cls" 0 "$cli" show "${optarg[@]}" "$work/$cls"
  [ -s "$work/err" ] && { echo "FAIL show $cls: said"; cat "$work/err"; fail=1; }
  json_has "show $cls" "$work/out" "{\"fileversion\": $version, \"classname\": \"$cls\", $old_raw}"
  json_has "show $cls results" "$work/out" "{$old_cached}"
  json_has "show $cls groups" "$work/out" "{${!groups}, \"statsbasis\": \"$basis\", \"statsok\": $statsok}"
  cp "$work/out" "$work/$cls.show"
  lacks "show $cls password" "$work/out" 'NOPASSWORD'

  # saved again it is a 4.0 class holding the same data and the freshly calculated results
  mkdir "$work/new-$cls"
  check "save $cls" 0 "$cli" save "${optarg[@]}" "$work/$cls" "$work/new-$cls"
  [ "$(head -n 1 "$work/new-$cls/$cls.TXT")" = $'4.0\r' ] || { echo "FAIL save $cls: not a 4.0 text file"; fail=1; }
  [ "$(stat -c %s "$work/new-$cls/$cls.REC")" = $((3 * 796)) ] || { echo "FAIL save $cls: record size"; fail=1; }
  check "show saved $cls" 0 "$cli" show "${optarg[@]}" "$work/new-$cls/$cls"
  cp "$work/out" "$work/$cls.saved"
  json_has "show saved $cls" "$work/$cls.saved" "{\"fileversion\": 4.0, \"classname\": \"$cls\", $old_raw}"
  json_has "show saved $cls flags" "$work/$cls.saved" \
    "{${!groups}, \"statsbasis\": \"Term\", \"saved\": true, \"termmarksok\": true, \"statsok\": true}"
  check "show --calc $cls" 0 "$cli" show --calc "${optarg[@]}" "$work/$cls"
  json_same "saved $cls against its calculation" "$work/out" "$work/$cls.saved" fileversion
done <<'EOF'
SCI30 - 3.0 af - false
SCI315 groups.ini 3.15 abc - false
SCI35 groups.ini 3.5 abc Term true
EOF
# the three layouts give one class
json_same "3.15 and 3.5" "$work/SCI315.show" "$work/SCI35.show" fileversion classname statsbasis statsok
json_same "3.0 and 3.5" "$work/SCI30.show" "$work/SCI35.show" fileversion classname statsbasis statsok \
  nummkgroups mkgroups

# an old class whose password line is empty is protected by the fallback password, also once saved
sed '2s/.*/\r/' "$work/SCI35.TXT" >"$work/PWOLD.TXT"
cp "$work/SCI35.REC" "$work/PWOLD.REC"
check "old class, empty password line" 1 "$cli" show "$work/PWOLD"
has "old class, empty password line" "$work/err" "Class PWOLD is password-protected."
check "old class, fallback password" 0 "$cli" show --options "$work/pw.ini" --password marigold "$work/PWOLD"
has "old class, fallback password" "$work/out" '"protected": true'
mkdir "$work/new-PWOLD"
check "save old protected class" 0 "$cli" save --options "$work/pw.ini" --password MARIGOLD "$work/PWOLD" "$work/new-PWOLD"
# saved under the name it was opened by, not the one its text file holds
[ -e "$work/new-PWOLD/PWOLD.TXT" ] && [ ! -e "$work/new-PWOLD/SCI35.TXT" ] || { echo "FAIL saved old class: wrong name"; ls "$work/new-PWOLD"; fail=1; }
check "saved old class without password" 1 "$cli" show --options "$work/pw.ini" "$work/new-PWOLD/PWOLD"
has "saved old class without password" "$work/err" "Invalid Password for PWOLD !"
check "saved old class, fallback password" 0 "$cli" show --options "$work/pw.ini" --password MARIGOLD "$work/new-PWOLD/PWOLD"
lacks "saved old class, password never printed" "$work/out" 'MARIGOLD'

for cls in SCI25 SCI305; do
  check "refused $cls" 1 "$cli" show "$work/$cls"
  [ "$(cat "$work/err")" = "$cls - Incompatible version." ] || { echo "FAIL refused $cls: said"; cat "$work/err"; fail=1; }
  [ -s "$work/out" ] && { echo "FAIL refused $cls: printed"; fail=1; }
  mkdir "$work/new-$cls"
  check "save refused $cls" 1 "$cli" save "$work/$cls" "$work/new-$cls"
  [ -z "$(ls -A "$work/new-$cls")" ] || { echo "FAIL save refused $cls: wrote files"; fail=1; }
done

# --calc runs the program's calculation with the settings' statistics basis, in show as in save
cat "$work/groups.ini" >"$work/final.ini"
printf '[class]\nstatsprintdef=Final\n' >>"$work/final.ini"
check "show --calc, basis Final" 0 "$cli" show --calc --options "$work/final.ini" "$work/MATH10"
json_has "show --calc, basis Final" "$work/out" '{"statsbasis": "Final", "statsok": true, "termmarksok": true}'
cp "$work/out" "$work/calc-final"
mkdir "$work/dest-final"
check "save --calc, basis Final" 0 "$cli" save --calc --options "$work/final.ini" "$work/MATH10" "$work/dest-final"
check "show saved, basis Final" 0 "$cli" show --options "$work/final.ini" "$work/dest-final/MATH10"
json_same "show --calc and save --calc" "$work/calc-final" "$work/out"

# the choice options take only the dialogs' texts; a setting naming no choice prints as it always did:
# a statistics basis it does not name prints no block, a size it does not name prints large
check "print, size not offered" 2 "$cli" print marks --size Huge --out "$work/x.txt" "$work/MATH10"
has "print, size not offered" "$work/err" "--size: Huge not in {Large,Medium,Small,Tiny}"
check "print, sort not offered" 2 "$cli" print marks --sort Name --out "$work/x.txt" "$work/MATH10"
has "print, sort not offered" "$work/err" \
  "--sort: Name not in {Student Name,Student Number,Home Form,Term Mark,Final Mark,Random}"
printf '[class]\nstatsprintdef=final\n[system]\nprintsizedef=Huge\n' >"$work/misspelt.ini"
printf '[class]\nstatsprintdef=None\n' >"$work/none.ini"
check "print, misspelt settings" 0 "$cli" print marks --options "$work/misspelt.ini" --date x --out "$work/misspelt.txt" "$work/MATH10"
check "print, no statistics, large" 0 "$cli" print marks --options "$work/none.ini" --date x --out "$work/none.txt" "$work/MATH10"
cmp -s "$work/misspelt.txt" "$work/none.txt" || { echo "FAIL print, misspelt settings: not as None and Large"; fail=1; }
lacks "print, misspelt settings" "$work/misspelt.txt" "MARK STATISTICS"

# the password from a file (its first line), or from the environment; --password wins over both
printf 'secret1\r\nsecond line\n' >"$work/pw.txt"
printf 'nope\n' >"$work/wrong.txt"
check "password file" 0 "$cli" show --options "$work/pw.ini" --password-file "$work/pw.txt" "$work/SECRET"
has "password file" "$work/out" '"protected": true'
check "password file, wrong" 1 "$cli" show --options "$work/pw.ini" --password-file "$work/wrong.txt" "$work/SECRET"
has "password file, wrong" "$work/err" "Invalid Password for SECRET !"
check "password from a pipe" 0 "$cli" show --options "$work/pw.ini" --password-file <(printf secret1) "$work/SECRET"
check "password file, missing" 2 "$cli" show --options "$work/pw.ini" --password-file "$work/nofile" "$work/SECRET"
check "password and password file" 2 "$cli" show --password x --password-file "$work/pw.txt" "$work/SECRET"
check "password from the environment" 0 env VELTRIX_PASSWORD=secret1 "$cli" show --options "$work/pw.ini" "$work/SECRET"
check "--password before the environment" 1 env VELTRIX_PASSWORD=secret1 "$cli" show --options "$work/pw.ini" --password nope "$work/SECRET"
check "password file before the environment" 0 env VELTRIX_PASSWORD=nope "$cli" show --options "$work/pw.ini" --password-file "$work/pw.txt" "$work/SECRET"
mkdir "$work/dest-pw"
check "save, password file" 0 "$cli" save --options "$work/pw.ini" --password-file "$work/pw.txt" "$work/SECRET" "$work/dest-pw"
check "print, password file" 0 "$cli" print marks --options "$work/pw.ini" --password-file "$work/pw.txt" --out "$work/pw-print.txt" "$work/SECRET"
check "print, password from the environment" 0 env VELTRIX_PASSWORD=secret1 "$cli" print marks --options "$work/pw.ini" --out "$work/pw-print.txt" "$work/SECRET"
lacks "print, password never printed" "$work/pw-print.txt" 'SECRET1'

# messages of a batch say which class they concern
head -c 1000 "$work/SCI35.REC" >"$work/SHORT.REC"
cp "$work/SCI35.TXT" "$work/SHORT.TXT"
check "batch with refused classes" 1 "$cli" print marks --out "$work/batch.txt" "$work/MATH10" "$work/NOSUCH" "$work/SHORT" "$work/SCI25"
has "batch, missing class" "$work/err" "$work/NOSUCH: No such class"
has "batch, missing class" "$work/err" "$work/NOSUCH: File not found."
has "batch, short class" "$work/err" "$work/SHORT: Disk read error."
has "batch, message naming its class" "$work/err" "SCI25 - Incompatible version."
lacks "batch, named once" "$work/err" ": SCI25 - Incompatible"
check "show, short class" 1 "$cli" show "$work/SHORT"
has "show, short class" "$work/err" "$work/SHORT: Disk read error."

# control bytes in a student's name print as spaces: no page break, escape or extra line
python3 - "$work/MATH10.REC" "$work/CTRL.REC" <<'PY'
import sys
rec = bytearray(open(sys.argv[1], "rb").read())
name = b"Ann\x0cLee\x1b[0m\r\nX"
rec[0] = len(name)
rec[1:1 + len(name)] = name
open(sys.argv[2], "wb").write(rec)
PY
sed '3s/.*/CTRL\r/' "$work/MATH10.TXT" >"$work/CTRL.TXT"
check "print control bytes" 0 "$cli" print marks --out "$work/ctrl.txt" "$work/CTRL"
check "print without them" 0 "$cli" print marks --out "$work/plain.txt" "$work/MATH10"
python3 - "$work/ctrl.txt" "$work/plain.txt" <<'PY' || fail=1
import sys
ctrl, plain = (open(p, "rb").read() for p in sys.argv[1:])
bad = sorted({b for b in ctrl.replace(b"\r\n", b"") if b < 0x20 or b == 0x7f})
if bad:
    print("FAIL print control bytes: bytes", bad, "in the print file")
if ctrl.count(b"\r\n") != plain.count(b"\r\n"):
    print("FAIL print control bytes: line count", ctrl.count(b"\r\n"), "wanted", plain.count(b"\r\n"))
if b"Ann Lee [0m  X" not in ctrl:
    print("FAIL print control bytes: name not spaced")
sys.exit(1 if bad or ctrl.count(b"\r\n") != plain.count(b"\r\n") or b"Ann Lee [0m  X" not in ctrl else 0)
PY

# the PDF: standard error holds the tool's messages only, and a full disk is a failure
if "$cli" print marks --pdf --out "$work/probe.pdf" "$work/MATH10" >/dev/null 2>&1; then
  check "pdf without XDG_RUNTIME_DIR" 0 env -u XDG_RUNTIME_DIR "$cli" print marks --pdf --out "$work/m.pdf" "$work/MATH10"
  [ -s "$work/err" ] && { echo "FAIL pdf: said"; cat "$work/err"; fail=1; }
  if command -v pdfinfo >/dev/null; then
    check "pdf control bytes" 0 "$cli" print marks --pdf --no-descriptions --out "$work/ctrl.pdf" "$work/CTRL"
    pdfinfo "$work/ctrl.pdf" | grep -q '^Pages: *1$' || { echo "FAIL pdf control bytes: page count"; pdfinfo "$work/ctrl.pdf"; fail=1; }
  fi
  # a device or a pipe is written in place, and a failed write is one
  check "pdf to /dev/full" 1 "$cli" print marks --pdf --out /dev/full "$work/MATH10"
  [ "$(cat "$work/err")" = "Disk write error." ] || { echo "FAIL pdf to /dev/full: said"; cat "$work/err"; fail=1; }
  mkfifo "$work/pdf.pipe"
  cat "$work/pdf.pipe" >"$work/piped.pdf" &
  check "pdf to a pipe" 0 limited "$cli" print marks --pdf --out "$work/pdf.pipe" "$work/MATH10"
  wait
  [ -p "$work/pdf.pipe" ] || { echo "FAIL pdf to a pipe: the pipe was replaced"; fail=1; }
  tail -c 8 "$work/piped.pdf" | grep -q '%%EOF' || { echo "FAIL pdf to a pipe: not a whole PDF"; fail=1; }
  # the bar chart: PDF only, the basis named in the header, the bars drawn
  check "bargraph without --pdf" 2 "$cli" print bargraph --out "$work/bg.pdf" "$work/SCI30"
  has "bargraph without --pdf" "$work/err" "only as PDF"
  [ -e "$work/bg.pdf" ] && { echo "FAIL bargraph without --pdf: wrote a file"; fail=1; }
  check "bargraph, basis not offered" 2 "$cli" print bargraph --pdf --basis None --out "$work/bg.pdf" "$work/SCI30"
  check "bargraph of a missing class" 1 "$cli" print bargraph --pdf --out "$work/bg.pdf" "$work/NOSUCH"
  for basis in Term Final; do
    check "bargraph $basis" 0 "$cli" print bargraph --pdf --basis $basis --date "Tue 22 Dec 2026" --out "$work/bg-$basis.pdf" "$work/SCI30"
    if command -v pdftotext >/dev/null; then
      pdftotext -layout "$work/bg-$basis.pdf" "$work/bg-$basis.txt"
      has "bargraph $basis" "$work/bg-$basis.txt" "MARK DISTRIBUTION - $basis"
      has "bargraph $basis" "$work/bg-$basis.txt" "SCI30 - Science 9"
      has "bargraph $basis" "$work/bg-$basis.txt" "Tue 22 Dec 2026"
      has "bargraph $basis" "$work/bg-$basis.txt" "Term 2"
      has "bargraph $basis" "$work/bg-$basis.txt" "80   - 100"
    fi
  done
  if command -v pdftoppm >/dev/null; then
    pdftoppm -r 30 -singlefile "$work/bg-Term.pdf" "$work/bg" # bg.ppm
    python3 - "$work/bg.ppm" <<'PY' || { echo "FAIL bargraph: no navy bars on the page"; fail=1; }
import sys
data = open(sys.argv[1], "rb").read()
# P6 header: magic, width, height, maxval, then RGB bytes
parts = data.split(maxsplit=4)
pixels = parts[4]
navy = sum(1 for i in range(0, len(pixels) - 2, 3)
           if pixels[i] < 20 and pixels[i + 1] < 20 and 100 < pixels[i + 2] < 160)
sys.exit(0 if navy > 10 else 1)
PY
  fi
  check "bargraph to /dev/full" 1 "$cli" print bargraph --pdf --out /dev/full "$work/SCI30"
  [ "$(cat "$work/err")" = "Disk write error." ] || { echo "FAIL bargraph to /dev/full: said"; cat "$work/err"; fail=1; }
  mkdir "$work/full"
  if mount -t tmpfs -o size=8k tmpfs "$work/full" 2>/dev/null; then
    check "pdf on a full disk" 1 "$cli" print marks --pdf --out "$work/full/m.pdf" "$work/MATH10"
    [ "$(cat "$work/err")" = "Disk write error." ] || { echo "FAIL pdf on a full disk: said"; cat "$work/err"; fail=1; }
    umount "$work/full"
  else
    echo "skipped: pdf on a full disk (mounting a small tmpfs needs root)"
  fi
else
  echo "FAIL pdf: the PDF module does not print"; fail=1
fi

# an options file that is a pipe or a device is refused at once, not read for ever
mkfifo "$work/fifo.ini"
ln -s /dev/zero "$work/zero.ini"
for f in fifo.ini zero.ini; do
  check "options file $f" 1 limited "$cli" show --options "$work/$f" "$work/MATH10"
  has "options file $f" "$work/err" "Cannot read options file $work/$f: not a regular file"
  check "print, options file $f" 1 limited "$cli" print marks --options "$work/$f" --out "$work/x.txt" "$work/MATH10"
done

# Recommended/Write: the R/W term 2 reached by SCI30 and SCI35, not by MATH10 (term 1), which is
# skipped with its message without failing; a class that does not load fails the run
printf '[class]\nrwterm=2\nrwmark=65\n' >"$work/rw.ini"
check "print rw" 0 "$cli" print rw --options "$work/rw.ini" --term-min 0 --date x --out "$work/rw.txt" "$work/SCI30" "$work/MATH10" "$work/SCI35"
has "print rw wrong term" "$work/err" "No R/W report for MATH10."
has "print rw wrong term" "$work/err" "Wrong Term."
has "print rw" "$work/rw.txt" "RECOMMENDED/WRITE REPORT"
python3 - "$work/rw.txt" <<'EOF2' || fail=1
import sys
t = open(sys.argv[1], "rb").read()
# two classes printed, one break between them: none after the skipped class
if t.count(b"RECOMMENDED/WRITE REPORT") != 2 or t.count(b"\f") != 1:
    print("FAIL print rw: classes or page breaks", t.count(b"RECOMMENDED/WRITE REPORT"), t.count(b"\f")); sys.exit(1)
EOF2
check "print rw, a class missing" 1 "$cli" print rw --options "$work/rw.ini" --out "$work/rw.txt" "$work/SCI30" "$work/NOSUCH"
has "print rw, a class missing" "$work/err" "NOSUCH"
has "print rw, the others print" "$work/rw.txt" "RECOMMENDED/WRITE REPORT"
check "print rw, only wrong terms" 0 "$cli" print rw --out "$work/rw.txt" "$work/MATH10"
for v in 150 -1 abc 100.5; do
  check "print rw --final-min $v" 2 "$cli" print rw --final-min "$v" --out "$work/x.txt" "$work/SCI30"
  has "print rw --final-min $v" "$work/err" "range 0 to 100"
  check "print rw --term-min $v" 2 "$cli" print rw --term-min "$v" --out "$work/x.txt" "$work/SCI30"
done
check "print rw --final-min 64.9" 0 "$cli" print rw --options "$work/rw.ini" --final-min 64.9 --out "$work/x.txt" "$work/SCI30"
# student information: every class, a page break between them
check "print studentinfo" 0 "$cli" print studentinfo --date x --out "$work/si.txt" "$work/MATH10" "$work/SCI30"
has "print studentinfo" "$work/si.txt" "STUDENT INFORMATION"
has "print studentinfo" "$work/si.txt" "TELEPHONE   ABS  LATES TERM  FINAL"
python3 - "$work/si.txt" <<'EOF2' || fail=1
import sys
t = open(sys.argv[1], "rb").read()
if t.count(b"\f") != 1:
    print("FAIL print studentinfo: page breaks", t.count(b"\f")); sys.exit(1)
EOF2
check "print studentinfo, columns off" 0 "$cli" print studentinfo --no-number --no-homeform --no-telephone --no-absences --no-lates --no-term --no-final --comments --date x --out "$work/si-off.txt" "$work/MATH10"
has "print studentinfo, comments" "$work/si-off.txt" "5-"
lacks "print studentinfo, columns off" "$work/si-off.txt" "555-0100"
check "print studentinfo, a class missing" 1 "$cli" print studentinfo --out "$work/si.txt" "$work/NOSUCH" "$work/MATH10"
has "print studentinfo, the others print" "$work/si.txt" "MATH10"
check "print studentinfo, unknown flag" 2 "$cli" print studentinfo --no-names --out "$work/si.txt" "$work/MATH10"
if "$cli" print marks --pdf --out "$work/probe.pdf" "$work/MATH10" >/dev/null 2>&1; then
  check "print rw pdf" 0 "$cli" print rw --options "$work/rw.ini" --pdf --out "$work/rw.pdf" "$work/SCI30"
  check "print studentinfo pdf" 0 "$cli" print studentinfo --pdf --out "$work/si.pdf" "$work/SCI30"
  head -c 5 "$work/rw.pdf" | grep -q '%PDF-' || { echo "FAIL print rw pdf: not a PDF"; fail=1; }
  head -c 5 "$work/si.pdf" | grep -q '%PDF-' || { echo "FAIL print studentinfo pdf: not a PDF"; fail=1; }
fi

check "no subcommand" 2 "$cli"
check "unknown subcommand" 2 "$cli" frobnicate "$work/MATH10"
check "missing class path" 2 "$cli" show
check "save without destination" 2 "$cli" save "$work/MATH10"
check "unknown option" 2 "$cli" show --bogus "$work/MATH10"
exit $fail
