#!/usr/bin/env bash
# Installs missing dependencies, then configures and builds everything into build/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${MORVANE_BUILD_DIR:-$here/build}"
# Worktrees of the same tree share compiled objects through ccache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# Debug builds of different folders of the same tree still share their objects.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${MORVANE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
