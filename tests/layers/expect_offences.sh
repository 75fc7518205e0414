#!/usr/bin/env bash
# Runs a check on a fixture made of offences and passes when the check
# reports exactly the expected lines (in any order) and fails with status 1.
#   expect_offences.sh EXPECTED_FILE CHECK [ARGUMENT...]
set -uo pipefail
expected_file=$1
shift

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>/dev/null
status=$?
actual=$(sort "$output")
expected=$(sort "$expected_file")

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
