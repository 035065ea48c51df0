#!/usr/bin/env bash
# Runs veltrix-cli on the class fixtures and checks exit codes, messages and output.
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
  grep -qF -- "$3" "$2" || { echo "FAIL $1: no '$3' in $(basename "$2")"; cat "$2"; fail=1; }
}
lacks() {
  ! grep -qF -- "$3" "$2" || { echo "FAIL $1: '$3' in $(basename "$2")"; fail=1; }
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

check "no subcommand" 2 "$cli"
check "unknown subcommand" 2 "$cli" frobnicate "$work/MATH10"
check "missing class path" 2 "$cli" show
check "save without destination" 2 "$cli" save "$work/MATH10"
check "unknown option" 2 "$cli" show --bogus "$work/MATH10"
exit $fail
