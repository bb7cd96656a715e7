#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
if [ ! -f "$root/$dir/CMakeCache.txt" ]; then
  echo "build: configuring $dir"
  cmake -S "$root" -B "$root/$dir" "${gen[@]}" "$@"
else
  cmake -S "$root" -B "$root/$dir" "$@" >/dev/null
fi
echo "build: building $dir"
cmake --build "$root/$dir" -j "${DUNEBRAWL_JOBS:-$(nproc)}"
