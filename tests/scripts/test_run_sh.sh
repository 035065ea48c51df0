#!/usr/bin/env bash
# Runs scripts/run.sh in a copy of the checkout whose installer, cmake and
# program are stand-ins, and checks where the program starts and what is built.
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

repo="$work/checkout"
mkdir -p "$repo/scripts" "$work/bin" "$work/teacher"
cp "$src/scripts/run.sh" "$repo/scripts/run.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$repo/scripts/deps.sh"
# The stand-in cmake logs its arguments; a build makes a program that
# reports the directory it was started in and its arguments.
cat >"$work/bin/cmake" <<STUB
#!/usr/bin/env bash
echo "\$*" >>"$work/cmake.log"
if [ "\$1" = --build ]; then
  mkdir -p "\$2/src/app"
  printf '#!/usr/bin/env bash\npwd >"$work/started-in"\necho "\$*" >"$work/args"\n' >"\$2/src/app/veltrix"
  chmod +x "\$2/src/app/veltrix"
fi
STUB
chmod +x "$work/bin/cmake"

(cd "$work/teacher" && PATH="$work/bin:$PATH" bash "$repo/scripts/run.sh" -x MATH10) >"$work/out" 2>&1 || {
  echo "FAIL run.sh exited with $?"; cat "$work/out"; fail=1
}

started=$(cat "$work/started-in" 2>/dev/null)
if [ "$started" != "$(cd "$work/teacher" && pwd -P)" ] && [ "$started" != "$work/teacher" ]; then
  echo "FAIL started in '$started', not in the directory run.sh was called from"; fail=1
fi
[ "$(cat "$work/args" 2>/dev/null)" = "-x MATH10" ] || { echo "FAIL arguments: '$(cat "$work/args" 2>/dev/null)'"; fail=1; }
build=$(grep -- '^--build' "$work/cmake.log")
for target in veltrix veltrix-cli; do
  echo " $build " | grep -qE -- "[ ]$target[ ]" || { echo "FAIL $target not built: $build"; fail=1; }
done
# The build stays in the checkout; the teacher's directory gets nothing of it.
[ -x "$repo/build/src/app/veltrix" ] || { echo "FAIL no build in the checkout:"; cat "$work/cmake.log"; fail=1; }
[ -z "$(ls -A "$work/teacher")" ] || { echo "FAIL build files in the start directory: $(ls -A "$work/teacher")"; fail=1; }
exit $fail
