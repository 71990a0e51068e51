#!/usr/bin/env bash
# Builds Morvane and runs every test; then builds the test programs again with
# AddressSanitizer and UndefinedBehaviorSanitizer (into build-asan/, only what the tests
# need: the core, the GUI library, the morvane tool, the shipped library and the test
# programs; no benchmarks) and runs the suite there too. Exits non-zero on any build or
# test failure; a sanitizer report ends its test program and so fails its test.
#
# MORVANE_SANITIZE=0 skips the sanitizer run for a quick local check; CI runs both.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
build="${MORVANE_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

if [ "${MORVANE_SANITIZE:-1}" = 0 ]; then
  echo "Sanitizer run skipped (MORVANE_SANITIZE=0)."
  exit 0
fi
asan="${MORVANE_ASAN_DIR:-$here/build-asan}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# Debug builds of different folders of the same tree still share their objects.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# -O1 keeps the instrumented build and its run quick while the reports stay exact.
cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DMORVANE_SANITIZE=ON -DMORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan" --target morvane_tests --parallel "$(nproc)"
# Leaks: Qt's font and platform set-up (fontconfig, the font database, the offscreen
# platform plugin) keeps caches for the life of the process that it never frees; those
# are listed in lsan.supp by the library that allocates them, so a leak of our own code
# is still reported. Everything else is left at the sanitizers' strict defaults.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$asan" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
