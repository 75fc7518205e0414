#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the project's own code in src/, host/,
# plantdb/ and tools/, with the flags of a configured and built tree; fails
# when it finds anything.
#
#   scripts/tidy.sh [-p BUILD_DIR] [-j JOBS] [-d] [FILE...]
#
# BUILD_DIR holds compile_commands.json (default build/asan; it must have
# been built, since sources include the moc output). FILEs narrow the run to
# those translation units.
#
# Cost: a unit costs clang-tidy some 10 s of one core, most of it walking
# Qt's headers, so the whole tree takes about a quarter of an hour of two
# cores. Two things keep that affordable:
#  - the static analyzer runs in its shallow mode (it follows calls into
#    small functions only; its deep mode costs five times as much on the
#    larger units); every other check runs in full. -d runs the deep mode.
#  - a unit found clean is remembered under a hash of everything clang-tidy
#    reads for it: its preprocessed text with comments (every header it
#    includes, as clang sees them, with the checkout's path taken out), its
#    compile command, the effective configuration, the analyzer mode and the
#    clang-tidy version. A change to any of those checks it again; a unit
#    with findings is never remembered. The memory sits outside the checkout
#    ($TIDY_CACHE, default ~/.cache/plant-erp/tidy), so every checkout and
#    build folder of one machine shares it, and a run pays only for the
#    units that a change reaches.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/asan"
jobs="$(nproc)"
mode=shallow
while getopts "p:j:d" opt; do
    case "$opt" in
    p) build="$(cd "$OPTARG" && pwd)" ;;
    j) jobs="$OPTARG" ;;
    d) mode=deep ;;
    *) echo "usage: $0 [-p BUILD_DIR] [-j JOBS] [-d] [FILE...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

db="$build/compile_commands.json"
[ -f "$db" ] || { echo "tidy: $db not found; configure and build first" >&2; exit 2; }
for tool in clang-tidy clang++ perl python3; do
    command -v "$tool" >/dev/null || { echo "tidy: $tool not installed (scripts/install-deps.sh)" >&2; exit 2; }
done

cache="${TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/plant-erp/tidy}"
mkdir -p "$cache"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Three NUL-terminated fields per unit: file, directory, command.
python3 - "$db" "$root" "$@" >"$work/units" <<'EOF'
import json, os, shlex, sys
db, root, wanted = sys.argv[1], sys.argv[2], [os.path.abspath(f) for f in sys.argv[3:]]
folders = tuple(os.path.join(root, d) + os.sep for d in ("src", "host", "plantdb", "tools"))
seen = set()
for entry in json.load(open(db)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if not path.startswith(folders) or path in seen:
        continue
    if wanted and path not in wanted:
        continue
    seen.add(path)
    args = entry.get("arguments") or shlex.split(entry["command"])
    sys.stdout.write(path + "\0" + entry["directory"] + "\0" + shlex.join(args) + "\0")
EOF
[ -s "$work/units" ] || { echo "tidy: no translation unit to check" >&2; exit 2; }

filter="^$root/(src|host|plantdb|tools)/"
stamp="$( (clang-tidy --version; (cd "$root" && clang-tidy --dump-config); echo "$mode ${filter#"^$root"}") |
    sha256sum | cut -c1-64)"
export root build cache work stamp mode filter

check_unit() {
    local path="$1" dir="$2" cmd="$3"
    local -a args
    eval "args=($cmd)"
    # The same command through clang's preprocessor: drop the compiler and
    # the output, keep every flag.
    local -a pre=(clang++)
    local i=1 n=${#args[@]}
    while [ $i -lt $n ]; do
        case "${args[$i]}" in
        -o) i=$((i + 2)); continue ;;
        -c) ;;
        *) pre+=("${args[$i]}") ;;
        esac
        i=$((i + 1))
    done
    local tag key=""
    tag="$work/$(echo "$path" | sha256sum | cut -c1-16)"
    # A unit clang cannot preprocess is checked every time, never remembered.
    if (cd "$dir" && "${pre[@]}" -E -C -Wno-everything -o "$tag.i" 2>/dev/null); then
        key="$( (echo "$stamp"; echo "$cmd"; cat "$tag.i") | perl -pe 's/\Q$ENV{root}\E\///g' |
            sha256sum | cut -c1-64)"
        rm -f "$tag.i"
        [ -e "$cache/$key" ] && return 0
    fi
    local -a extra=()
    [ "$mode" = deep ] || extra=(--extra-arg=-Xclang --extra-arg=-analyzer-config
        --extra-arg=-Xclang --extra-arg=mode=shallow)
    if clang-tidy -p "$build" --quiet --header-filter="$filter" "${extra[@]}" \
        "$path" >"$tag.log" 2>&1; then
        [ -z "$key" ] || : >"$cache/$key"
        return 0
    fi
    echo "== ${path#$root/}"
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$tag.log" || true
    return 1
}
export -f check_unit

status=0
xargs -0 -n 3 -P "$jobs" bash -c 'check_unit "$0" "$1" "$2"' <"$work/units" || status=1
units=$(($(tr -cd '\0' <"$work/units" | wc -c) / 3))
if [ $status -ne 0 ]; then
    echo "tidy: findings above (of $units translation units)" >&2
    exit 1
fi
echo "tidy: $units translation units clean"
