#!/usr/bin/env bash
# Builds the fuzzers with clang and libFuzzer (not part of the normal build or of ctest)
# and runs each in turn: the import, the client's gump art and its hues file.
# Usage: scripts/fuzz.sh [seconds per fuzzer, default 120] [extra libFuzzer flags]
# Set MORVANE_FUZZERS to run only some ("import gump_art hues").
# Crashing inputs land in build-fuzz/crashes/; keep the ones worth keeping as fixtures in
# tests/fixtures/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${MORVANE_FUZZ_DIR:-$here/build-fuzz}"
seconds="${1:-120}"
shift || true
mkdir -p "$out/crashes"
bash "$here/scripts/deps.sh" clang-14 libclang-rt-14-dev

common=(
  "$here/designer/common/error.cpp"
  "$here/designer/common/numbers.cpp"
  "$here/designer/common/text_lines.cpp"
)
client=(
  "$here/designer/client/game_client.cpp"
  "$here/designer/client/gump_art.cpp"
  "$here/designer/client/gump_rows.cpp"
  "$here/designer/client/hue_table.cpp"
  "$here/designer/client/lookup3.cpp"
  "$here/designer/client/mapped_file.cpp"
  "$here/designer/client/picture_lru.cpp"
)

# build NAME SOURCES...: the harness fuzz/fuzz_NAME.cpp with the given core sources.
build() {
  local name="$1"
  shift
  # shellcheck disable=SC2046
  clang++-14 -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_KEYWORDS -I"$here/designer" -I"$here/tests/scripts" \
    $(pkg-config --cflags Qt6Core Qt6Gui zlib) "$here/fuzz/fuzz_$name.cpp" "$@" \
    $(pkg-config --libs Qt6Core Qt6Gui zlib) -o "$out/fuzz_$name"
}

# run NAME MAXLEN [flags]: seconds of fuzzing from the checked-in seeds.
run() {
  local name="$1" maxlen="$2"
  shift 2
  mkdir -p "$out/corpus/$name" "$here/fuzz/corpus/$name"
  (cd "$out" && "./fuzz_$name" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/crashes/$name-" "$@" "$out/corpus/$name" "$here/fuzz/corpus/$name")
}

for name in ${MORVANE_FUZZERS:-import gump_art hues}; do
  case "$name" in
  import)
    build import "${common[@]}" "${client[@]}" \
      "$here/designer/scripts/sphere_import.cpp" "$here/designer/scripts/script_words.cpp" \
      "$here/designer/document/element_list.cpp" "$here/designer/document/project_file.cpp" \
      "$here/designer/rendering/image_library.cpp"
    run import 4096 -dict="$here/fuzz/import.dict" "$@"
    ;;
  gump_art)
    build gump_art "${common[@]}" "${client[@]}"
    run gump_art 65536 "$@"
    ;;
  hues)
    build hues "${common[@]}" "${client[@]}"
    run hues 8192 "$@"
    ;;
  *)
    echo "unknown fuzzer '$name'" >&2
    exit 2
    ;;
  esac
done
