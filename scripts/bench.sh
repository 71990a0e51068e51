#!/usr/bin/env bash
# Builds Morvane and runs every benchmark program (or the ones named on the command line).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
build="${MORVANE_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build/app"
if (($#)); then progs=("$@"); else progs=($(cd "$build/bench" && ls bench_* 2>/dev/null | grep -v '\.')); fi
for p in "${progs[@]}"; do "$build/bench/$p"; done
