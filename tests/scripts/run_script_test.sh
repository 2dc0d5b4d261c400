#!/usr/bin/env bash
# Checks the two first-start scripts without building or installing anything:
# scripts/run.sh runs in a copy of the scripts folder with fake `cmake`,
# `dpkg-query` and program on the way, and must build the program's target
# alone before starting it; scripts/setup.sh must install what the program
# calls (xdg-open, from xdg-utils).
set -euo pipefail
source_dir="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build" "$work/bin"
cp "$source_dir/scripts/run.sh" "$source_dir/scripts/setup.sh" "$work/tree/scripts/"

# Every package reads as installed, so setup.sh installs nothing.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
printf 'install ok installed'
FAKE
# cmake records each call, one line each.
cat >"$work/bin/cmake" <<FAKE
#!/usr/bin/env bash
echo "\$*" >>"$work/cmake.log"
FAKE
# The program records its arguments and that it started after the builds.
cat >"$work/tree/build/lumareth" <<FAKE
#!/usr/bin/env bash
echo "started \$*" >>"$work/cmake.log"
FAKE
chmod +x "$work/bin/dpkg-query" "$work/bin/cmake" "$work/tree/build/lumareth"

PATH="$work/bin:$PATH" bash "$work/tree/scripts/run.sh" one two >/dev/null

fail() { echo "run_script_test: $*"; cat "$work/cmake.log"; exit 1; }
builds="$(grep -c -- '--build' "$work/cmake.log" || true)"
[ "$builds" = 1 ] || fail "expected one build call, got $builds"
grep -qx -- '--build build --target lumareth' "$work/cmake.log" \
  || fail "the build call does not name the program's target alone"
[ "$(tail -n 1 "$work/cmake.log")" = "started one two" ] \
  || fail "the program did not start last with the given arguments"

grep -Eq '^[[:space:]]*([a-z0-9.+-]+[[:space:]]+)*xdg-utils([[:space:]]|$)' "$source_dir/scripts/setup.sh" \
  || fail "setup.sh does not install xdg-utils"
echo "run_script_test: ok"
