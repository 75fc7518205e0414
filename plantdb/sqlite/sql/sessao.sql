-- Tables private to one connection, created by the plant's extension whenever
-- a connection opens (the plant's Oracle has them as global temporary
-- tables). A TEMP table is seen only by its own connection, so two
-- workstations never read each other's rows; it shadows any table of the
-- same name in the file.

-- Parameters a host leaves for the module it loads (rows named '*BDE*...').
CREATE TEMP TABLE IF NOT EXISTS ORVEK__ORVEK_SESSION (
    NAME VARCHAR2(100),
    C_VALUE VARCHAR2(4000),
    N_VALUE NUMBER
);

-- Inconsistencies of the online accounting, written by
-- ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia and listed by the
-- error screens.
CREATE TEMP TABLE IF NOT EXISTS ORVEK_FIS__INCONSISTENCIA_CONTABILIZACAO (
    CODIGO_EMPRESA NUMBER(4),
    DATA DATE,
    CHAVE NUMBER(12),
    ESPECIE VARCHAR2(3),
    DOCUMENTO VARCHAR2(20),
    DESCRICAO_ERRO VARCHAR2(4000),
    USUARIO VARCHAR2(30),
    DATA_REGISTRO DATE
);
