#!/usr/bin/env bash
# Builds Morvane and starts the designer in its app folder, on the shipped default library.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
build="${MORVANE_BUILD_DIR:-$here/build}"
cd "$build/app"
exec ./Kestrin "$@"
