#!/usr/bin/env bash
# Fuzzes the readings and the number writers with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, for a given time:
#   bash scripts/fuzz.sh [SECONDS]      (default 60)
# The fuzzer starts from the committed corpus (tests/fuzz/corpus) and keeps the inputs it
# learns from in build-fuzz/corpus. An input that breaks a promise of the target
# (tests/fuzz/number_text_fuzz.cpp) stops the run and is left in build-fuzz/finds/; check it
# again with build-fuzz/tests/fuzz/number_text_fuzzer FILE. Make each find a case of the
# reading's or the writer's tests and a file of the committed corpus, then mend the code.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build build-fuzz --target number_text_fuzzer
mkdir -p build-fuzz/corpus build-fuzz/finds
UBSAN_OPTIONS=print_stacktrace=1 build-fuzz/tests/fuzz/number_text_fuzzer \
  -max_total_time="$seconds" -max_len=512 -dict=tests/fuzz/number_text.dict \
  -artifact_prefix=build-fuzz/finds/ \
  build-fuzz/corpus tests/fuzz/corpus
