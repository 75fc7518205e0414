-- User texts of orvek.pkg_erro.mensagem_erro for the refusals of the plant's
-- own constraints (keys explained at ORVEK__MENSAGEM_ERRO). Refusals without a
-- row here get a generic text naming the column or the constraint.

INSERT INTO ORVEK__MENSAGEM_ERRO (CHAVE, MENSAGEM) VALUES
    -- stock ledger: required columns
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.DATA_SALDO', 'Informe a data do movimento do lançamento de estoque.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.CODIGO_ALMOXARIFADO', 'Informe o almoxarifado do lançamento de estoque.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.CODIGO_MATERIAL', 'Informe o produto do lançamento de estoque.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.CODIGO_TIPO_MOVIMENTACAO', 'Informe o tipo de movimentação do lançamento de estoque.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.OPERACAO', 'Informe a operação (entrada ou saída) do lançamento de estoque.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.ESPECIE', 'Informe a espécie do lançamento de estoque.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.USUARIO', 'O usuário que digitou o lançamento de estoque não foi informado.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.DATA_DIGITACAO', 'A data de digitação do lançamento de estoque não foi informada.'),
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.SEQUENCIAL_MATERIAL', 'O sequencial do lançamento de estoque não foi informado.'),
    -- stock ledger: keys and references
    ('ORVEK_MAT.CONTA_CORRENTE_ESTOQUE(SEQUENCIAL_MATERIAL)', 'Já existe um lançamento de estoque com este sequencial.'),
    ('FK_CCE_ALMOXARIFADO', 'O almoxarifado informado não está cadastrado.'),
    ('FK_CCE_MATERIAL', 'O material do produto informado não está cadastrado.'),
    ('FK_CCE_TIPO_MOVIMENTACAO', 'O tipo de movimentação informado não está cadastrado.'),
    ('FK_CCE_OBJETO_CUSTO', 'O objeto de custo informado não está cadastrado.'),
    ('FK_CCE_UNIDADE_MEDIDA', 'A unidade de medida informada não está cadastrada.'),
    -- stock ledger: rules
    ('CK_CCE_QUANTIDADE', 'O peso do lançamento de estoque não pode ser negativo.'),
    ('CK_CCE_QUANTIDADE2', 'A quantidade do lançamento de estoque não pode ser negativa.'),
    ('CK_CCE_QUANTIDADE_LIMITE', 'O peso do lançamento de estoque passa do maior valor aceito (9.999.999.999,99999).'),
    ('CK_CCE_QUANTIDADE2_LIMITE', 'A quantidade do lançamento de estoque passa do maior valor aceito (9.999.999.999,99999).'),
    ('CK_CCE_VALOR_UNITARIO', 'O valor unitário do lançamento de estoque não pode ser negativo.'),
    ('CK_CCE_VALOR_TOTAL', 'O valor total do lançamento de estoque não pode ser negativo.'),
    ('CK_CCE_OPERACAO', 'A operação do lançamento de estoque deve ser E (entrada) ou S (saída).'),
    ('CK_CCE_EXCLUSAO_ANULADO', 'Um lançamento de estoque anulado não pode ser excluído.'),
    -- master data
    ('ORVEK_VEN.PRODUTO(CODIGO_PRODUTO)', 'Já existe um produto com este código.'),
    ('ORVEK_MAT.ALMOXARIFADO(CODIGO_ALMOXARIFADO)', 'Já existe um almoxarifado com este código.'),
    ('CK_TIPO_MOVIMENTACAO_OPERACAO', 'A operação do tipo de movimentação deve ser E (entrada) ou S (saída).'),
    ('CK_ITEM_PRECO_PRECO', 'O preço não pode ser negativo.'),
    ('CK_USUARIO_MAIUSCULAS', 'O nome do usuário deve ser informado em letras maiúsculas.');
