#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Non-interactive and idempotent; does nothing (quickly) when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang clang-tidy clang-format
  qt6-base-dev qt6-translations-l10n libsqlite3-dev libpq-dev libbenchmark-dev libxlsxwriter-dev
  postgresql-15
  xvfb xauth poppler-utils fonts-liberation2 unzip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
