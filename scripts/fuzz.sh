#!/usr/bin/env bash
# Builds the import fuzzer with clang and libFuzzer (not part of the normal build or of
# ctest) and runs it. Usage: scripts/fuzz.sh [seconds, default 120] [extra libFuzzer flags]
# Crashing inputs land in build-fuzz/crashes/; keep the ones worth keeping as fixtures in
# tests/fixtures/import/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${MORVANE_FUZZ_DIR:-$here/build-fuzz}"
seconds="${1:-120}"
shift || true
mkdir -p "$out/crashes" "$out/corpus"
bash "$here/scripts/deps.sh" clang-14 libclang-rt-14-dev

sources=(
  "$here/fuzz/fuzz_import.cpp"
  "$here/designer/scripts/sphere_import.cpp"
  "$here/designer/scripts/script_words.cpp"
  "$here/designer/scripts/script_sections.cpp"
  "$here/designer/scripts/script_layout.cpp"
  "$here/designer/document/element_list.cpp"
  "$here/designer/document/project_file.cpp"
  "$here/designer/rendering/image_library.cpp"
  "$here/designer/common/error.cpp"
  "$here/designer/common/numbers.cpp"
  "$here/designer/common/text_lines.cpp"
)
# shellcheck disable=SC2046
clang++-14 -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DQT_NO_KEYWORDS -I"$here/designer" -I"$here/tests/scripts" \
  $(pkg-config --cflags Qt6Core Qt6Gui) "${sources[@]}" \
  $(pkg-config --libs Qt6Core Qt6Gui) -o "$out/fuzz_import"

cd "$out"
./fuzz_import -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -dict="$here/fuzz/import.dict" -artifact_prefix="$out/crashes/" "$@" "$out/corpus" "$here/fuzz/corpus/import"
