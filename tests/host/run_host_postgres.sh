#!/usr/bin/env bash
# Runs the host against a PostgreSQL plant as an installer would: a new
# database on the test cluster, the demo plant created in it, then the host
# with --postgres on the demo user's login, offscreen, through its tour of the
# screen and the editor. Drops the database afterwards.
#   run_host_postgres.sh PLANT_HOST PLANTDB_CREATE_DEMO     (PLANT_PG_CONNINFO set)
set -euo pipefail
host=$1
create_demo=$2
server=${PLANT_PG_CONNINFO:?the test cluster}
db=plant_host_$$
work=$(mktemp -d)
cleanup() {
  psql -q "$server dbname=postgres" -c "drop database if exists $db with (force)" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export DATAENGINE_SETTINGS="$work/dataengine.ini"
cd "$work"

psql -q "$server dbname=postgres" -c "create database $db"
"$create_demo" --postgres --new-role-password-file "$work/role.pw" "$server dbname=$db"
count_entries() { psql -At "$server dbname=$db" -c "select count(*) from orvek_mat.conta_corrente_estoque"; }
before=$(count_entries)
test "$before" -gt 0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$host" --postgres "$server dbname=$db" --user 'orvek$producao' --screenshots "$work/shots" >"$work/out.txt" 2>&1
cat "$work/out.txt"
grep -q "Módulo anexado à conexão (PostgreSQL, usuário orvek\$producao)" "$work/out.txt"
! grep -q "plant_host:" "$work/out.txt"
for what in aberta-F_LancamentoEstoque lista-F_LancamentoEstoque novo-F_LancamentoEstoqueDetalhe \
            alteracao-F_LancamentoEstoqueDetalhe inconsistencias-F_ProcessarContabilizacaoInconsistencia; do
  picture=$(ls "$work"/shots/*-"$what".png)
  test "$(head -c 4 "$picture" | tail -c 3)" = PNG
done
# The tour wrote nothing: the demo ledger is as it was created.
test "$(count_entries)" = "$before"
# A user the plant does not register, and a company it does not have: refused
# in the host's words before the module is loaded.
psql -q "$server dbname=postgres" -c 'create role "orvek$visitante" login in role orvek_user' 2>/dev/null || true
for args in "--user orvek\$visitante|O usuário \"orvek\$visitante\" não está cadastrado na planta." \
            "--company 99|A empresa 99 não existe na planta."; do
  IFS='|' read -r option expected <<<"$args"
  # shellcheck disable=SC2086
  if env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
       "$host" --postgres "$server dbname=$db" --user 'orvek$producao' $option >"$work/refused.txt" 2>&1; then
    cat "$work/refused.txt"; exit 1
  fi
  cat "$work/refused.txt"
  grep -qF "$expected" "$work/refused.txt"
  if grep -q "Módulo anexado" "$work/refused.txt"; then exit 1; fi
done
echo "host run (postgres): ok"
