#!/usr/bin/env bash
# veltrix-cli explain on the class fixtures: its figures against show --calc for every student of
# every class with marks, whole and decimal, and the refusals.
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
has() { # description, file, text
  grep -qaF -- "$3" "$2" || { echo "FAIL $1: no '$3' in $(basename "$2")"; cat "$2"; fail=1; }
}

cp "$data"/classes/* "$work/"
printf '[misc]\nshowdecdef=1\n' >"$work/dec.ini"
compared=0
for txt in "$work"/*.TXT; do
  class=${txt%.TXT}
  "$cli" show --calc "$class" >"$work/show.json" 2>/dev/null || continue
  n=$(python3 -c 'import json,sys; c=json.load(open(sys.argv[1])); print(c["numofstudents"] if c["numofmarks"] > 0 else 0)' "$work/show.json")
  for i in $(seq 1 "$n"); do
    for opts in "" "--options $work/dec.ini"; do
      # shellcheck disable=SC2086
      check "explain $(basename "$class") $i" 0 "$cli" explain $opts "$class" "$i"
      python3 - "$work/show.json" "$work/out" "$i" "$opts" <<'PY' || fail=1
import json, sys
c = json.load(open(sys.argv[1]))
lines = open(sys.argv[2], encoding='utf-8').read().split('\n')
s = c['students'][int(sys.argv[3]) - 1]
fmt = '%.1f' if sys.argv[4] else '%.0f'
def shown(tail):
    return [l.rsplit(' ', 1)[1] for l in lines if (' = ' + tail + ' ') in l]
want_cats = [fmt % x for x in s['catmarks'] if x >= 0]
term = s['termmarks'][c['currentterm'] - 1]
want_term = [fmt % term] if term >= 0 else []
want_final = [fmt % s['finalmark']] if c['currentterm'] > 1 and s['finalmark'] >= 0 else []
got = (shown('category score'), shown('term mark'), shown('final mark'))
want = (want_cats, want_term, want_final)
if got != want:
    print('FAIL %s student %s %s: explained %s, show --calc %s' % (c['classname'], sys.argv[3], sys.argv[4], got, want))
    sys.exit(1)
PY
      compared=$((compared + 1))
    done
  done
done
echo "compared $compared explanations"
[ "$compared" -ge 10 ] || { echo "FAIL only $compared explanations compared"; fail=1; }

# a student by student number; the heading names the student
num=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["students"][1]["studnum"])' \
  <("$cli" show "$work/SCI30"))
check "by student number" 0 "$cli" explain "$work/SCI30" "$num"
has "by student number" "$work/out" "($num), student 2 of SCI30"
for bad in 0 4 99 x ""; do
  check "student '$bad' refused" 2 "$cli" explain "$work/SCI30" "$bad"
done
has "no such student" "$work/err" "has no student"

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
check "no marks" 1 "$cli" explain "$work/EMPTY" 1
has "no marks" "$work/err" "has no marks"
check "protected, no password" 1 "$cli" explain "$work/SECRET" 1
check "usage" 2 "$cli" explain "$work/SCI30"
exit $fail
