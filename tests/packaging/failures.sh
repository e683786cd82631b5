# Sourced by the packaging checks, which report every problem they find rather than the first:
# `fail MESSAGE` says one and counts it; `finish WHAT MESSAGE` ends the check, with status 1 and
# the count of problems in WHAT where there were any, else with MESSAGE.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures problem(s) in $1"
    exit 1
  fi
  echo "$2"
}
