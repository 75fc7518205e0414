#!/usr/bin/env bash
# The export check finds what a library built with default visibility leaks
# of the engine's own parts, lets the names the drivers export on purpose
# pass, names a missing C entry point, and fails.
#   check_exports_test.sh CHECK_SCRIPT LEAKY_LIBRARY
set -uo pipefail
check=$1
library=$2
here=$(cd "$(dirname "$0")" && pwd)

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$check" "$library" "$here/exports/dbengine.h" >"$output" 2>/dev/null
status=$?
actual=$(sort "$output")
expected=$(sort "$here/exports/expected.txt")

if [ "$actual" != "$expected" ]; then
  echo "The check reported:"
  echo "$actual"
  echo "Expected:"
  echo "$expected"
  diff <(echo "$expected") <(echo "$actual")
  exit 1
fi
if [ "$status" -ne 1 ]; then
  echo "The check found the offences but exited with $status instead of 1"
  exit 1
fi
echo "every leak found"
