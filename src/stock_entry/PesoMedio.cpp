/*
 * Decides whether an entry's weight per unit strays so far from the material's recent average that
 * the clerk must confirm it. confirma() drives the rest: it lets unchanged edits through, takes
 * both weights from pesoPorUnidade(), tests them with foraDoUsual() and puts the question. The
 * ledger is read and not written; what survives between calls is the set of figures last
 * confirmed.
 */
#include "PesoMedio.h"

#include "LancamentoEstoqueSql.h"
#include "data/InstallationSettings.h"
#include "data/NumberFormat.h"
#include "data/Query.h"
#include "ui/Messages.h"

#include <cmath>

namespace lancamento {

namespace {

constexpr double toleranciaPadrao = 25;

double numero(const data::Query& q, const char* campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asFloat();
}

bool mudou(const data::Query& q, const char* campo)
{
    const data::Field& f = q.fieldByName(QString::fromLatin1(campo));
    return !(f.value() == f.oldValue());
}

}   // namespace

double toleranciaPesoMedio()
{
    bool ok = false;
    const double valor =
        data::InstallationSettings::value(QStringLiteral("lancamento/tolerancia_peso_medio")).trimmed().toDouble(&ok);
    return ok && valor > 0 && std::isfinite(valor) ? valor : toleranciaPadrao;
}

std::optional<PesoPorUnidade> pesoPorUnidade(const data::Query& entrada)
{
    const QString unidade =
        entrada.fieldByName(QStringLiteral("CODIGO_UNIDADE_DIGITADA")).asString().trimmed().toUpper();
    const double peso = numero(entrada, "QUANTIDADE");
    const double quantidade = numero(entrada, "QUANTIDADE2");
    const data::Field& material = entrada.fieldByName(QStringLiteral("CODIGO_MATERIAL"));
    // Written as !(x > 0) so that a NaN is refused too; past this point the division by quantidade
    // is sound.
    if (unidade.isEmpty() || unidade == QLatin1String("KG") || !(peso > 0) || !(quantidade > 0) || material.isNull())
        return std::nullopt;

    data::Query historico;
    historico.setDatabaseName(QStringLiteral("Data_Base"));
    historico.setSql(sql::averageWeight());
    historico.paramByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(material.asFloat());
    historico.paramByName(QStringLiteral("CODIGO_UNIDADE_DIGITADA")).setAsString(unidade);
    historico.paramByName(QStringLiteral("SEQUENCIAL_MATERIAL")).setAsFloat(numero(entrada, "SEQUENCIAL_MATERIAL"));
    historico.open();
    const double pesoTotal = numero(historico, "PESO");
    const double unidades = numero(historico, "UNIDADES");
    if (!(pesoTotal > 0) || !(unidades > 0))
        return std::nullopt;
    return PesoPorUnidade{peso / quantidade, pesoTotal / unidades, unidade};
}

bool foraDoUsual(const PesoPorUnidade& peso, double tolerancia)
{
    // With 4.17 against a usual 20 and a tolerance of 25, the gap of 15.83 exceeds 5, so the entry
    // is questioned; exactly 15 or 25 would still pass.
    return std::abs(peso.digitado - peso.usual) > peso.usual * tolerancia / 100;
}

QString avisoPesoMedio(const PesoPorUnidade& peso)
{
    const QString formato = QStringLiteral(",0.0");
    // The three-argument arg() fills every place in one pass, so %2 may appear twice.
    return QStringLiteral("Peso médio de %1 kg por %2; o usual para este produto é %3 kg por %2. Confirma?")
        .arg(data::formatFloat(formato, peso.digitado), peso.unidade, data::formatFloat(formato, peso.usual));
}

bool ConferePesoMedio::confirma(const data::Query& entrada)
{
    if (entrada.state() == data::DataSetState::Edit && !mudou(entrada, "QUANTIDADE") && !mudou(entrada, "QUANTIDADE2")
        && !mudou(entrada, "CODIGO_UNIDADE_DIGITADA"))
        return true;
    const std::optional<PesoPorUnidade> peso = pesoPorUnidade(entrada);
    if (!peso || !foraDoUsual(*peso, toleranciaPesoMedio()))
        return true;
    // The entry's number is part of the key, so equal figures in another entry are asked about
    // again.
    const QString figuras = QStringLiteral("%1|%2|%3|%4")
                                .arg(numero(entrada, "SEQUENCIAL_MATERIAL"))
                                .arg(numero(entrada, "QUANTIDADE"))
                                .arg(numero(entrada, "QUANTIDADE2"))
                                .arg(peso->unidade);
    if (figuras == confirmado_)
        return true;
    if (ui::messages().askYesNo(ui::warningCaption(), avisoPesoMedio(*peso)) != ui::Answer::Yes)
        return false;
    // Stored after a Yes alone; a No leaves the question open for the next save.
    confirmado_ = figuras;
    return true;
}

}   // namespace lancamento
