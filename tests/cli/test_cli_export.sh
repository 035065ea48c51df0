#!/usr/bin/env bash
# veltrix-cli export from outside: every cell of the CSV files and workbooks
# read back and compared with the class as `show --calc` gives it.
set -u
cli=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# the workbook library's own file goes here, and must not stay
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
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

# The reader: CSV through Python's csv module, xlsx by unzipping the sheet
# XML; each sheet compared cell by cell with what the class's JSON says.
cat >"$work/compare.py" <<'PY'
import csv, json, os, subprocess, sys, zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}

def fmt(x, dec):
    return "" if x < 0 else ("%.1f" if dec else "%.0f") % x

def round_mark(x):
    f = x - int(x)
    if abs(abs(f) - 0.5) < 0.00001:
        x = int(x) + (0.5 if x >= 0 else -0.5)
    return round(x)

def letter(d, x):
    if x < 0:
        return ""
    v = round_mark(x)
    for g in d["mkgroups"]:
        if g["low"] <= v <= g["high"]:
            return g["letter"]
    return ""

def expected(d, dec):
    shown = [k for k, w in enumerate(d["catweight"]) if w != 0]
    terms = d["currentterm"]
    final = terms > 1
    f = lambda x: fmt(x, dec)
    marks = d["marks"]
    rows = [["STUDENT NAME", "NUMBER", "H-F"] + [m["markname"] for m in marks]
            + [d["catname"][k] for k in shown] + [str(t) for t in range(1, terms + 1)] + (["F"] if final else [])]
    rows.append(["", "", ""] + [f(m["marktotal"]) for m in marks] + [f(d["catweight"][k]) for k in shown]
                + [f(100)] * (terms + final))
    for s in d["students"]:
        rows.append([s["name"], s["studnum"], s["homeform"]] + [f(x) for x in s["marks"]]
                    + [f(s["catmarks"][k]) for k in shown] + [f(x) for x in s["termmarks"][:terms]]
                    + ([f(s["finalmark"])] if final else []))
    rows.append(["AVERAGES (%)", "", ""] + [f(m["markavg"]) for m in marks] + [f(d["catavg"][k]) for k in shown]
                + [f(x) for x in d["termavg"][:terms]] + ([f(d["finalavg"])] if final else []))
    results = [["STUDENT NUMBER", "STUDENT NAME", "HOME FORM", "TERM MARK", "FINAL MARK", "LETTER GRADE"]]
    for s in d["students"]:
        results.append([s["studnum"], s["name"], s["homeform"], f(s["termmarks"][terms - 1]), f(s["finalmark"]),
                        letter(d, s["finalmark"])])
    return rows, results

def pad(rows):
    n = max(len(r) for r in rows)
    return [r + [""] * (n - len(r)) for r in rows]

def col_index(ref):
    n = 0
    for ch in ref:
        if not ch.isalpha():
            break
        n = n * 26 + ord(ch) - 64
    return n - 1

def read_xlsx(path):
    z = zipfile.ZipFile(path)
    strings = [("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
               for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS)] \
        if "xl/sharedStrings.xml" in z.namelist() else []
    names = [s.get("name") for s in ET.fromstring(z.read("xl/workbook.xml")).find("m:sheets", NS)]
    sheets = {}
    for i, name in enumerate(names, 1):
        root = ET.fromstring(z.read("xl/worksheets/sheet%d.xml" % i))
        rows = {}
        for row in root.iter("{%s}row" % NS["m"]):
            r = int(row.get("r")) - 1
            for c in row.findall("m:c", NS):
                if c.find("m:f", NS) is not None:
                    raise SystemExit("formula in " + name)
                v = c.find("m:v", NS)
                if c.get("t") == "s":
                    value = strings[int(v.text)]
                elif c.get("t") == "inlineStr":
                    value = "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))
                else:
                    value = float(v.text)
                rows.setdefault(r, {})[col_index(c.get("r"))] = value
        height = max(rows) + 1 if rows else 0
        width = max((max(r) + 1 for r in rows.values()), default=0)
        sheets[name] = [[rows.get(r, {}).get(c, "") for c in range(width)] for r in range(height)]
    return names, sheets

def same(what, got, want, numbers):
    ok = True
    got, want = pad(got), pad(want)
    if len(got) != len(want):
        print(f"FAIL {what}: {len(got)} rows, wanted {len(want)}")
        return False
    for r, (g, w) in enumerate(zip(got, want)):
        g = g + [""] * (len(w) - len(g))
        w = w + [""] * (len(g) - len(w))
        for c, (a, b) in enumerate(zip(g, w)):
            if numbers and isinstance(a, float):
                good = b != "" and abs(a - float(b)) < 1e-9 and c >= 3  # student columns stay text
            else:
                good = a == b
            if not good:
                print(f"FAIL {what}: row {r + 1} column {c + 1} is {a!r}, wanted {b!r}")
                ok = False
    return ok

# argv: kind (csv|xlsx), dec (0|1), results (0|1), options file or "-", output, class paths...
kind, dec, results, options, out, *classes = sys.argv[1:]
dec, results = dec == "1", results == "1"
ok = True
want = {}
for path in classes:
    cmd = [os.environ["CLI"], "show", "--calc"] + ([] if options == "-" else ["--options", options]) + [path]
    d = json.loads(subprocess.run(cmd, check=True, capture_output=True).stdout)
    marks, res = expected(d, dec)
    want[d["classname"]] = marks
    if results:
        want[d["classname"] + "-results"] = res
if kind == "csv":

    for name, rows in want.items():
        p = os.path.join(out, name + ".csv")
        raw = open(p, "rb").read()
        if b"\r\n" not in raw or raw.replace(b"\r\n", b"").count(b"\n"):
            print(f"FAIL {name}: lines do not end in CRLF")
            ok = False
        got = list(csv.reader(open(p, encoding="utf-8", newline="")))
        ok = same(name, got, rows, False) and ok
    extra = set(f[:-4] for f in os.listdir(out) if f.endswith(".csv")) - set(want)
    if extra:
        print(f"FAIL unexpected files {sorted(extra)}")
        ok = False
else:
    names, sheets = read_xlsx(out)
    if names != list(want):
        print(f"FAIL sheets {names}, wanted {list(want)}")
        ok = False
    for name in names:
        if name in want:
            ok = same(name, sheets[name], want[name], True) and ok
sys.exit(0 if ok else 1)
PY
compare() { CLI=$cli python3 "$work/compare.py" "$@" || { echo "FAIL compare $1 into $5"; fail=1; }; }

# a class whose names carry commas, quotes and accents (Windows-1252 bytes
# in the class), and students without any score
cp "$data"/classes/MATH10.* "$data"/classes/SCI30.* "$work/"
mkdir "$work/src"
{
  printf '    %-21s%-8s%-4s%s\r\n' 'DUBOIS, "JO" '$'\xc9''LODIE' 5551 10C 555-0101
  printf '    %-21s%-8s%-4s%s\r\n' 'O'"'"'HARA, '$'\xc5''SA' 5552 9A 555-0202
} >"$work/names.txt"
check "fixture" 0 "$cli" import "$work/names.txt" "$work/MATH10" "$work/src"
cp "$work"/SCI30.* "$work/src/"
classes=("$work/src/MATH10" "$work/src/SCI30")

mkdir "$work/csv"
check "csv with results" 0 "$cli" export csv --results --out "$work/csv" "${classes[@]}"
compare csv 0 1 - "$work/csv" "${classes[@]}"
grep -q '^"DUBOIS, ""JO"" ÉLODIE",5551,10C,,' "$work/csv/MATH10.csv" ||
  { echo "FAIL csv: the quoted name is not written as expected"; fail=1; }

check "workbook with results" 0 "$cli" export xlsx --results --out "$work/all.xlsx" "${classes[@]}"
compare xlsx 0 1 - "$work/all.xlsx" "${classes[@]}"

# decimal marks from the options; without --results only the marks
printf '[misc]\nshowdecdef=1\n' >"$work/dec.ini"
mkdir "$work/dec" "$work/books"
check "csv with decimals" 0 "$cli" export csv --options "$work/dec.ini" --out "$work/dec" "${classes[@]}"
compare csv 1 0 "$work/dec.ini" "$work/dec" "${classes[@]}"
check "a workbook per class" 0 "$cli" export xlsx --out "$work/books" "${classes[@]}"
compare xlsx 0 0 - "$work/books/MATH10.xlsx" "$work/src/MATH10"
compare xlsx 0 0 - "$work/books/SCI30.xlsx" "$work/src/SCI30"
check "one class to a named csv" 0 "$cli" export csv --results --out "$work/one.csv" "$work/src/SCI30"
[ -s "$work/one.csv" ] && [ -s "$work/one-results.csv" ] || { echo "FAIL one class: files missing"; fail=1; }

# 50 classes into one workbook, a sheet each in the order given
mkdir "$work/fifty"
many=()
for i in $(seq -w 1 50); do
  cp "$work/src/SCI30.TXT" "$work/fifty/C$i.TXT"
  cp "$work/src/SCI30.REC" "$work/fifty/C$i.REC"
  many+=("$work/fifty/C$i")
done
check "fifty classes" 0 "$cli" export xlsx --out "$work/fifty.xlsx" "${many[@]}"
compare xlsx 0 0 - "$work/fifty.xlsx" "${many[@]}"

# refusals: status 2 for an --out that does not fit, 1 for a class that cannot be read
while IFS='|' read -r what want args; do
  # shellcheck disable=SC2086
  check "$what" "$want" "$cli" export $args
done <<EOF2
missing directory|2|csv --out $work/nowhere $work/src/MATH10
two classes into one csv|2|csv --out $work/two.csv $work/src/MATH10 $work/src/SCI30
csv file for xlsx|2|xlsx --out $work/x.csv $work/src/MATH10
unknown format|2|pdf --out $work/csv $work/src/MATH10
no class|2|csv --out $work/csv
EOF2
mkdir "$work/partial"
check "a missing class" 1 "$cli" export csv --out "$work/partial" "$work/src/NOSUCH" "$work/src/SCI30"
grep -q NOSUCH "$work/err" || { echo "FAIL a missing class: not named in '$(cat "$work/err")'"; fail=1; }
[ -s "$work/partial/SCI30.csv" ] || { echo "FAIL a missing class: the other class was not written"; fail=1; }
[ ! -e "$work/partial/NOSUCH.csv" ] || { echo "FAIL a missing class: wrote a file for it"; fail=1; }
# two classes of one name: into a directory the second is refused, into a
# workbook it gets a sheet of its own
mkdir "$work/other" "$work/same"
cp "$work"/src/SCI30.* "$work/other/"
check "one name twice" 1 "$cli" export csv --out "$work/same" "$work/src/SCI30" "$work/other/SCI30"
grep -q "SCI30.csv is written already by another class" "$work/err" ||
  { echo "FAIL one name twice: said '$(cat "$work/err")'"; fail=1; }
check "one name twice, one workbook" 0 "$cli" export xlsx --out "$work/same.xlsx" "$work/src/SCI30" "$work/other/SCI30"
python3 -c 'import sys, zipfile; w = zipfile.ZipFile(sys.argv[1]).read("xl/workbook.xml").decode()
sys.exit(0 if "name=\"SCI30\"" in w and "name=\"SCI30 (2)\"" in w else 1)' "$work/same.xlsx" ||
  { echo "FAIL one name twice, one workbook: sheet names"; fail=1; }

# a target that cannot be written: the file writer's message, nothing left behind
for kind in xlsx csv; do
  check "$kind into a missing directory" 1 "$cli" export $kind --out "$work/gone/x.$kind" "$work/src/SCI30"
  [ "$(cat "$work/err")" = "$work/gone/x.$kind: Path not found." ] ||
    { echo "FAIL $kind into a missing directory: said '$(cat "$work/err")'"; fail=1; }
done
[ -z "$(ls -A "$work/tmp")" ] || { echo "FAIL temporary files left: $(ls -A "$work/tmp")"; fail=1; }
exit $fail
