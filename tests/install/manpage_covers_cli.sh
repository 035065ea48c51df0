#!/usr/bin/env bash
# Checks that the manual page of veltrix-cli has a section for every
# subcommand the tool offers and names every option of it there, so a new
# subcommand or option without its page fails here.
# Usage: manpage_covers_cli.sh VELTRIX-CLI PAGE (the page's source or .gz)
set -euo pipefail
cli=$1 page=$2
if [[ $page == *.gz ]]; then src=$(gzip -dc "$page"); else src=$(<"$page"); fi
src=$(sed 's/\\-/-/g' <<<"$src")
fail=0

# The text of the section ".SS NAME" up to the next heading.
section() {
  awk -v want=".SS $1" '$0 == want {on = 1; next} /^\.S[SH] / {on = 0} on' <<<"$src"
}

# Prints the subcommands listed by "CMD... --help".
subcommands() {
  "$cli" "$@" --help | awk '/^Subcommands:/ {on = 1; next} /^[^ ]/ {on = 0} on && NF {print $1}'
}

check() {
  local name="$*" text opts subs
  subs=$(subcommands "$@")
  if [ -n "$subs" ]; then
    for s in $subs; do check "$@" "$s"; done
    return
  fi
  text=$(section "$name")
  if [ -z "$text" ]; then
    echo "no section for: $name"; fail=1; return
  fi
  opts=$("$cli" "$@" --help | grep -oE -- '--[a-z][a-z0-9-]*' | grep -vx -- '--help' | sort -u)
  for o in $opts; do
    grep -qE -- "(^|[ \"])$o([ \"]|$)" <<<"$text" || { echo "$name: $o not in its section"; fail=1; }
  done
}

check
exit $fail
