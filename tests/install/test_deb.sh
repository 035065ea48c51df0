#!/usr/bin/env bash
# Builds the Debian package with cpack, checks it with lintian, unpacks it
# into a scratch root and runs the unpacked veltrix-cli on a fixture.
# Usage: test_deb.sh BUILD_DIR TEST_DATA_DIR VERSION; exit 77 (skipped) when a
# Debian tool is missing.
set -euo pipefail
build=$1 data=$2 version=$3
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/deps.sh test)"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
deb=$tmp/out/veltrix_${version}_amd64.deb
[ -f "$deb" ] || { echo "no $(basename "$deb"):"; ls "$tmp/out"; exit 1; }

# Dependencies come from the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || { echo "missing dependency: $lib"; fail=1; }
done

# Everything under /usr, nothing left at the build's own prefix.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || { echo "files outside /usr:"; echo "$outside"; fail=1; }

lintian --fail-on error --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || fail=1
cat "$tmp/lintian.log"
grep -q '^E: ' "$tmp/lintian.log" && fail=1

dpkg -x "$deb" "$tmp/root"
cli=$tmp/root/usr/bin/veltrix-cli
"$cli" show "$data/classes/MATH10" >"$tmp/show.json" || { echo "unpacked veltrix-cli show failed"; fail=1; }
grep -q '"classname"' "$tmp/show.json" || { echo "show printed no class"; fail=1; }
QT_QPA_PLATFORM=offscreen "$cli" print marks --pdf --out "$tmp/m.pdf" "$data/classes/MATH10" ||
  { echo "unpacked print --pdf failed"; fail=1; }
[ "$(head -c 5 "$tmp/m.pdf" 2>/dev/null)" = "%PDF-" ] || { echo "no PDF from the unpacked tool"; fail=1; }

[ $fail = 0 ] && echo "package: ok"
exit $fail
