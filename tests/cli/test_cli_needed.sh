#!/usr/bin/env bash
# veltrix-cli needed on the class fixtures: the figures, the default target
# from the options, and the refusals.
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
line() { # description, student name, expected needed mark
  local got
  got=$(grep -F -- "$2" "$work/out" | cut -c33-)
  [ "$got" = "$3" ] || { echo "FAIL $1: $2 needs '$got', wanted '$3'"; cat "$work/out"; fail=1; }
}
cp "$data"/classes/* "$work/"

# SCI35 is in term 2 of 2, weights 40 and 60; term 1 marks 70, 74 and none.
check "needed, default target" 0 "$cli" needed "$work/SCI35"
grep -qF "Term 2 mark needed for a final mark of 65.0" "$work/out" || { echo "FAIL heading"; cat "$work/out"; fail=1; }
line "needed, default target" "Ann Lee" 61.7
line "needed, default target" "Bo Chan" 59.0
line "needed, no earlier mark" "Cy Dorval" 65.0
# Ann Lee's 70 gives 28 points of the final mark: each point above needs 1/0.6.
for t in "20:reached" "28:reached" "40:20.0" "88:100.0" "88.1:out of reach" "100:out of reach"; do
  check "needed --target ${t%%:*}" 0 "$cli" needed --target "${t%%:*}" "$work/SCI35"
  line "needed --target ${t%%:*}" "Ann Lee" "${t#*:}"
done

printf '[class]\nrwmark=80\n' >"$work/rw.ini"
check "needed, target from the options" 0 "$cli" needed --options "$work/rw.ini" "$work/SCI35"
line "needed, target from the options" "Bo Chan" 84.0

check "needed, no such class" 1 "$cli" needed "$work/NOSUCH"
check "needed, protected" 1 "$cli" needed --password NOPE "$work/SECRET"
check "needed, target above 100" 2 "$cli" needed --target 101 "$work/SCI35"
check "needed, target not a number" 2 "$cli" needed --target lots "$work/SCI35"
check "needed, no class" 2 "$cli" needed
exit $fail
