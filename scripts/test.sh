#!/usr/bin/env bash
# Installs what is missing, builds Veltrane and runs the whole test suite. Then builds what
# needs no Qt (the model, veltrane-table and the Python module) with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ and runs under them their tests, the readings'
# among them, the replay of the committed corpus of reader inputs (tests/fuzz/corpus), and the
# Python module's tests in an interpreter started with the sanitizers' runtime preloaded and
# PYTHONMALLOC=malloc (tests/python/CMakeLists.txt).
#
#   bash scripts/test.sh                  as above
#   bash scripts/test.sh --sanitize-all   only the whole suite, windows and program included,
#                                         built with the sanitizers in build-sanitize-all/
#
# The tests run side by side, one per core. The sanitized build keeps its assertions but is
# optimised a little (-O1, as AddressSanitizer's authors advise): unoptimised, the 50-digit
# sweeps and the stability ratios took eight minutes under the sanitizers; at -O1 about a sixth
# of that, and the sanitizers see the same accesses. Its debug information is the line tables
# (-g1): the sanitizers' reports name the function, file and line as with full information, and
# the build takes a quarter less time.
#
# A sanitizer finding fails its test. LeakSanitizer skips the third-party leaks listed in
# tests/sanitizers/lsan.supp and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-}"
case "$mode" in
  "" | --sanitize-all) ;;
  *)
    echo "usage: bash scripts/test.sh [--sanitize-all]" >&2
    exit 2
    ;;
esac

# Runs ctest in build folder $1 under the sanitizers' settings.
sanitized_ctest() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp" \
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
}

# Configures and builds build-$1 with the sanitizers, by the preset of that name.
sanitized_build() {
  cmake --preset "$1"
  cmake --build "build-$1"
}

if [ "$mode" = --sanitize-all ]; then
  bash scripts/setup.sh
  sanitized_build sanitize-all
  sanitized_ctest build-sanitize-all
  exit 0
fi

bash scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== The model, veltrane-table and the Python module under AddressSanitizer and UndefinedBehaviorSanitizer =="
sanitized_build sanitize
sanitized_ctest build-sanitize
