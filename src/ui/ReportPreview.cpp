/*
 * Shows a report one page at a time in a zoomable window, and prints it or saves it as PDF. The
 * constructor runs the paginator to the end and keeps the start of each page; pageImage later
 * rebuilds a single page from its start. Page and zoom changes meet in showPage and applyZoom,
 * which drop the cached image and ask for a repaint, and the next paint draws it anew through
 * currentImage. The tool bar must exist before either of them runs, because both update its
 * controls.
 */
#include "ReportPreview.h"

#include "Guard.h"
#include "ReportPrinting.h"
#include "SaveFileDialog.h"
#include "ToolbarFrame.h"
#include "report/Output.h"
#include "report/Printout.h"
#include "report/Report.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 4.0;
// Each step multiplies or divides, so from 100% one step up gives 125% and one step down 80%.
constexpr double kZoomStep = 1.25;
constexpr int kGap = 12;   // grey around the page

// applyZoom selects the two fits by index, 0 for the page and 1 for the width, so they must stay
// the first two entries.
const struct {
    const char* caption;
    double factor;   // 0: fit the page, -1: fit the width
} kZooms[] = {
    {"Página inteira", 0}, {"Largura da página", -1}, {"50%", 0.5}, {"75%", 0.75}, {"100%", 1.0}, {"150%", 1.5},
    {"200%", 2.0}};

}   // namespace

// The page on a grey desk, drawn from the preview's one page image.
class ReportPreview::PageView : public QWidget {
public:
    explicit PageView(ReportPreview& preview) : preview_(preview)
    {
        setObjectName(QStringLiteral("PageView"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

    QSize sizeHint() const override
    {
        const QSizeF paper = preview_.paperPixels(preview_.zoom_);
        return QSize(qCeil(paper.width()) + 2 * kGap, qCeil(paper.height()) + 2 * kGap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QImage& image = preview_.currentImage();
        const QSizeF paper = preview_.paperPixels(preview_.zoom_);
        // Centres the sheet across the view but keeps the grey margin at the left: in a view 1000
        // wide, a 700 pixel sheet starts at 150, while a 990 pixel one starts at 12 instead of 5.
        const QPointF at(std::max<double>(kGap, (width() - paper.width()) / 2), kGap);
        const QRectF sheet(at, paper);
        painter.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(sheet, Qt::white);
        // A null image means the page could not be drawn; the blank sheet stays.
        if (!image.isNull())
            painter.drawImage(sheet, image);
    }

private:
    ReportPreview& preview_;
};

ReportPreview::ReportPreview(report::Report& report, QWidget* parent) : QDialog(parent, Qt::Window), report_(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.title);
    setWindowState(windowState() | Qt::WindowMaximized);

    // Lay the pages out once, keeping only where each starts.
    run_ = std::make_unique<report::Printout>(report_);
    // pages_ is kept after this pass because pageImage asks it for single pages again.
    pages_ = std::make_unique<report::Paginator>(run_->paginator());
    while (!pages_->atEnd())
        pageStarts_.push_back(pages_->next().from);

    // Built after the pages are counted, since the page box's range and the label show the count.
    buildToolBar();
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(*this);
    scrollArea->setWidget(view_);
    scrollArea->setWidgetResizable(false);
    // Installed once view_ exists, because a resize of the viewport runs applyZoom, which uses it.
    scrollArea->viewport()->installEventFilter(this);
    // At least 1, so that the paper size applyZoom divides by does not become zero through the
    // resolution.
    screenDpi_ = std::max(1, logicalDpiX());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1->parentWidget());
    layout->addWidget(scrollArea, 1);

    showPage(1);
    applyZoom();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar()
{
    ToolbarFrame bar = ToolbarFrame::build(this);
    ToolBar1 = bar.ToolBar1;
    bar.addSeparator(QStringLiteral("Separador1"), false);
    btnPrimeira = bar.addButton(QStringLiteral("btnPrimeira"), QStringLiteral("&Primeira"),
                                QStringLiteral("Primeira página"), true);
    btnAnterior = bar.addButton(QStringLiteral("btnAnterior"), QStringLiteral("A&nterior"),
                                QStringLiteral("Página anterior"), true);
    spnPagina = new QSpinBox(ToolBar1);
    spnPagina->setObjectName(QStringLiteral("spnPagina"));
    // A report without pages still gets the range 1 to 1.
    spnPagina->setRange(1, std::max(1, pageCount()));
    spnPagina->setFixedWidth(70);
    ToolBar1->addWidget(spnPagina);
    lblPaginas = new QLabel(QStringLiteral(" de %1 ").arg(pageCount()), ToolBar1);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    ToolBar1->addWidget(lblPaginas);
    btnProxima =
        bar.addButton(QStringLiteral("btnProxima"), QStringLiteral("Pró&xima"), QStringLiteral("Próxima página"), true);
    btnUltima =
        bar.addButton(QStringLiteral("btnUltima"), QStringLiteral("Ú&ltima"), QStringLiteral("Última página"), true);
    bar.addSeparator(QStringLiteral("Separador2"), true);
    cmbZoom = new QComboBox(ToolBar1);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    // The factor travels as item data, with 0 and -1 marking the fits, and is read back when an
    // entry is chosen.
    for (const auto& z : kZooms)
        cmbZoom->addItem(QString::fromUtf8(z.caption), z.factor);
    cmbZoom->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(cmbZoom);
    btnReduzir = bar.addButton(QStringLiteral("btnReduzir"), QStringLiteral("&Reduzir"),
                               QStringLiteral("Reduzir (Ctrl+-)"), true);
    btnAmpliar = bar.addButton(QStringLiteral("btnAmpliar"), QStringLiteral("&Ampliar"),
                               QStringLiteral("Ampliar (Ctrl++)"), true);
    bar.addSeparator(QStringLiteral("Separador3"), true);
    btnImprimir = bar.addButton(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"),
                                QStringLiteral("Imprimir (Ctrl+P)"), true);
    btnSalvarPdf = bar.addButton(QStringLiteral("btnSalvarPdf"), QStringLiteral("&Salvar"),
                                 QStringLiteral("Salvar como PDF (Ctrl+S)"), true);
    bar.addSeparator(QStringLiteral("Separador4"), true);
    btnFechar = bar.addButton(QStringLiteral("btnFechar"), QStringLiteral("&Fechar"),
                              QStringLiteral("Fechar a visualização"), true);

    ui::connect(btnPrimeira, &QToolButton::clicked, this, [this] { showPage(1); });
    ui::connect(btnAnterior, &QToolButton::clicked, this, [this] { showPage(current_ - 1); });
    ui::connect(btnProxima, &QToolButton::clicked, this, [this] { showPage(current_ + 1); });
    ui::connect(btnUltima, &QToolButton::clicked, this, [this] { showPage(pageCount()); });
    ui::connect(spnPagina, &QSpinBox::valueChanged, this, [this] { showPage(spnPagina->value()); });
    // activated fires for the user's choice and not for setCurrentIndex, so applyZoom can update
    // the combo without coming back here.
    ui::connect(cmbZoom, &QComboBox::activated, this, [this] {
        const double factor = cmbZoom->currentData().toDouble();
        if (factor == 0)
            fitPage();
        else if (factor < 0)
            fitWidth();
        else
            setZoomFactor(factor);
    });
    ui::connect(btnAmpliar, &QToolButton::clicked, this, [this] { setZoomFactor(zoom_ * kZoomStep); });
    ui::connect(btnReduzir, &QToolButton::clicked, this, [this] { setZoomFactor(zoom_ / kZoomStep); });
    ui::connect(btnImprimir, &QToolButton::clicked, this, [this] { printReport(); });
    ui::connect(btnSalvarPdf, &QToolButton::clicked, this, [this] { saveAsPdf(); });
    ui::connect(btnFechar, &QToolButton::clicked, this, [this] { reject(); });

    // The shortcut is a child of the dialog and is deleted with it.
    const auto key = [this](const QKeySequence& sequence, std::function<void()> work) {
        auto* shortcut = new QShortcut(sequence, this);
        ui::connect(shortcut, &QShortcut::activated, this, std::move(work));
    };
    // These keys keep working while the matching buttons are disabled: PgUp on page 1 asks for
    // page 0, which showPage clamps back to 1.
    key(QKeySequence(Qt::Key_PageDown), [this] { showPage(current_ + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { showPage(current_ - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { setZoomFactor(zoom_ * kZoomStep); });
    // The plus sign shares the key with = on many keyboards, so Ctrl+= zooms in without Shift.
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { setZoomFactor(zoom_ * kZoomStep); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { setZoomFactor(zoom_ / kZoomStep); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printReport(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveAsPdf(); });
}

// --- pages -----------------------------------------------------------------------------

void ReportPreview::showPage(int number)
{
    // The inner max keeps the upper bound at 1 when there are no pages; clamp needs bounds in
    // order.
    number = std::clamp(number, 1, std::max(1, pageCount()));
    // Asking for the current page again keeps its image and just scrolls back to the top.
    if (number != current_)
        image_ = QImage();
    current_ = number;
    if (spnPagina->value() != number) {
        // Without the block, setting the box would call showPage a second time through
        // valueChanged.
        const QSignalBlocker block(spnPagina);
        spnPagina->setValue(number);
    }
    scrollArea->verticalScrollBar()->setValue(0);
    updateCommands();
    view_->update();
}

void ReportPreview::updateCommands()
{
    btnPrimeira->setEnabled(current_ > 1);
    btnAnterior->setEnabled(current_ > 1);
    btnProxima->setEnabled(current_ < pageCount());
    btnUltima->setEnabled(current_ < pageCount());
    btnAmpliar->setEnabled(zoom_ < kMaxZoom);
    btnReduzir->setEnabled(zoom_ > kMinZoom);
}

// Draws one page on a white image the size of the whole paper, independent of the page and zoom on
// screen. The page is laid out again from its stored start, so the cost does not grow with the
// pages before it.
QImage ReportPreview::pageImage(int number, double factor) const
{
    const QPageLayout& layout = report_.pageLayout();
    const double dpi = screenDpi_ * factor;
    const QSizeF paper = paperPixels(factor);
    QImage image(qCeil(paper.width()), qCeil(paper.height()), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, which takes its resolution from the image. On a 96 dpi screen
    // at 150%, dpi is 144, or 5669 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    // Without pages the result is a blank sheet; the clamp below would also get an upper bound of
    // 0.
    if (pageStarts_.empty())
        return image;
    // Page numbers start at 1 and the stored starts at 0, hence the step down here and up again
    // for pageAt.
    const int index = std::clamp(number, 1, pageCount()) - 1;
    const report::Page page = pages_->pageAt(pageStarts_[size_t(index)], index + 1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF printable = layout.paintRect(QPageLayout::Inch);
    // Moves the origin from the paper's corner to the printable area's: at 144 dpi a left margin
    // of half an inch shifts it by 72 pixels.
    painter.translate(printable.left() * dpi, printable.top() * dpi);
    run_->drawPage(painter, page);
    return image;
}

// Fills the image on demand from the paint event. If drawing throws, the assignment does not
// happen, so the image stays null and the next paint tries again.
const QImage& ReportPreview::currentImage()
{
    if (image_.isNull())
        guard([this] { image_ = pageImage(current_, zoom_); });
    return image_;
}

// --- zoom ------------------------------------------------------------------------------

QSizeF ReportPreview::paperPixels(double factor) const
{
    const QSizeF inches = report_.pageLayout().fullRect(QPageLayout::Inch).size();
    // A sheet 8.5 inches wide on a 96 dpi screen is 816 pixels at 1.0 and 408 at 0.5.
    return inches * screenDpi_ * factor;
}

void ReportPreview::setZoomFactor(double factor)
{
    // Leaving the fit makes applyZoom keep this factor when the window is resized.
    fit_ = Fit::None;
    zoom_ = std::clamp(factor, kMinZoom, kMaxZoom);
    applyZoom();
}

void ReportPreview::fitPage()
{
    fit_ = Fit::Page;
    applyZoom();
}

void ReportPreview::fitWidth()
{
    fit_ = Fit::Width;
    applyZoom();
}

// Brings the zoom, the view's size, the combo and the buttons in line with fit_ and zoom_. Under a
// fit the zoom is worked out again from the viewport, so this must run after each change of its
// size.
void ReportPreview::applyZoom()
{
    const QSize room = scrollArea->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const QSizeF paper = paperPixels(1.0);
    // Room of 992 by 700 for paper of 816 by 1056 gives ratios of about 1.22 and 0.66; the smaller
    // one shows the whole page. The width fit sets aside the vertical scroll bar's width, as a
    // tall page brings that bar up. A viewport smaller than the margins makes room invalid, and
    // the previous zoom stays.
    if (fit_ == Fit::Page && room.isValid())
        zoom_ = std::min(room.width() / paper.width(), room.height() / paper.height());
    else if (fit_ == Fit::Width && room.isValid())
        zoom_ = (room.width() - scrollArea->verticalScrollBar()->sizeHint().width()) / paper.width();
    // A fit is held to the limits too, so in a tiny window the page may still need scrolling.
    zoom_ = std::clamp(zoom_, kMinZoom, kMaxZoom);
    // The cached image was drawn at the old zoom; dropping it has the next paint draw it at the
    // new one.
    image_ = QImage();
    // At least as large as the viewport, so that the grey desk fills it around a small page.
    view_->resize(view_->sizeHint().expandedTo(scrollArea->viewport()->size()));
    view_->update();

    // The combo shows the fit in use, or the nearest fixed zoom's text.
    const QSignalBlocker block(cmbZoom);
    if (fit_ == Fit::Page)
        cmbZoom->setCurrentIndex(0);
    else if (fit_ == Fit::Width)
        cmbZoom->setCurrentIndex(1);
    else {
        // Matches just the factors in the list: 1.5 selects "150%", while 1.25 is not found and
        // shows as "125%" through the placeholder, which appears when no entry is selected.
        const int index = cmbZoom->findData(zoom_);
        if (index >= 0) {
            cmbZoom->setCurrentIndex(index);
        } else {
            cmbZoom->setCurrentIndex(-1);
            cmbZoom->setPlaceholderText(QStringLiteral("%1%").arg(qRound(zoom_ * 100)));
        }
    }
    // The zoom buttons depend on whether the new zoom has reached a limit.
    updateCommands();
}

void ReportPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activating the layout gives the scroll area its size now, so the fit below measures the real
    // viewport and not the constructor's provisional one.
    if (layout())
        layout()->activate();
    applyZoom();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Refits when the viewport changes, which also covers a scroll bar coming or going. The event
    // is passed on, not consumed.
    if (watched == scrollArea->viewport() && event->type() == QEvent::Resize)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

// --- commands --------------------------------------------------------------------------

void ReportPreview::printReport()
{
    printWithDialog(report_, this);
}

void ReportPreview::saveAsPdf()
{
    const QString path = askSaveFileName(this, {QStringLiteral("SaveAsPdfDialog"), QStringLiteral("Salvar como PDF"),
                                                QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"),
                                                report_.effectiveDocumentName(), QStringLiteral("relatorio")});
    // An empty path ends the command without writing anything.
    if (path.isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back even when writePdf throws.
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    report::writePdf(report_, path);
}

}   // namespace ui
