/*
 * Sets up the page, header and footer that derived reports start from, and loads the company logo
 * when printing begins. The constructor creates the named elements, which a derived class can then
 * move or disable, and hooks two events that both lead to CarregaLogotipo. The image's tag is the
 * state they share: whichever event comes first does the loading and the other finds it done.
 */
#include "U_Relatorio_Default5.h"

#include "session/U_ORVEK.h"
#include "ui/Messages.h"
#include "ui/ReportPreview.h"

namespace {

QFont arial(double points)
{
    return report::font(QStringLiteral("Arial"), points);
}

// A text that sizes itself, white behind it, in the footer.
report::Element footerText(report::Element e)
{
    e.autoSize = true;
    e.background = Qt::white;
    return e;
}

}   // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(const QString& name) : report::Report(name)
{
    title = QStringLiteral("Visualização");
    unit = report::Unit::Pixel;
    setPageSize(QPageSize(QPageSize::A4));
    setOrientation(QPageLayout::Portrait);
    setMargins(QMarginsF(10, 10, 10, 10));
    // The time is read through ui::clock() at each call, not fixed when the report is created.
    clock = [] { return ui::clock().now(); };

    report::Band& header = pageHeader();
    header.setName(QStringLiteral("QRBand2"));
    header.height = 56;
    header.add(report::image(QStringLiteral("QRImage1"), {4, 2, 145, 47}));
    report::Element& titulo = header.add(report::label(
        QStringLiteral("QRLabel1"), {0, 26, 0, 22}, QStringLiteral("Título do Relatório"), arial(14), Qt::AlignRight));
    // The label is created with no width: autoSize fits it to its text and the right anchor sets
    // its place, so a title changed later needs no new coordinates.
    titulo.anchor = report::Anchor::Right;
    titulo.autoSize = true;
    titulo.background = Qt::white;
    header.add(report::shape(QStringLiteral("QRShape2"), {0, 49, 0, 0})).anchor = report::Anchor::Stretch;

    report::Band& footer = pageFooter();
    footer.setName(QStringLiteral("QRBand4"));
    footer.height = 33;
    footer.add(report::shape(QStringLiteral("ShapeRodape"), {0, 4, 0, 0})).anchor = report::Anchor::Stretch;
    footer.add(footerText(report::label(QStringLiteral("QRLabel4"), {0, 8, 0, 16}, legendaProduto(), arial(10))))
        .anchor = report::Anchor::Left;
    footer.add(
        footerText(report::label(QStringLiteral("QRLabel5"), {388, 8, 0, 16}, QStringLiteral("Emissão:"), arial(10))));
    footer.add(footerText(report::systemData(QStringLiteral("QRSysData1"), {446, 8, 0, 16},
                                             report::SystemData::Kind::DateTime, arial(10))));
    footer.add(
        footerText(report::label(QStringLiteral("QRLabel6"), {624, 8, 0, 16}, QStringLiteral("Página:"), arial(10))));
    report::Element& pagina = footer.add(footerText(report::systemData(
        QStringLiteral("QRSysData2"), {0, 8, 0, 16}, report::SystemData::Kind::PageNumber, arial(10), Qt::AlignRight)));
    pagina.anchor = report::Anchor::Right;

    // Both handlers capture this, so they are valid only while this very object exists.
    beforePrint = [this](report::Report&) { QuickRepBeforePrint(); };
    header.beforePrint = [this](report::Band&) { QRBand2BeforePrint(); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

QString TF_Relatorio_Default5::legendaProduto()
{
    return QStringLiteral("ORVEK - Gestão de Frigoríficos");
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    report::Element& imagem = QRImage1();
    // Nothing is loaded when a derived report has disabled the image, or when the tag is no longer
    // zero.
    if (!imagem.enabled || imagem.tag != 0)
        return;
    // Set before the attempt, so a logo that is absent or fails to load is not tried again for
    // each page.
    imagem.tag = 1;   // once per report, though the header prints on every page
    try {
        // QImage::copy makes a deep copy, so the report's picture shares no pixel data with the
        // image it came from. With no logo the element keeps the picture it had.
        if (const std::optional<QImage> logo = LogotipoEmpresa())
            imagem.setPicture(logo->copy());
    } catch (...) {
        // The logo is decoration: printing goes on without it.
    }
}

void TF_Relatorio_Default5::Preview(QWidget* parent)
{
    // The preview is a local object: it is destroyed when exec returns or throws, and the report
    // itself can be shown again.
    ui::ReportPreview preview(*this, parent);
    preview.exec();
}
