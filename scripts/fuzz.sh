#!/usr/bin/env bash
# Builds one libFuzzer harness with clang (fuzz/fuzz_NAME.cpp, into build-fuzz/; not part
# of the normal build or of ctest) and runs it.
#
# Usage: scripts/fuzz.sh NAME [seconds, default 120] [extra libFuzzer flags]
#        scripts/fuzz.sh --list
#
# A harness NAME is three things in fuzz/: fuzz_NAME.cpp (LLVMFuzzerTestOneInput), a seed
# corpus corpus/NAME/ and a dictionary NAME.dict; fuzz/NAME.options may add libFuzzer
# flags, one a line (-max_len=... for inputs larger than 4096 bytes). New inputs the run
# finds go to build-fuzz/corpus/NAME/; crashing inputs to build-fuzz/crashes/NAME/. Keep
# the ones worth keeping as regression fixtures under tests/fixtures/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${MORVANE_FUZZ_DIR:-$here/build-fuzz}"
if [ "${1:-}" = "--list" ]; then
  for f in "$here"/fuzz/fuzz_*.cpp; do basename "$f" .cpp | sed 's/^fuzz_//'; done
  exit 0
fi
name="${1:?usage: scripts/fuzz.sh NAME [seconds] [libFuzzer flags]  (scripts/fuzz.sh --list names them)}"
shift
seconds="${1:-120}"
shift || true
if [ ! -f "$here/fuzz/fuzz_$name.cpp" ]; then
  echo "No fuzz harness fuzz/fuzz_$name.cpp" >&2
  exit 2
fi
bash "$here/scripts/deps.sh" clang-14 libclang-rt-14-dev

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
cmake -S "$here" -B "$out" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DMORVANE_FUZZ=ON -DMORVANE_BUILD_TESTS=OFF \
  -DMORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --target "fuzz_$name" --parallel "$(nproc)"

mkdir -p "$out/corpus/$name" "$out/crashes/$name"
flags=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048
       -artifact_prefix="$out/crashes/$name/")
[ -f "$here/fuzz/$name.dict" ] && flags+=(-dict="$here/fuzz/$name.dict")
if [ -f "$here/fuzz/$name.options" ]; then
  while IFS= read -r option; do
    [ -n "$option" ] && [ "${option:0:1}" != "#" ] && flags+=("$option")
  done <"$here/fuzz/$name.options"
fi
cd "$out"
export QT_QPA_PLATFORM=offscreen
exec "./fuzz_$name" "${flags[@]}" "$@" "$out/corpus/$name" "$here/fuzz/corpus/$name"
