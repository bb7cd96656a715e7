#!/usr/bin/env bash
# Checks the include layering, builds Dunebrawl and runs the whole test suite.
#   ./test.sh             optimised build, all tests
#   ./test.sh --sanitize  debug build under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --all       both, one after the other (what CI runs)
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-release}
# The include graph must follow the module graph of the build before anything is compiled.
scripts/check_layers.sh
scripts/deps.sh

# Tests run headless: no display, no sound card, software OpenGL.
unset DISPLAY
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs=${DUNEBRAWL_JOBS:-$(nproc)}

run_release() {
  scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
  echo "test: running the tests (optimised build)"
  ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 300
}
run_sanitize() {
  scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DDUNEBRAWL_SANITIZE=ON -DDUNEBRAWL_BENCH=OFF
  echo "test: running the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
}

case "$mode" in
  release|--release) run_release ;;
  --sanitize) run_sanitize ;;
  --all) run_release; run_sanitize ;;
  *) echo "usage: ./test.sh [--sanitize|--all]" >&2; exit 2 ;;
esac
echo "test: all tests passed"
