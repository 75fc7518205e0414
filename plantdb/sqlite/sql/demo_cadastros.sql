-- Master data of the demo plant: a beef plant (company 1) and its branch
-- (company 2). The logos, the accounting periods and the ledger depend on the
-- day the demo is created and are written by DemoPlant.cpp.

INSERT INTO ORVEK_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF, ATIVO) VALUES
    (1, 'Frigorífico Santa Helena Comércio e Indústria de Carnes Ltda.', 'Frigorífico Santa Helena',
     '12.345.678/0001-90', 'Campo Grande', 'MS', 1),
    (2, 'Santa Helena Alimentos do Pantanal S.A.', 'Santa Helena Pantanal',
     '98.765.432/0001-10', 'Corumbá', 'MS', 1);

-- Database users (see the list in PlantDb.h).
INSERT INTO ORVEK__USUARIO (USERNAME, NOME, NO_INSERT, NO_UPDATE, NO_DELETE, ATIVO) VALUES
    ('ORVEK$ADMIN', 'Administrador do sistema', 0, 0, 0, 1),
    ('ORVEK$PRODUCAO', 'Apontamento de produção', 0, 0, 1, 1),
    ('ORVEK$CONSULTA', 'Consulta de estoque', 1, 1, 1, 1),
    ('ORVEK$MATRIZ', 'Controladoria da matriz', 0, 0, 0, 1),
    ('ORVEK$DESLIGADO', 'Usuário desligado', 0, 0, 0, 0);

INSERT INTO ORVEK__USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES
    ('ORVEK$ADMIN', 1),
    ('ORVEK$PRODUCAO', 1),
    ('ORVEK$CONSULTA', 1),
    ('ORVEK$MATRIZ', 1),
    ('ORVEK$MATRIZ', 2),
    ('ORVEK$DESLIGADO', 1);

INSERT INTO ORVEK_RH__FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, CODIGO_EMPRESA, ATIVO) VALUES
    (1, 'Carlos Eduardo Menezes', 'ORVEK$ADMIN', 1, 1),
    (2, 'Joana Aparecida Ferreira', 'ORVEK$PRODUCAO', 1, 1),
    (3, 'Ricardo Tavares', 'ORVEK$CONSULTA', 1, 1),
    (4, 'Marta Lúcia Oliveira', 'ORVEK$MATRIZ', 1, 1),
    (5, 'Sebastião Nogueira', NULL, 1, 1),
    (6, 'Pedro Henrique Souza', 'ORVEK$DESLIGADO', 1, 0);

INSERT INTO ORVEK_GER__OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, CODIGO_EMPRESA, ATIVO) VALUES
    (100, 'Abate Bovino', 1, 1),
    (110, 'Desossa Traseiro', 1, 1),
    (120, 'Desossa Dianteiro', 1, 1),
    (130, 'Industrializados', 1, 1),
    (140, 'Graxaria', 1, 0),
    (150, 'Embalagem e Expedição', 1, 1),
    (200, 'Abate Bovino - Filial Corumbá', 2, 1);

INSERT INTO ORVEK_GER__OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES
    (100, 1), (110, 1), (120, 1), (130, 1), (140, 1),
    (110, 2), (120, 2),
    (100, 4), (110, 4), (120, 4), (130, 4), (150, 4), (200, 4),
    (100, 5);

INSERT INTO ORVEK_MAT__UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES
    ('KG', 'Quilograma'),
    ('UN', 'Unidade'),
    ('CX', 'Caixa'),
    ('PC', 'Peça'),
    ('SC', 'Saco');

INSERT INTO ORVEK_MAT__MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_MEDIO, ATIVO) VALUES
    (1001, 'Meia Carcaça Bovina', 'KG', 125.0, 1),
    (1002, 'Quarto Traseiro Bovino', 'KG', 62.0, 1),
    (1003, 'Quarto Dianteiro Bovino', 'KG', 58.0, 1),
    (1101, 'Picanha', 'KG', 1.3, 1),
    (1102, 'Alcatra', 'KG', 7.5, 1),
    (1103, 'Contrafilé', 'KG', 5.5, 1),
    (1104, 'Filé Mignon', 'KG', 2.2, 1),
    (1105, 'Maminha', 'KG', 1.1, 1),
    (1106, 'Fraldinha', 'KG', 1.0, 1),
    (1107, 'Coxão Mole', 'KG', 8.0, 1),
    (1108, 'Coxão Duro', 'KG', 6.5, 1),
    (1109, 'Patinho', 'KG', 5.0, 1),
    (1110, 'Lagarto', 'KG', 3.5, 1),
    (1111, 'Músculo Traseiro', 'KG', 4.0, 1),
    (1201, 'Acém', 'KG', 12.0, 1),
    (1202, 'Paleta', 'KG', 9.0, 1),
    (1203, 'Peito', 'KG', 7.0, 1),
    (1204, 'Costela Ripa', 'KG', 11.0, 1),
    (1205, 'Cupim', 'KG', 3.0, 1),
    (1206, 'Músculo Dianteiro', 'KG', 4.5, 1),
    (1301, 'Fígado Bovino', 'KG', 5.0, 1),
    (1302, 'Coração Bovino', 'KG', 1.8, 1),
    (1303, 'Língua Bovina', 'KG', 1.5, 1),
    (1304, 'Rabo Bovino', 'KG', 1.2, 1),
    (1305, 'Bucho Bovino', 'KG', 6.0, 1),
    (1401, 'Sebo Bovino', 'KG', 25.0, 1),
    (1402, 'Osso Bovino', 'KG', 30.0, 1),
    (1403, 'Couro Bovino Verde', 'PC', 35.0, 1),
    (1404, 'Farinha de Carne e Osso', 'SC', 50.0, 1),
    (1501, 'Hambúrguer Bovino 56 g', 'CX', 2.016, 1),
    (1502, 'Linguiça Toscana', 'KG', 5.0, 1),
    (1503, 'Carne Moída Congelada', 'KG', 0.5, 1),
    (1504, 'Charque Bovino', 'KG', 1.0, 1),
    (1505, 'Kafta Bovina', 'CX', 4.0, 1);

-- FATOR_CONVERSAO: units of the material's own unit in one of these.
INSERT INTO ORVEK_MAT__UNIDADE_EQUIVALENTE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO) VALUES
    (1001, 'PC', 125.0), (1002, 'PC', 62.0), (1003, 'PC', 58.0),
    (1101, 'CX', 15.0), (1101, 'PC', 1.3),
    (1102, 'CX', 20.0), (1102, 'PC', 7.5),
    (1103, 'CX', 20.0), (1103, 'PC', 5.5),
    (1104, 'CX', 12.0), (1104, 'PC', 2.2),
    (1105, 'CX', 15.0), (1106, 'CX', 15.0),
    (1107, 'CX', 24.0), (1107, 'PC', 8.0),
    (1108, 'CX', 24.0), (1108, 'PC', 6.5),
    (1109, 'CX', 20.0), (1110, 'CX', 20.0), (1111, 'CX', 20.0),
    (1201, 'CX', 24.0), (1202, 'CX', 24.0), (1203, 'CX', 20.0),
    (1204, 'CX', 22.0), (1204, 'PC', 11.0),
    (1205, 'CX', 18.0), (1206, 'CX', 20.0),
    (1301, 'CX', 20.0), (1302, 'CX', 18.0), (1303, 'CX', 15.0), (1304, 'CX', 15.0), (1305, 'CX', 18.0),
    (1401, 'SC', 25.0), (1402, 'SC', 30.0),
    (1403, 'KG', 0.028571),
    (1404, 'KG', 0.02),
    (1501, 'UN', 0.027778), (1501, 'KG', 0.496032),
    (1502, 'CX', 5.0),
    (1503, 'UN', 0.5), (1503, 'CX', 10.0),
    (1504, 'CX', 20.0),
    (1505, 'UN', 0.0625);

-- Some products share a material: stock is kept per material.
INSERT INTO ORVEK_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA,
                                MOVIMENTACAO_PRODUCAO, ATIVO) VALUES
    (1, '1001', 'Meia Carcaça Bovina', 1001, 'KG', 1, 1),
    (2, '1002', 'Quarto Traseiro Bovino', 1002, 'KG', 1, 1),
    (3, '1003', 'Quarto Dianteiro Bovino', 1003, 'KG', 1, 1),
    (4, '2001', 'Picanha Resfriada', 1101, 'KG', 1, 1),
    (5, '2002', 'Picanha Congelada', 1101, 'CX', 1, 1),
    (6, '2003', 'Alcatra Resfriada', 1102, 'KG', 1, 1),
    (7, '2004', 'Contrafilé Resfriado', 1103, 'KG', 1, 1),
    (8, '2005', 'Filé Mignon Resfriado', 1104, 'KG', 1, 1),
    (9, '2006', 'Maminha Resfriada', 1105, 'KG', 1, 1),
    (10, '2007', 'Fraldinha Resfriada', 1106, 'KG', 1, 1),
    (11, '2008', 'Coxão Mole Resfriado', 1107, 'KG', 1, 1),
    (12, '2009', 'Coxão Duro Resfriado', 1108, 'KG', 1, 1),
    (13, '2010', 'Patinho Resfriado', 1109, 'KG', 1, 1),
    (14, '2011', 'Lagarto Resfriado', 1110, 'KG', 1, 1),
    (15, '2012', 'Músculo Traseiro', 1111, 'KG', 1, 1),
    (16, '2013', 'Picanha Maturada', 1101, 'KG', 1, 1),
    (17, '3001', 'Acém Resfriado', 1201, 'KG', 1, 1),
    (18, '3002', 'Paleta Resfriada', 1202, 'KG', 1, 1),
    (19, '3003', 'Peito Bovino', 1203, 'KG', 1, 1),
    (20, '3004', 'Costela Ripa', 1204, 'KG', 1, 1),
    (21, '3005', 'Cupim Resfriado', 1205, 'KG', 1, 1),
    (22, '3006', 'Músculo Dianteiro', 1206, 'KG', 1, 1),
    (23, '4001', 'Fígado Bovino Congelado', 1301, 'CX', 1, 1),
    (24, '4002', 'Coração Bovino Congelado', 1302, 'KG', 1, 1),
    (25, '4003', 'Língua Bovina Congelada', 1303, 'KG', 1, 1),
    (26, '4004', 'Rabo Bovino Congelado', 1304, 'KG', 1, 1),
    (27, '4005', 'Bucho Bovino Cozido', 1305, 'KG', 1, 1),
    (28, '5001', 'Sebo Bovino', 1401, 'KG', 1, 1),
    (29, '5002', 'Osso Bovino', 1402, 'KG', 1, 1),
    (30, '5003', 'Couro Bovino Verde', 1403, 'PC', 1, 1),
    (31, '5004', 'Farinha de Carne e Osso', 1404, 'SC', 1, 1),
    (32, 'IND-001', 'Hambúrguer Bovino 56 g Cx 36 un', 1501, 'CX', 1, 1),
    (33, 'IND-002', 'Linguiça Toscana', 1502, 'KG', 1, 1),
    (34, 'IND-003', 'Carne Moída Congelada 500 g', 1503, 'UN', 1, 1),
    (35, 'IND-004', 'Charque Bovino', 1504, 'KG', 1, 1),
    (36, 'IND-005', 'Kafta Bovina Cx 4 kg', 1505, 'CX', 1, 1),
    (37, '9001', 'Cupim Defumado (fora de linha)', 1205, 'KG', 0, 0);

INSERT INTO ORVEK_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA) VALUES
    (1, 1, 'Custo de estoque - matriz', NULL),
    (2, 2, 'Custo de estoque - filial Corumbá', NULL),
    (3, 1, 'Preços de venda - atacado', NULL);

-- Stock prices of company 1; the couro (30) and the discontinued product (37)
-- have none.
INSERT INTO ORVEK_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES
    (1, 1, 19.8), (1, 2, 23.4), (1, 3, 17.9), (1, 4, 69.9), (1, 5, 69.9), (1, 6, 42.5), (1, 7, 49.9),
    (1, 8, 79.9), (1, 9, 44.9), (1, 10, 36.9), (1, 11, 38.9), (1, 12, 33.9), (1, 13, 35.9), (1, 14, 37.5),
    (1, 15, 24.9), (1, 16, 84.9), (1, 17, 27.9), (1, 18, 26.5), (1, 19, 22.9), (1, 20, 24.5), (1, 21, 39.9),
    (1, 22, 25.9), (1, 23, 12.9), (1, 24, 14.5), (1, 25, 28.9), (1, 26, 29.9), (1, 27, 15.9), (1, 28, 4.2),
    (1, 29, 0.85), (1, 31, 95.0), (1, 32, 58.9), (1, 33, 21.9), (1, 34, 18.9), (1, 35, 54.9), (1, 36, 96.0);

INSERT INTO ORVEK_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES
    (2, 1, 20.8), (2, 2, 24.6), (2, 3, 18.8), (2, 4, 73.4), (2, 6, 44.6), (2, 7, 52.4), (2, 8, 83.9),
    (2, 17, 29.3), (2, 18, 27.8), (2, 20, 25.7), (2, 28, 4.4), (2, 29, 0.9);

INSERT INTO ORVEK_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES
    (3, 4, 89.9), (3, 6, 54.9), (3, 7, 64.9), (3, 8, 99.9), (3, 32, 79.9);

INSERT INTO ORVEK_VEN__PARAMETROS (CODIGO_EMPRESA, TABELA_PRECO_ESTOQUE, TABELA_PRECO_VENDA) VALUES
    (1, 1, 3),
    (2, 2, NULL);

INSERT INTO ORVEK_MAT__ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO) VALUES
    (1, 'Câmara Fria 01 - Resfriados', 1, 1),
    (2, 'Câmara de Congelados', 1, 1),
    (3, 'Desossa', 1, 1),
    (4, 'Expedição', 1, 1),
    (5, 'Câmara Fria 02 (desativada)', 1, 0),
    (6, 'Graxaria e Subprodutos', 1, 1),
    (10, 'Câmara Fria - Filial Corumbá', 2, 1),
    (11, 'Expedição - Filial Corumbá', 2, 1);

-- Type 3 has no accounting account: the online accounting refuses it.
-- Type 6 leaves REQUER_OBJETO_CUSTO empty (not required).
INSERT INTO ORVEK_MAT__TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, REQUER_OBJETO_CUSTO,
                                          CONTA_CONTABIL, ATIVO) VALUES
    (1, 'Entrada de Produção', 'E', 0, '1.1.4.01.001', 1),
    (2, 'Entrada por Desossa', 'E', 1, '1.1.4.01.002', 1),
    (3, 'Entrada por Ajuste de Inventário', 'E', 0, NULL, 1),
    (4, 'Entrada de Industrializados', 'E', 1, '1.1.4.01.003', 1),
    (5, 'Devolução de Expedição', 'E', 0, '1.1.4.01.004', 1),
    (6, 'Entrada de Subprodutos', 'E', NULL, '1.1.4.01.005', 1),
    (7, 'Entrada por Compra (Nota Fiscal)', 'E', 0, '1.1.4.01.006', 1),
    (20, 'Saída para Expedição', 'S', 0, '3.1.1.01.001', 1),
    (21, 'Saída para Desossa', 'S', 1, '1.1.4.01.002', 1),
    (22, 'Saída por Perda ou Quebra', 'S', 0, '3.2.1.05.001', 1),
    (23, 'Saída para Consumo Interno', 'S', 1, '3.2.1.05.002', 1);
