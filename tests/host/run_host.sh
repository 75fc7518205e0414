#!/usr/bin/env bash
# Runs the host as a newcomer would, on a fresh demo plant in a temporary
# folder: offscreen (no display) or under Xvfb (a real X display), and checks
# that it attached the module and ended cleanly.
#   run_host.sh PLANT_HOST offscreen|xvfb
set -euo pipefail
host=$1
mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DATAENGINE_SETTINGS="$work/dataengine.ini"
cd "$work"
case "$mode" in
  offscreen)
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$host" --screenshots "$work/shots" >"$work/out.txt" 2>&1 ;;
  xvfb)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit 1; }
    env -u QT_QPA_PLATFORM xvfb-run -a "$host" --tour --screenshots "$work/shots" >"$work/out.txt" 2>&1 ;;
esac
cat "$work/out.txt"
# The tour listed the demo entries and opened the editor on a new entry and
# on an existing one; every picture is a real PNG.
for what in aberta-F_LancamentoEstoque lista-F_LancamentoEstoque novo-F_LancamentoEstoqueDetalhe \
            alteracao-F_LancamentoEstoqueDetalhe inconsistencias-F_ProcessarContabilizacaoInconsistencia; do
  picture=$(ls "$work"/shots/*-"$what".png)
  grep -q "Captura de tela: $picture" "$work/out.txt"
  test "$(head -c 4 "$picture" | tail -c 3)" = PNG
done
grep -q "Criando a planta de demonstração" "$work/out.txt"
grep -q "Módulo anexado à conexão" "$work/out.txt"
test -s "$work/out/demo/plant.db"
# The role password was made up and stored for the owner only, never printed.
test "$(stat -c %a "$work/dataengine.ini")" = 600
password=$(sed -n 's/^ORVEK_USER=//p' "$work/dataengine.ini")
test ${#password} -eq 29
! grep -q "$password" "$work/out.txt"
# A second run finds the plant already there.
if [ "$mode" = offscreen ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$host" >"$work/out2.txt" 2>&1
  ! grep -q "Criando a planta" "$work/out2.txt"
  grep -q "Módulo anexado à conexão" "$work/out2.txt"
fi
"$host" --help | grep -q -- "--non-modal"
! "$host" --no-such-option >/dev/null 2>&1
echo "host run ($mode): ok"
