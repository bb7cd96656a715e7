#!/usr/bin/env bash
# Builds Dunebrawl and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
echo "play: starting build/release/app/dunebrawl $*"
exec build/release/app/dunebrawl "$@"
