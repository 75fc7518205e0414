#!/usr/bin/env bash
# Checks the include rules of the sources: every include of ours points down
# a layer or stays in its own folder, the C clients of the databases are
# included only by their drivers, src/data uses QtCore alone and src/report no
# Qt Widgets. Prints one line per offence and exits 1 when there is any.
#
#   scripts/check-layers.sh [QT_HEADERS_DIR] [ROOT]
#
# QT_HEADERS_DIR is Qt's include folder (the one holding QtCore/, QtWidgets/);
# by default it is asked of qmake6 / the usual Debian folder. ROOT is the
# project's root (by default this script's parent folder). A folder under
# src/ that has no layer below is an offence too: a new folder is placed here
# first, deliberately.
set -euo pipefail

qt_headers=${1:-}
root=${2:-$(cd "$(dirname "$0")/.." && pwd)}

if [ -z "$qt_headers" ]; then
  qt_headers=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || true)
  [ -n "$qt_headers" ] || qt_headers=/usr/include/x86_64-linux-gnu/qt6
fi
if [ ! -d "$qt_headers/QtCore" ]; then
  echo "check-layers: no Qt headers in '$qt_headers'" >&2
  exit 2
fi

# The layers, lowest first. A folder may include its own files and those of
# any folder with a smaller level; folders of equal level do not see each
# other.
declare -A level=(
  [data]=0
  [data/oracle]=1
  [data/sqlite]=2 [data/postgres]=2
  [report]=3
  [ui]=4
  [session]=5
  [errors]=6
  [filter_report]=7
  [framework]=8
  [lookup]=9 [accounting]=9
  [stock_entry]=10
  [module]=11
)

offences=0
offence() {
  echo "$1"
  offences=$((offences + 1))
}

# Sets folder to the layer folder of a path relative to src/ (the longest
# known prefix of its folder), or to nothing.
folder_of() {
  local dir=$1
  folder=""
  while [[ $dir == */* ]]; do
    dir=${dir%/*}
    if [ -n "${level[$dir]+x}" ]; then
      folder=$dir
      return
    fi
  done
}

# Sets normal to a relative path with its "." and ".." parts resolved.
normalize() {
  local part
  local -a parts=()
  IFS=/ read -r -a split <<<"$1"
  for part in "${split[@]}"; do
    case "$part" in
      ""|.) ;;
      ..) [ ${#parts[@]} -gt 0 ] && unset 'parts[${#parts[@]}-1]' ;;
      *) parts+=("$part") ;;
    esac
  done
  normal=$(IFS=/; echo "${parts[*]}")
}

# Which Qt module holds each of Qt's headers (<QString>: QtCore).
declare -A qt_module=()
while read -r module header; do
  qt_module[$header]=$module
done < <(find "$qt_headers" -mindepth 2 -maxdepth 2 -path "$qt_headers/Qt*" -type f -printf '%h %f\n' | sed "s|^$qt_headers/||")

check_client_header() {
  local rel=$1 line=$2 header=$3 where=$4
  case "$header" in
    sqlite3.h)
      [ "$where" = "data/sqlite" ] || offence "$rel:$line: sqlite3.h is included only by the SQLite driver" ;;
    libpq-fe.h|libpq/*)
      [ "$where" = "data/postgres" ] || offence "$rel:$line: $header is included only by the PostgreSQL driver" ;;
  esac
}

check_src_file() {
  local file=$1 rel from from_level dir
  rel=${file#"$root"/src/}
  dir=${rel%/*}
  folder_of "$rel"
  from=$folder
  if [ -z "$from" ]; then
    offence "src/$rel: its folder has no layer (add it to scripts/check-layers.sh)"
    return
  fi
  from_level=${level[$from]}

  local line text header target to
  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      header=${BASH_REMATCH[1]}
      check_client_header "src/$rel" "$line" "$header" "$from"
      # Resolved as the compiler does: beside the file first, then from src/.
      if [ -f "$root/src/$dir/$header" ]; then
        normalize "$dir/$header"
        target=$normal
      elif [ -f "$root/src/$header" ]; then
        target=$header
      else
        continue   # generated (ui_*.h, moc) or outside src/
      fi
      folder_of "$target"
      to=$folder
      if [ -z "$to" ]; then
        offence "src/$rel:$line: includes $header, in a folder with no layer"
      elif [ "$to" != "$from" ] && [ "${level[$to]}" -ge "$from_level" ]; then
        if [ "${level[$to]}" -eq "$from_level" ]; then
          offence "src/$rel:$line: includes $header sideways ($from and $to are one layer)"
        else
          offence "src/$rel:$line: includes $header from a layer above ($from includes $to)"
        fi
      fi
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header=${BASH_REMATCH[1]}
      check_client_header "src/$rel" "$line" "$header" "$from"
      case "$from" in
        data|data/*|report)
          local module=""
          if [[ $header == Qt*/* ]]; then
            module=${header%%/*}
          elif [ -n "${qt_module[$header]+x}" ]; then
            module=${qt_module[$header]}
          fi
          if [[ $from == data* && -n $module && $module != QtCore ]]; then
            offence "src/$rel:$line: <$header> is $module; the data engine uses QtCore only"
          elif [[ $from == report && $module == QtWidgets ]]; then
            offence "src/$rel:$line: <$header> is Qt Widgets; the report engine draws without widgets"
          fi
          ;;
      esac
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
}

while IFS= read -r -d '' file; do
  check_src_file "$file"
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

# The host speaks to the engine through its C API and the module's exports;
# the database clients are not its business either.
if [ -d "$root/host" ]; then
  while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    while IFS=: read -r line text; do
      if [[ $text =~ \<(sqlite3\.h|libpq-fe\.h)\> || $text =~ \"(sqlite3\.h|libpq-fe\.h)\" ]]; then
        offence "$rel:$line: ${BASH_REMATCH[1]} is included only by its driver"
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
  done < <(find "$root/host" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi

if [ "$offences" -gt 0 ]; then
  echo "check-layers: $offences offence(s)" >&2
  exit 1
fi
echo "check-layers: every include keeps to its layer"
