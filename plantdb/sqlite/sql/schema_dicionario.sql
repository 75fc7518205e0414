-- The database's own dictionary.
--
-- A plant database is one SQLite file: the table PRODUTO of the schema
-- ORVEK_VEN is the table ORVEK_VEN__PRODUTO, so one transaction covers every
-- schema at once. The engine reads ORA_DICTIONARY whenever a connection opens
-- to learn which names are schemas (ORVEK_MAT.MATERIAL is a table) and which
-- are packages (ORVEK.PKG_ORVEK.GET_EMPRESA is the routine
-- ORVEK__PKG_ORVEK__GET_EMPRESA of the plant's extension).

CREATE TABLE ORA_DICTIONARY (
    NAME TEXT NOT NULL,
    KIND TEXT NOT NULL CHECK (KIND IN ('SCHEMA', 'PACKAGE')),
    PRIMARY KEY (NAME, KIND)
);

INSERT INTO ORA_DICTIONARY (NAME, KIND) VALUES
    ('ORVEK', 'SCHEMA'),
    ('ORVEK_MAT', 'SCHEMA'),
    ('ORVEK_VEN', 'SCHEMA'),
    ('ORVEK_FIS', 'SCHEMA'),
    ('ORVEK_GER', 'SCHEMA'),
    ('ORVEK_RH', 'SCHEMA'),
    ('ORVEK.PKG_ORVEK', 'PACKAGE'),
    ('ORVEK.PKG_ERRO', 'PACKAGE'),
    ('ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL', 'PACKAGE');

-- Sequences: SCHEMA.SEQ.NEXTVAL adds INCREMENT_BY to LAST_VALUE inside the
-- caller's transaction and returns the new value.
CREATE TABLE ORA_SEQUENCES (
    NAME TEXT PRIMARY KEY,
    LAST_VALUE INTEGER NOT NULL,
    INCREMENT_BY INTEGER NOT NULL DEFAULT 1
);

INSERT INTO ORA_SEQUENCES (NAME, LAST_VALUE, INCREMENT_BY) VALUES
    ('ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE', 0, 1),
    ('ORVEK_MAT.SQ_ANULAMENTO_ESTOQUE', 0, 1),
    ('ORVEK_MAT.SQ_ITEM_ENTRADA', 0, 1);

-- Roles enabled by SET ROLE. The password is an installation setting: it is
-- kept here only as a salted PBKDF2-HMAC-SHA256 hash (hexadecimal), written
-- when the database is created.
CREATE TABLE ORA_ROLES (
    NAME TEXT PRIMARY KEY,
    SALT TEXT NOT NULL,
    ITERATIONS INTEGER NOT NULL CHECK (ITERATIONS > 0),
    PASSWORD_HASH TEXT NOT NULL
);
