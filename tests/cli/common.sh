# What the command-line test scripts share: the tool and fixtures from the
# arguments, a scratch directory, and the checks. Sourced, not run.
# Usage in a script: source "$(dirname "$0")/common.sh" "$@"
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
# runs a command that must neither hang nor fill memory
limited() { bash -c 'ulimit -v 2000000; exec timeout 20 "$@"' _ "$@"; }
has() { # description, file, text (the file may hold any bytes)
  grep -qaF -- "$3" "$2" || { echo "FAIL $1: no '$3' in $(basename "$2")"; cat "$2"; fail=1; }
}
lacks() {
  ! grep -qaF -- "$3" "$2" || { echo "FAIL $1: '$3' in $(basename "$2")"; fail=1; }
}
