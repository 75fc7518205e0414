-- The plant's routines on PostgreSQL, in PL/pgSQL (on SQLite they are the
-- C++ functions of libplantdb_sqlite.so). A package member
-- SCHEMA.PACKAGE.MEMBER is the function SCHEMA.PACKAGE__MEMBER.
--
-- What a connection remembers between statements (its company, the role it
-- enabled) lives in settings of the session: plantdb.empresa, plantdb.papel.
-- The inconsistencies of the postings the online accounting refused must
-- outlive the refused statement's rollback, which also undoes settings: they
-- wait in orvek_fis.inconsistencia_pendente, written by a transaction of
-- their own (see orvek_fis.pendente_guarda).
-- Created before the tables: PL/pgSQL bodies are checked when they run.

CREATE SCHEMA IF NOT EXISTS orvek;
CREATE SCHEMA IF NOT EXISTS orvek_mat;
CREATE SCHEMA IF NOT EXISTS orvek_fis;

-- The session's private tables ---------------------------------------------------

CREATE FUNCTION orvek.sessao_garante() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    CREATE TEMP TABLE IF NOT EXISTS orvek_session (
        name VARCHAR(100),
        c_value VARCHAR(4000),
        n_value NUMERIC
    );
    CREATE TEMP TABLE IF NOT EXISTS inconsistencia_contabilizacao (
        codigo_empresa NUMERIC(4),
        data TIMESTAMP(0),
        chave NUMERIC(12),
        especie VARCHAR(3),
        documento VARCHAR(20),
        descricao_erro VARCHAR(4000),
        usuario VARCHAR(30),
        data_registro TIMESTAMP(0)
    );
END $$;

CREATE FUNCTION orvek.sessao_linhas()
RETURNS TABLE (name VARCHAR(100), c_value VARCHAR(4000), n_value NUMERIC) LANGUAGE plpgsql AS $$
BEGIN
    PERFORM orvek.sessao_garante();
    RETURN QUERY SELECT s.name, s.c_value, s.n_value FROM pg_temp.orvek_session s;
END $$;

CREATE FUNCTION orvek.sessao_grava() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM orvek.sessao_garante();
    IF TG_OP = 'INSERT' THEN
        INSERT INTO pg_temp.orvek_session VALUES (NEW.name, NEW.c_value, NEW.n_value);
        RETURN NEW;
    END IF;
    IF TG_OP = 'UPDATE' THEN
        UPDATE pg_temp.orvek_session s SET name = NEW.name, c_value = NEW.c_value, n_value = NEW.n_value
         WHERE s.name IS NOT DISTINCT FROM OLD.name AND s.c_value IS NOT DISTINCT FROM OLD.c_value
           AND s.n_value IS NOT DISTINCT FROM OLD.n_value;
        RETURN NEW;
    END IF;
    DELETE FROM pg_temp.orvek_session s
     WHERE s.name IS NOT DISTINCT FROM OLD.name AND s.c_value IS NOT DISTINCT FROM OLD.c_value
       AND s.n_value IS NOT DISTINCT FROM OLD.n_value;
    RETURN OLD;
END $$;

CREATE FUNCTION orvek_fis.inconsistencias()
RETURNS TABLE (codigo_empresa NUMERIC(4), data TIMESTAMP(0), chave NUMERIC(12), especie VARCHAR(3),
               documento VARCHAR(20), descricao_erro VARCHAR(4000), usuario VARCHAR(30), data_registro TIMESTAMP(0))
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM orvek.sessao_garante();
    RETURN QUERY SELECT i.* FROM pg_temp.inconsistencia_contabilizacao i;
END $$;

CREATE FUNCTION orvek_fis.inconsistencia_grava() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM orvek.sessao_garante();
    IF TG_OP = 'INSERT' THEN
        INSERT INTO pg_temp.inconsistencia_contabilizacao SELECT NEW.*;
        RETURN NEW;
    END IF;
    IF TG_OP = 'UPDATE' THEN
        UPDATE pg_temp.inconsistencia_contabilizacao i
           SET codigo_empresa = NEW.codigo_empresa, data = NEW.data, chave = NEW.chave, especie = NEW.especie,
               documento = NEW.documento, descricao_erro = NEW.descricao_erro, usuario = NEW.usuario,
               data_registro = NEW.data_registro
         WHERE i.chave IS NOT DISTINCT FROM OLD.chave AND i.descricao_erro IS NOT DISTINCT FROM OLD.descricao_erro
           AND i.data_registro IS NOT DISTINCT FROM OLD.data_registro;
        RETURN NEW;
    END IF;
    DELETE FROM pg_temp.inconsistencia_contabilizacao i
     WHERE i.chave IS NOT DISTINCT FROM OLD.chave AND i.descricao_erro IS NOT DISTINCT FROM OLD.descricao_erro
       AND i.data_registro IS NOT DISTINCT FROM OLD.data_registro;
    RETURN OLD;
END $$;

-- ORVEK.PKG_ORVEK, permissions, roles ---------------------------------------------

CREATE FUNCTION orvek.pkg_orvek__get_empresa() RETURNS NUMERIC LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('plantdb.empresa', true), ''), '1')::numeric $$;

CREATE FUNCTION orvek.pkg_orvek__set_empresa(codigo NUMERIC) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF codigo <> trunc(codigo) THEN
        RAISE EXCEPTION 'ORA-01722: número inválido em SET_EMPRESA';
    END IF;
    IF codigo IS NULL OR codigo < 0 THEN
        RAISE EXCEPTION 'ORA-20001: Informe o código da empresa da sessão.';
    END IF;
    IF codigo <> 0 AND NOT EXISTS (SELECT 1 FROM orvek_fis.empresa e WHERE e.codigo_empresa = codigo) THEN
        RAISE EXCEPTION 'ORA-20002: Empresa % não cadastrada.', codigo;
    END IF;
    PERFORM set_config('plantdb.empresa', codigo::text, false);
END $$;

-- Dates are timestamps and numbers are numerics: nothing to set.
CREATE FUNCTION orvek.set_nls_parameters() RETURNS void LANGUAGE sql AS $$ SELECT $$;

-- The connected user's flags; 1 (forbidden) for a user without a row or inactive.
CREATE FUNCTION orvek.sem_direito(coluna TEXT) RETURNS NUMERIC LANGUAGE plpgsql STABLE AS $$
DECLARE
    u RECORD;
BEGIN
    SELECT * INTO u FROM orvek.usuario WHERE username = upper(session_user) AND ativo = 1;
    IF NOT FOUND THEN
        RETURN 1;
    END IF;
    RETURN CASE coluna WHEN 'INSERT' THEN u.no_insert WHEN 'UPDATE' THEN u.no_update ELSE u.no_delete END;
END $$;

CREATE FUNCTION orvek.pkg_orvek__get_no_insert() RETURNS NUMERIC LANGUAGE sql STABLE AS $$ SELECT orvek.sem_direito('INSERT') $$;
CREATE FUNCTION orvek.pkg_orvek__get_no_update() RETURNS NUMERIC LANGUAGE sql STABLE AS $$ SELECT orvek.sem_direito('UPDATE') $$;
CREATE FUNCTION orvek.pkg_orvek__get_no_delete() RETURNS NUMERIC LANGUAGE sql STABLE AS $$ SELECT orvek.sem_direito('DELETE') $$;

CREATE FUNCTION orvek.permissao_empresa(codigo NUMERIC) RETURNS NUMERIC LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN CASE WHEN EXISTS (SELECT 1 FROM orvek.usuario u JOIN orvek.usuario_empresa e ON e.username = u.username
                              WHERE u.username = upper(session_user) AND u.ativo = 1 AND e.codigo_empresa = codigo)
                THEN 1 ELSE 0 END;
END $$;

-- PBKDF2-HMAC-SHA256 (RFC 8018), one block of 32 bytes, as plantdb/RoleHash.h.
CREATE FUNCTION public.ora_pbkdf2_sha256(password TEXT, salt BYTEA, iterations INTEGER) RETURNS BYTEA
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    k BYTEA := convert_to(password, 'UTF8');
    ipad BYTEA;
    opad BYTEA;
    u BYTEA;
    t BIT(256);
BEGIN
    IF length(k) > 64 THEN
        k := sha256(k);
    END IF;
    k := k || decode(repeat('00', 64 - length(k)), 'hex');
    ipad := k;
    opad := k;
    FOR i IN 0..63 LOOP
        ipad := set_byte(ipad, i, get_byte(k, i) # 54);
        opad := set_byte(opad, i, get_byte(k, i) # 92);
    END LOOP;
    u := sha256(opad || sha256(ipad || salt || '\x00000001'::bytea));
    t := ('x' || encode(u, 'hex'))::bit(256);
    FOR i IN 2..iterations LOOP
        u := sha256(opad || sha256(ipad || u));
        t := t # ('x' || encode(u, 'hex'))::bit(256);
    END LOOP;
    RETURN decode(lpad(to_hex(substring(t FROM 1 FOR 32)::bigint), 8, '0') || lpad(to_hex(substring(t FROM 33 FOR 32)::bigint), 8, '0')
               || lpad(to_hex(substring(t FROM 65 FOR 32)::bigint), 8, '0') || lpad(to_hex(substring(t FROM 97 FOR 32)::bigint), 8, '0')
               || lpad(to_hex(substring(t FROM 129 FOR 32)::bigint), 8, '0') || lpad(to_hex(substring(t FROM 161 FOR 32)::bigint), 8, '0')
               || lpad(to_hex(substring(t FROM 193 FOR 32)::bigint), 8, '0') || lpad(to_hex(substring(t FROM 225 FOR 32)::bigint), 8, '0'),
                  'hex');
END $$;

-- SET ROLE name IDENTIFIED BY password: the password is checked against the
-- stored hash; the enabled role is remembered by the session.
CREATE FUNCTION public.ora_set_role(role TEXT, password TEXT) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
    r RECORD;
    wanted TEXT := upper(trim(coalesce(role, '')));
BEGIN
    SELECT * INTO r FROM public.ora_roles WHERE name = wanted;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01924: papel ''%'' não concedido ou não existe', wanted;
    END IF;
    IF r.iterations > 10000000
       OR public.ora_pbkdf2_sha256(coalesce(password, ''), decode(r.salt, 'hex'), r.iterations) <> decode(r.password_hash, 'hex') THEN
        RAISE EXCEPTION 'ORA-01979: senha inválida para o papel %', wanted;
    END IF;
    PERFORM set_config('plantdb.papel', wanted, false);
END $$;

-- Balances --------------------------------------------------------------------------

-- Warehouse 0 (or none): every warehouse of the session's company, of every
-- company when the session's company is 0. Voided entries do not count.
-- The running balance of each warehouse of the scope (orvek_mat.saldo_estoque)
-- minus its entries dated after the moment, read through the ledger's index
-- on material, warehouse and date: for the current moment a few index seeks,
-- whatever the size of the ledger.
CREATE FUNCTION orvek_mat.saldo(material NUMERIC, almoxarifado NUMERIC, momento TIMESTAMP, unidades BOOLEAN)
RETURNS NUMERIC LANGUAGE plpgsql STABLE AS $$
DECLARE
    empresa NUMERIC := 0;
    total NUMERIC;
BEGIN
    IF material IS NULL OR momento IS NULL THEN
        RETURN NULL;
    END IF;
    IF coalesce(almoxarifado, 0) = 0 THEN
        empresa := orvek.pkg_orvek__get_empresa();
    END IF;
    SELECT coalesce(sum(CASE WHEN unidades THEN s.quantidade2 ELSE s.quantidade END
                        - (SELECT coalesce(sum(CASE c.operacao WHEN 'E' THEN 1 WHEN 'S' THEN -1 ELSE 0 END
                                               * coalesce(CASE WHEN unidades THEN c.quantidade2 ELSE c.quantidade END, 0)), 0)
                             FROM orvek_mat.conta_corrente_estoque c
                            WHERE c.codigo_material = s.codigo_material AND c.codigo_almoxarifado = s.codigo_almoxarifado
                              AND c.data_saldo > momento AND c.sequencial_anulamento IS NULL)), 0)
      INTO total
      FROM orvek_mat.saldo_estoque s
     WHERE s.codigo_material = material
       AND (CASE WHEN coalesce(almoxarifado, 0) <> 0 THEN s.codigo_almoxarifado = almoxarifado
                 WHEN empresa = 0 THEN true
                 ELSE s.codigo_almoxarifado IN (SELECT a.codigo_almoxarifado FROM orvek_mat.almoxarifado a
                                                 WHERE a.codigo_empresa = empresa) END);
    RETURN total;
END $$;

-- Keeps orvek_mat.saldo_estoque after each statement on the ledger: the
-- shares of the rows it wrote (novas) minus those of the rows it replaced or
-- removed (antigas), per material and warehouse, applied in key order (two
-- statements never wait for each other's rows the other way round). Rows
-- whose shares did not change (a change of history text or date) are not
-- touched. Runs as the plant's owner: users read the table, never write it.
-- A statement names only the transition tables its trigger has, so the
-- rows are chosen from fixed texts by the event.
CREATE FUNCTION orvek_mat.cce_saldo() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
    escritas CONSTANT TEXT := 'SELECT n.codigo_material, n.codigo_almoxarifado, n.operacao, n.quantidade, n.quantidade2, 1 AS lado'
                              ' FROM novas n WHERE n.sequencial_anulamento IS NULL';
    substituidas CONSTANT TEXT := 'SELECT o.codigo_material, o.codigo_almoxarifado, o.operacao, o.quantidade, o.quantidade2, -1 AS lado'
                                  ' FROM antigas o WHERE o.sequencial_anulamento IS NULL';
BEGIN
    IF TG_OP = 'TRUNCATE' THEN
        DELETE FROM orvek_mat.saldo_estoque;
        RETURN NULL;
    END IF;
    EXECUTE 'WITH linhas AS (' || CASE TG_OP WHEN 'INSERT' THEN escritas WHEN 'DELETE' THEN substituidas
                                              ELSE escritas || ' UNION ALL ' || substituidas END || $q$
        ), variacao AS (
            SELECT l.codigo_material, l.codigo_almoxarifado,
                   sum(l.lado * CASE l.operacao WHEN 'E' THEN 1 WHEN 'S' THEN -1 ELSE 0 END * coalesce(l.quantidade, 0)) AS kg,
                   sum(l.lado * CASE l.operacao WHEN 'E' THEN 1 WHEN 'S' THEN -1 ELSE 0 END * coalesce(l.quantidade2, 0)) AS un
              FROM linhas l
             GROUP BY l.codigo_material, l.codigo_almoxarifado
        )
        INSERT INTO orvek_mat.saldo_estoque AS s (codigo_material, codigo_almoxarifado, quantidade, quantidade2)
        SELECT v.codigo_material, v.codigo_almoxarifado, v.kg, v.un
          FROM variacao v
         WHERE v.kg <> 0 OR v.un <> 0
         ORDER BY v.codigo_material, v.codigo_almoxarifado
        ON CONFLICT (codigo_material, codigo_almoxarifado)
        DO UPDATE SET quantidade = s.quantidade + excluded.quantidade, quantidade2 = s.quantidade2 + excluded.quantidade2 $q$;
    RETURN NULL;
END $$;

-- Rebuilds the running balance from the ledger, for a load that ran with the
-- ledger's triggers off (session_replication_role = replica).
CREATE FUNCTION orvek_mat.saldo_estoque_refaz() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
    DELETE FROM orvek_mat.saldo_estoque;
    INSERT INTO orvek_mat.saldo_estoque (codigo_material, codigo_almoxarifado, quantidade, quantidade2)
    SELECT c.codigo_material, c.codigo_almoxarifado,
           sum(CASE c.operacao WHEN 'E' THEN 1 WHEN 'S' THEN -1 ELSE 0 END * coalesce(c.quantidade, 0)),
           sum(CASE c.operacao WHEN 'E' THEN 1 WHEN 'S' THEN -1 ELSE 0 END * coalesce(c.quantidade2, 0))
      FROM orvek_mat.conta_corrente_estoque c
     WHERE c.sequencial_anulamento IS NULL
     GROUP BY c.codigo_material, c.codigo_almoxarifado;
END $$;

CREATE FUNCTION orvek_mat.estoque_atual_almoxarifado(material NUMERIC, almoxarifado NUMERIC, momento TIMESTAMP)
RETURNS NUMERIC LANGUAGE sql STABLE AS $$ SELECT orvek_mat.saldo(material, almoxarifado, momento, false) $$;
CREATE FUNCTION orvek_mat.estoque_atual_almoxarifado2(material NUMERIC, almoxarifado NUMERIC, momento TIMESTAMP)
RETURNS NUMERIC LANGUAGE sql STABLE AS $$ SELECT orvek_mat.saldo(material, almoxarifado, momento, true) $$;

-- A voided entry stays in the ledger as the record of its voiding: the plant
-- refuses to delete it, whatever screen asks (the rule's user text is
-- ORVEK.MENSAGEM_ERRO's CK_CCE_EXCLUSAO_ANULADO).
CREATE FUNCTION orvek_mat.cce_exclusao_anulado() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.sequencial_anulamento IS NOT NULL THEN
        RAISE EXCEPTION 'ORA-02290: restrição de verificação (ORVEK_MAT.CK_CCE_EXCLUSAO_ANULADO) violada'
            USING ERRCODE = 'check_violation';
    END IF;
    RETURN OLD;
END $$;

-- The online accounting ---------------------------------------------------------------

-- The connection's inconsistencies pending for grava_inconsistencia. A
-- connection is its server process and the moment that process started, as
-- process ids come back. Only these functions (running as the plant's
-- owner) reach the table; each connection sees its own rows.
CREATE FUNCTION orvek_fis.sessao_chave() RETURNS TEXT
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
    RETURN (SELECT a.pid || '/' || to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
              FROM pg_stat_activity a WHERE a.pid = pg_backend_pid());
END $$;

-- A libpq connection string for the server itself, as the plant's owner:
-- through the server's own socket folder (peer or trust authentication of
-- the server's system user), else the loopback address.
CREATE FUNCTION orvek_fis.conexao_propria() RETURNS TEXT
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
    pasta TEXT := trim(split_part(current_setting('unix_socket_directories', true), ',', 1));
BEGIN
    RETURN format('host=%s port=%s dbname=%s user=%s application_name=plantdb-pendentes options=%s',
                  public.ora_valor_conexao(coalesce(nullif(pasta, ''), '127.0.0.1')),
                  public.ora_valor_conexao(current_setting('port')),
                  public.ora_valor_conexao(current_database()),
                  public.ora_valor_conexao(current_user),
                  public.ora_valor_conexao('-c lock_timeout=5000 -c statement_timeout=10000'));
END $$;

-- A value quoted for a libpq connection string.
CREATE FUNCTION public.ora_valor_conexao(valor TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT '''' || replace(replace(valor, '\', '\\'), '''', '\''') || '''' $$;

-- Adds the inconsistencies (a JSON array) to the connection's pending ones
-- in a transaction of their own (a second connection, through dblink): the
-- caller's rollback does not take them away. Nothing but an insert runs
-- there, so it never waits for a lock its caller holds.
CREATE FUNCTION orvek_fis.pendente_guarda(dados JSONB) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
    PERFORM public.dblink_exec(orvek_fis.conexao_propria(),
        format('INSERT INTO orvek_fis.inconsistencia_pendente (processo, sessao, dados) VALUES (%s, %L, %L)',
               pg_backend_pid(), orvek_fis.sessao_chave(), dados::text));
END $$;

-- The connection's pending inconsistencies, in the order they were refused.
CREATE FUNCTION orvek_fis.pendentes() RETURNS SETOF JSONB
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
    RETURN QUERY SELECT e.valor
                   FROM orvek_fis.inconsistencia_pendente p,
                        jsonb_array_elements(p.dados) WITH ORDINALITY AS e(valor, ordem)
                  WHERE p.sessao = orvek_fis.sessao_chave()
                  ORDER BY p.id, e.ordem;
END $$;

-- Empties the connection's pending list, and the lists of connections that
-- have ended.
CREATE FUNCTION orvek_fis.pendentes_limpa() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
    DELETE FROM orvek_fis.inconsistencia_pendente p
     WHERE p.processo = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = p.processo);
END $$;

-- Refuses a posting dated in a closed period (also the date before a change)
-- and, unless it is a delete, a movement type without an account. The
-- refusal's message holds "CTB_ONLINE"; its inconsistencies wait for
-- grava_inconsistencia (orvek_fis.pendente_guarda). A loader sets
-- plantdb.carga to 'on' for history that must not be posted again.
CREATE FUNCTION orvek_fis.ctb_online_estoque() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    linha RECORD;
    empresa NUMERIC := 0;
    datas TIMESTAMP[];
    d TIMESTAMP;
    periodo RECORD;
    tipo RECORD;
    problemas TEXT[] := '{}';
    pendentes JSONB;
    nao_registradas TEXT := '';
BEGIN
    IF current_setting('plantdb.carga', true) = 'on' THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'DELETE' THEN linha := OLD; ELSE linha := NEW; END IF;
    SELECT a.codigo_empresa INTO empresa FROM orvek_mat.almoxarifado a WHERE a.codigo_almoxarifado = linha.codigo_almoxarifado;
    empresa := coalesce(empresa, 0);
    datas := ARRAY[linha.data_saldo];
    IF TG_OP = 'UPDATE' AND OLD.data_saldo IS DISTINCT FROM NEW.data_saldo THEN
        datas := datas || OLD.data_saldo;
    END IF;
    FOREACH d IN ARRAY datas LOOP
        SELECT p.data_inicial, p.data_final INTO periodo FROM orvek_fis.periodo_contabil p
         WHERE p.codigo_empresa = empresa AND p.situacao = 'F' AND d >= p.data_inicial AND d < p.data_final + interval '1 day';
        IF FOUND THEN
            problemas := problemas || format('a data %s está no período contábil fechado de %s a %s da empresa %s',
                to_char(d, 'DD/MM/YYYY'), to_char(periodo.data_inicial, 'DD/MM/YYYY'), to_char(periodo.data_final, 'DD/MM/YYYY'), empresa);
        END IF;
    END LOOP;
    IF TG_OP <> 'DELETE' THEN
        SELECT t.descricao, t.conta_contabil INTO tipo FROM orvek_mat.tipo_movimentacao t
         WHERE t.codigo_tipo_movimentacao = linha.codigo_tipo_movimentacao;
        IF FOUND AND coalesce(trim(tipo.conta_contabil), '') = '' THEN
            problemas := problemas || format('o tipo de movimentação %s - %s não tem conta contábil',
                                             linha.codigo_tipo_movimentacao, tipo.descricao);
        END IF;
    END IF;
    IF cardinality(problemas) = 0 THEN
        RETURN NULL;
    END IF;
    pendentes := '[]'::jsonb;
    FOR i IN 1..cardinality(problemas) LOOP
        pendentes := pendentes || jsonb_build_object('empresa', empresa, 'data', linha.data_saldo, 'chave', linha.sequencial_material,
            'especie', linha.especie, 'documento', linha.documento,
            'descricao', upper(left(problemas[i], 1)) || substr(problemas[i], 2) || '.');
    END LOOP;
    -- The refusal matters more than its record: it is raised even when the
    -- record cannot be written, and then says so.
    BEGIN
        PERFORM orvek_fis.pendente_guarda(pendentes);
    EXCEPTION WHEN OTHERS THEN
        nao_registradas := format(' As inconsistências não puderam ser registradas: %s', SQLERRM);
    END;
    RAISE EXCEPTION 'ORA-20900: CTB_ONLINE - Lançamento de estoque % não contabilizado: %.%',
        linha.sequencial_material, array_to_string(problemas, '; '), nao_registradas;
END $$;

CREATE FUNCTION orvek_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM orvek.sessao_garante();
    INSERT INTO pg_temp.inconsistencia_contabilizacao
    SELECT (p->>'empresa')::numeric, (p->>'data')::timestamp, (p->>'chave')::numeric, p->>'especie', p->>'documento',
           p->>'descricao', upper(session_user), public.ora_sysdate()
      FROM orvek_fis.pendentes() p;
END $$;

CREATE FUNCTION orvek_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM orvek_fis.pendentes_limpa();
END $$;

-- ORVEK.PKG_ERRO: user texts for technical messages --------------------------------

-- The text without error codes, "ERROR:" prefixes and call-stack lines;
-- NULL when nothing is left.
CREATE FUNCTION orvek.erro_sem_prefixo(texto TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$
    SELECT nullif(array_to_string(ARRAY(
               SELECT x.linha
                 FROM unnest(string_to_array(texto, E'\n')) WITH ORDINALITY AS l(bruta, n),
                      LATERAL (SELECT regexp_replace(regexp_replace(l.bruta,
                                   '^\s*(?:(?:ORA|PLS)-\d{5}:\s*|(?:ERROR|ERRO|FATAL):\s*)+', '', 'i'),
                                   '^\s+|\s+$', '', 'g') AS linha) x
                WHERE l.bruta !~ '^\s*ORA-06512\M' AND x.linha <> ''
                ORDER BY l.n), E'\n'), '') $$;

-- The plant's text for a key of ORVEK.MENSAGEM_ERRO, or NULL.
CREATE FUNCTION orvek.erro_texto(procurada TEXT) RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT e.mensagem FROM orvek.mensagem_erro e WHERE e.chave = procurada);
END $$;

-- User texts for the refusals of PostgreSQL and of Oracle: the plant's text
-- for the constraint or column when there is one (keys explained at
-- ORVEK.MENSAGEM_ERRO), else a text naming it.
CREATE FUNCTION orvek.pkg_erro__mensagem_erro(tecnica TEXT) RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
DECLARE
    m TEXT[];
    codigo TEXT;
    nome TEXT;
    tabela TEXT;
    colunas TEXT;
    detalhe TEXT;
BEGIN
    IF tecnica IS NULL OR tecnica = '' THEN
        RETURN NULL;
    END IF;
    IF position('CTB_ONLINE' IN tecnica) > 0 THEN
        detalhe := orvek.erro_sem_prefixo(regexp_replace(substr(tecnica, position('CTB_ONLINE' IN tecnica) + 10),
                                                         '^[\s:-]+', ''));
        IF detalhe IS NULL THEN
            RETURN 'A contabilização on-line recusou a operação.';
        END IF;
        RETURN 'A contabilização on-line recusou a operação: ' || detalhe;
    END IF;
    IF tecnica ~* '(ORA-(03113|03114|03135|12170|12541|12543|12560|01012|02396)\M|server closed the connection|no connection to the server|connection not open|terminating connection|could not connect to server|conexão com o servidor PostgreSQL foi perdida|disk I/O error|unable to open database file)' THEN
        RETURN 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, avise o suporte.';
    END IF;
    IF tecnica ~* '(ORA-(00054|00060|04021|30006)\M|database is locked|database table is locked|database schema is locked|deadlock detected|could not obtain lock|lock timeout)' THEN
        RETURN 'O registro está em uso por outro usuário ou o banco de dados está ocupado. Aguarde alguns instantes e tente novamente.';
    END IF;

    -- A unique key of the plant: its text by table and columns, as SCHEMA.TABLE(C1,C2).
    m := regexp_match(tecnica, 'violates unique constraint "([\w$]+)"');
    IF m IS NOT NULL THEN
        SELECT upper(n.nspname) || '.' || upper(t.relname),
               array_to_string(ARRAY(SELECT upper(a.attname)
                                       FROM unnest(k.conkey) WITH ORDINALITY AS c(num, ordem)
                                       JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = c.num
                                      ORDER BY c.ordem), ',')
          INTO tabela, colunas
          FROM pg_constraint k JOIN pg_class t ON t.oid = k.conrelid JOIN pg_namespace n ON n.oid = t.relnamespace
         WHERE k.conname = m[1] AND k.contype IN ('p', 'u') AND n.nspname LIKE 'orvek%'
         LIMIT 1;
        IF tabela IS NOT NULL THEN
            RETURN coalesce(orvek.erro_texto(tabela || '(' || colunas || ')'), orvek.erro_texto(upper(m[1])),
                            format('Registro duplicado: já existe um registro com o mesmo valor de %s em %s.',
                                   replace(colunas, ',', ', '), tabela));
        END IF;
        codigo := '00001';
        nome := upper(m[1]);
    END IF;
    -- Oracle: "ORA-02291: integrity constraint (ORVEK_MAT.FK_X) violated - parent key not found" and the like.
    IF codigo IS NULL THEN
        m := regexp_match(tecnica, 'ORA-(00001|02290|02291|02292)\D[^(]*\(([\w$]+)\.([\w$]+)\)');
        IF m IS NOT NULL THEN
            codigo := m[1];
            nome := m[3];
        END IF;
    END IF;
    IF codigo IS NULL THEN
        m := regexp_match(tecnica, 'violates check constraint "([\w$]+)"');
        IF m IS NOT NULL THEN
            codigo := '02290';
            nome := upper(m[1]);
        END IF;
    END IF;
    IF codigo IS NULL THEN
        m := regexp_match(tecnica, '(insert or update|update or delete) on table "[^"]*" violates foreign key constraint "([\w$]+)"');
        IF m IS NOT NULL THEN
            codigo := CASE m[1] WHEN 'insert or update' THEN '02291' ELSE '02292' END;
            nome := upper(m[2]);
        END IF;
    END IF;
    IF codigo = '00001' THEN
        RETURN coalesce(orvek.erro_texto(nome), format('Registro duplicado: a chave %s não permite valores repetidos.', nome));
    ELSIF codigo = '02290' THEN
        RETURN coalesce(orvek.erro_texto(nome), format('Valor não permitido pela regra de validação %s.', nome));
    ELSIF codigo = '02291' THEN
        RETURN coalesce(orvek.erro_texto(nome), format('O código informado não está cadastrado (restrição %s).', nome));
    ELSIF codigo = '02292' THEN
        -- The texts of references tell of an unknown code: not this case.
        RETURN format('O registro não pode ser excluído ou alterado porque é usado em outros cadastros (restrição %s).', nome);
    END IF;

    -- A required column: its text by SCHEMA.TABLE.COLUMN.
    m := regexp_match(tecnica, 'null value in column "([\w$]+)" of relation "([\w$]+)"');
    IF m IS NOT NULL THEN
        SELECT upper(n.nspname) || '.' || upper(c.relname) INTO tabela
          FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE c.relname = m[2] AND n.nspname LIKE 'orvek%'
         LIMIT 1;
        m := ARRAY[upper(m[1]), coalesce(tabela, upper(m[2]))];
    ELSE
        -- Oracle: ORA-01400: cannot insert NULL into ("ORVEK_MAT"."CONTA_CORRENTE_ESTOQUE"."DATA_SALDO")
        m := regexp_match(tecnica, 'ORA-014(?:00|07)\D[^(]*\("([\w$]+)"\."([\w$]+)"\."([\w$]+)"\)');
        IF m IS NOT NULL THEN
            m := ARRAY[m[3], m[1] || '.' || m[2]];
        END IF;
    END IF;
    IF m IS NOT NULL THEN
        RETURN coalesce(orvek.erro_texto(m[2] || '.' || m[1]),
                        format('Campo obrigatório não informado: %s (%s).', m[1], m[2]));
    END IF;
    RETURN orvek.erro_sem_prefixo(tecnica);
END $$;
