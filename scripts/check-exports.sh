#!/usr/bin/env bash
# Checks that the data engine's shared library shows only its API: no
# exported dynamic symbol belongs to the engine's own parts (the translation
# and the drivers: data::oracle, data::sqlite, data::postgres), named or as a
# template argument, but for the few things the drivers export for the plant
# database's code and the tests (listed below); and every C entry point that
# dbengine.h declares is exported. Prints one line per offence and exits 1
# when there is any.
#
#   scripts/check-exports.sh LIBRARY DBENGINE_H
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: check-exports.sh LIBRARY DBENGINE_H" >&2
  exit 2
fi
library=$1
header=$2
for f in "$library" "$header"; do
  if [ ! -f "$f" ]; then
    echo "check-exports: no file '$f'" >&2
    exit 2
  fi
done

# What the drivers export on purpose (DATAENGINE_EXPORT in their headers, each
# with the comment saying who needs it): a symbol whose own name starts with
# one of these is allowed, members and type information of a class included.
allowed=(
  'data::postgres::PostgresConnection'
  'data::postgres::driverSettings'
  'data::postgres::installOracleFunctions'
  'data::sqlite::driverSettings'
  'data::sqlite::errorFrom'
  'data::sqlite::openError'
  'data::sqlite::registerIndexFunctions'
)
internal='data::(oracle|sqlite|postgres)::'

# The symbol tables, mangled and demangled (names hold spaces: cut after the
# address and the type).
mangled=$(nm -D --defined-only "$library" | sed -E 's/^[0-9a-fA-F]* +[A-Za-z] //')
demangled=$(nm -D --defined-only -C "$library" | sed -E 's/^[0-9a-fA-F]* +[A-Za-z] //')

offences=0
offence() {
  echo "$1"
  offences=$((offences + 1))
}

allowed_pattern="^($(
  IFS='|'
  echo "${allowed[*]}"
))([^A-Za-z0-9_]|\$)"
while IFS= read -r name; do
  [ -n "$name" ] || continue
  own=$(sed -E 's/^((typeinfo name|typeinfo|vtable|VTT|construction vtable|guard variable) for |(non-virtual|virtual|covariant return) thunk to )+//' <<<"$name")
  if [[ ! $own =~ $allowed_pattern ]]; then
    offence "exported: $name"
  fi
done < <(grep -E "$internal" <<<"$demangled" | sort -u || true)

while IFS= read -r entry; do
  if ! grep -qx "$entry" <<<"$mangled"; then
    offence "not exported: $entry"
  fi
done < <(grep -oE '\bdbengine_[a-z_]+ *\(' "$header" | tr -d ' (' | sort -u)

if [ "$offences" -gt 0 ]; then
  echo "check-exports: $offences offence(s) in $(basename "$library")" >&2
  exit 1
fi
echo "check-exports: $(basename "$library") exports $(wc -l <<<"$mangled") symbols, none of the engine's own parts"
