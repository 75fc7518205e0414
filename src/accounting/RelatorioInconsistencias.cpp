/*
 * Builds the whole printed page in the constructor, as a header, a detail and a footer band filled
 * with elements placed in millimetres. The detail texts hold only field names, so the values come
 * from whatever dataset the owner assigns before printing. The company and period lines start as
 * "-" and are reached later through the class's accessors, which look them up by element name. The
 * small helpers above the constructor fix the font family and the two recurring shapes, the
 * self-sizing text and the horizontal line.
 */
#include "RelatorioInconsistencias.h"

#include "filter_report/U_Relatorio_Default5.h"
#include "ui/Messages.h"

namespace {

QFont arial(double points, bool bold = false, bool italic = false)
{
    return report::font(QStringLiteral("Arial"), points, bold, italic);
}

// Heights of one line of text at the report's sizes, in millimetres.
constexpr double kLine8 = 3.7;
constexpr double kLine9 = 4.0;
constexpr double kLine14 = 6.0;

// A fixed text as wide as it needs: a heading is never cut.
report::Element texto(const QString& name, const QPointF& at, double height, const QString& text, const QFont& font)
{
    // The width starts at 0 because autoSize takes it from the text.
    report::Element e = report::label(name, {at.x(), at.y(), 0.0, height}, text, font);
    e.autoSize = true;
    return e;
}

// A shape of height 0 is drawn as a horizontal rule; left moves its start, and the length stays
// 202.1 mm.
report::Element line(const QString& name, double top, double left = 0.0)
{
    return report::shape(name, {left, top, 202.1, 0.0});
}

}   // namespace

TRelatorioInconsistencias::TRelatorioInconsistencias() : report::Report(QStringLiteral("Relatorio"))
{
    title = titulo();
    unit = report::Unit::Millimetre;
    setPageSize(QPageSize(QPageSize::A4));
    setOrientation(QPageLayout::Portrait);
    setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    // A function rather than a stored time, so the clock is read when the report asks for it, not
    // when the screen creates the report.
    clock = [] { return ui::clock().now(); };

    report::Band& header = pageHeader();
    header.setName(QStringLiteral("ppHeaderBand1"));
    // Leaves room for the lower heading line at 37.3.
    header.height = 38.1;
    header.add(report::label(QStringLiteral("ppLabelTitulo"), {99.7, 11.4, 97.1, kLine14}, titulo(), arial(14, true),
                             Qt::AlignRight));
    header.add(line(QStringLiteral("ppLineTitulo"), 18.3, 0.3));
    header.add(texto(QStringLiteral("ppLabelEmpresa"), {0.8, 20.6}, kLine9, QStringLiteral("Empresa:"),
                     arial(9, false, true)));
    // The accessor pplbEmpresa() finds this element by its name, so the two strings must stay the
    // same; the same holds for pplbPeriodo below.
    header.add(report::label(QStringLiteral("pplbEmpresa"), {15.6, 20.6, 113.2, kLine9}, QStringLiteral("-"),
                             arial(9, false, true)));
    header.add(texto(QStringLiteral("ppLabelPeriodo"), {2.1, 25.4}, kLine9, QStringLiteral("Período:"),
                     arial(9, false, true)));
    header.add(report::label(QStringLiteral("pplbPeriodo"), {15.6, 25.4, 67.7, kLine9}, QStringLiteral("-"),
                             arial(9, false, true)));
    header.add(line(QStringLiteral("ppLineCabecalho1"), 32.8));
    header.add(line(QStringLiteral("ppLineCabecalho2"), 37.3));
    struct Titulo {
        const char* name;
        const char* text;
        double left;
    };
    // Names are plain ASCII and read as Latin-1, but the captions carry accents ("Espécie",
    // "Descrição") and must be decoded as UTF-8.
    static const Titulo titulos[] = {
        {"ppLabelCodigoEmpresa", "Empresa", 0.8}, {"ppLabelData", "Data", 13.2},
        {"ppLabelChave", "Chave", 40.2},          {"ppLabelEspecie", "Espécie", 49.5},
        {"ppLabelDocumento", "Documento", 86.5},  {"ppLabelDescricao", "Descrição", 108.0},
    };
    // At top 33.3 with a height of 3.7 the headings end at 37.0, inside the lines at 32.8 and
    // 37.3.
    for (const Titulo& t : titulos)
        header.add(texto(QString::fromLatin1(t.name), {t.left, 33.3}, kLine8, QString::fromUtf8(t.text), arial(8)));

    report::Band& detalhe = detail();
    detalhe.setName(QStringLiteral("ppDetailBand1"));
    detalhe.height = 3.7;
    // The fixed height is one line of text; a wrapped description needs the band to grow, or its
    // further lines would have no room.
    detalhe.growsWithContent = true;
    detalhe.add(report::dataText(QStringLiteral("ppDBTextCodigoEmpresa"), {0.5, 0, 11.1, kLine8},
                                 QStringLiteral("CODIGO_EMPRESA"), arial(8), Qt::AlignRight));
    detalhe.add(
        report::dataText(QStringLiteral("ppDBTextData"), {13.2, 0, 16.9, kLine8}, QStringLiteral("DATA"), arial(8)));
    // Right-aligned up to 31.0 + 17.5 = 48.5, just short of ESPECIE at 49.2; widening either
    // column means moving its neighbour.
    detalhe.add(report::dataText(QStringLiteral("ppDBTextChave"), {31.0, 0, 17.5, kLine8}, QStringLiteral("CHAVE"),
                                 arial(8), Qt::AlignRight));
    detalhe.add(report::dataText(QStringLiteral("ppDBTextEspecie"), {49.2, 0, 36.0, kLine8}, QStringLiteral("ESPECIE"),
                                 arial(8)));
    detalhe.add(report::dataText(QStringLiteral("ppDBTextDocumento"), {86.5, 0, 20.6, kLine8},
                                 QStringLiteral("DOCUMENTO"), arial(8)));
    // Reads DESCRICAO_ERRO, which the statement's i.* delivers whole, and not the DESCRICAO alias
    // that is cut for the grid.
    detalhe.add(report::memo(QStringLiteral("ppDBMemoDescricao"), {108.0, 0, 85.5, kLine8},
                             QStringLiteral("DESCRICAO_ERRO"), arial(8)));

    report::Band& rodape = pageFooter();
    rodape.setName(QStringLiteral("ppFooterBand1"));
    rodape.height = 5.0;
    rodape.add(line(QStringLiteral("ppLineRodape"), 0.0));
    rodape.add(
        texto(QStringLiteral("ppLabelProduto"), {0, 0.5}, kLine9, TF_Relatorio_Default5::legendaProduto(), arial(9)));
    rodape.add(texto(QStringLiteral("ppLabelEmissao"), {138.4, 0.5}, kLine9, QStringLiteral("Emissão:"), arial(9)));
    // The date field ends at 153.7 + 24.0 = 177.7, before "Pag.:" at 178.9.
    rodape.add(report::systemData(QStringLiteral("ppSystemVariableData"), {153.7, 0.5, 24.0, kLine9},
                                  report::SystemData::Kind::Date, arial(9)));
    rodape.add(texto(QStringLiteral("ppLabelPagina"), {178.9, 0.5}, kLine9, QStringLiteral("Pag.:"), arial(9)));
    rodape.add(report::systemData(QStringLiteral("ppSystemVariablePagina"), {195.0, 0.5, 7.1, kLine9},
                                  report::SystemData::Kind::PageNumber, arial(9), Qt::AlignRight));
}
