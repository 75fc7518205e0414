#!/usr/bin/env bash
# Formats the project's C++ sources (every *.cpp and *.h of the checkout) by
# .clang-format, in place.
#
#   scripts/format.sh            formats
#   scripts/format.sh --check    changes nothing; lists the files that are not
#                                formatted, and fails when there is one
#
# The layout is clang-format 14's (Debian 12); another version may lay some
# constructs out differently, so the check refuses to judge with one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

check=0
case "${1:-}" in
--check) check=1 ;;
"") ;;
*) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null || { echo "format: clang-format not installed (scripts/install-deps.sh)" >&2; exit 2; }
version="$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')"
if [ "$version" != 14 ]; then
    echo "format: clang-format $version found; the layout is clang-format 14's" >&2
    [ $check -eq 0 ] || exit 2
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h' >"${TMPDIR:-/tmp}/format.$$"
else
    find src host plantdb tools tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 >"${TMPDIR:-/tmp}/format.$$"
fi
trap 'rm -f "${TMPDIR:-/tmp}/format.$$"' EXIT

if [ $check -eq 0 ]; then
    xargs -0 -n 50 clang-format -i --style=file <"${TMPDIR:-/tmp}/format.$$"
    exit 0
fi

bad="$(xargs -0 -n 50 clang-format --dry-run --style=file 2>&1 <"${TMPDIR:-/tmp}/format.$$" |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$bad" ]; then
    echo "format: not formatted by .clang-format (scripts/format.sh formats them):"
    echo "$bad" | sed 's/^/  /'
    exit 1
fi
echo "format: every source formatted"
