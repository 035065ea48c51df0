#!/usr/bin/env bash
# cmake --install into a scratch prefix: every file lands where the desktop
# looks for it, the menu entry, metainfo and manual pages pass their
# validators, the installed veltrix-cli finds its PDF module from there and
# the installed veltrix starts.
# Usage: test_install.sh BUILD_DIR TEST_DATA_DIR; exit 77 (skipped) when a
# validator is missing.
set -euo pipefail
build=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/deps.sh test)"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/opt/veltrix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"
fail=0

id=org.veltrix.Veltrix
expected=(
  bin/veltrix
  bin/veltrix-cli
  lib/veltrix/modules/veltrix-cli-pdf.so
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/veltrix.1.gz
  share/man/man1/veltrix-cli.1.gz
  share/doc/veltrix/copyright
  share/doc/veltrix/changelog.gz
)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; fail=1; }
done
for f in bin/veltrix bin/veltrix-cli; do
  [ -x "$prefix/$f" ] || { echo "not executable: $f"; fail=1; }
done

# Each bitmap is a PNG of its own size.
for size in 16 48 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24])) if d[:8]==b"\x89PNG\r\n\x1a\n" else print("not-png")' "$png")
  [ "$dims" = "$size $size" ] || { echo "$png: $dims"; fail=1; }
done

# Hints are advice (two main categories is one); warnings and errors fail.
out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || fail=1
grep -v ': hint: ' <<<"$out" | grep . && fail=1
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail=1
# The icon and the launchable the metainfo and the entry name must exist.
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || { echo "entry names another icon"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  { echo "metainfo launches another entry"; fail=1; }

# The manual pages format without a warning and cover the tool.
if command -v groff >/dev/null; then
  for p in veltrix veltrix-cli; do
    warn=$(gzip -dc "$prefix/share/man/man1/$p.1.gz" | groff -man -ww -z -Tutf8 2>&1 || true)
    [ -z "$warn" ] || { echo "$p.1: $warn"; fail=1; }
  done
fi
bash "$here/manpage_covers_cli.sh" "$prefix/bin/veltrix-cli" "$prefix/share/man/man1/veltrix-cli.1.gz" || fail=1

# The installed tool: a class shown, and a PDF through the module found
# relative to the program (the build tree's copy is not next to it).
"$prefix/bin/veltrix-cli" show "$data/classes/MATH10" >"$tmp/show.json"
grep -q '"classname"' "$tmp/show.json" || { echo "show printed no class"; fail=1; }
QT_QPA_PLATFORM=offscreen "$prefix/bin/veltrix-cli" print marks --pdf --out "$tmp/m.pdf" "$data/classes/MATH10" ||
  { echo "installed print --pdf failed"; fail=1; }
[ "$(head -c 5 "$tmp/m.pdf" 2>/dev/null)" = "%PDF-" ] || { echo "no PDF from the installed tool"; fail=1; }

QT_QPA_PLATFORM=offscreen "$prefix/bin/veltrix-cli" print bargraph --pdf --out "$tmp/b.pdf" "$data/classes/MATH10" ||
  { echo "installed print bargraph failed"; fail=1; }
[ "$(head -c 5 "$tmp/b.pdf" 2>/dev/null)" = "%PDF-" ] || { echo "no bar graph from the installed tool"; fail=1; }
# Without its module, --pdf fails and says where it looked.
mkdir -p "$tmp/lone/bin"
cp "$prefix/bin/veltrix-cli" "$tmp/lone/bin/"
if "$tmp/lone/bin/veltrix-cli" print marks --pdf --out "$tmp/x.pdf" "$data/classes/MATH10" 2>"$tmp/lone.err"; then
  echo "--pdf succeeded without its module"; fail=1
fi
grep -q "lone/bin/../lib/veltrix/modules/veltrix-cli-pdf.so" "$tmp/lone.err" ||
  { echo "the message does not name the installed place:"; cat "$tmp/lone.err"; fail=1; }

# The installed program starts, reaches its message loop and quits.
mkdir -p "$tmp/cfg" "$tmp/run"
started=$(cd "$tmp/run" && XDG_CONFIG_HOME=$tmp/cfg QT_QPA_PLATFORM=offscreen VELTRIX_MEASURE_STARTUP=1 \
  VELTRIX_QUIT_AFTER_MS=300 timeout 60 "$prefix/bin/veltrix" 2>&1) || { echo "installed veltrix failed"; fail=1; }
grep -q '^startup-ms ' <<<"$started" || { echo "installed veltrix did not start: $started"; fail=1; }

[ $fail = 0 ] && echo "install: ok"
exit $fail
