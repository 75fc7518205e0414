#!/usr/bin/env bash
# The layer check finds every kind of offence in a small tree made of them,
# reports each once with its file and line, and fails.
#   check_layers_test.sh CHECK_SCRIPT QT_HEADERS_DIR
set -uo pipefail
check=$1
qt_headers=$2
here=$(cd "$(dirname "$0")" && pwd)

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$check" "$qt_headers" "$here/offending" >"$output" 2>/dev/null
status=$?
actual=$(sort "$output")
expected=$(sort "$here/offending/expected.txt")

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
echo "every offence found"
