#pragma once
// The print preview of a report: a window with the report's title as its
// caption, opened maximized and zoomed to show a whole page, with page
// navigation, zoom, printing (through the printer dialog) and saving as PDF
// (the file dialog's default format).
//
//   ui::ReportPreview preview(listing, screen);   // lays the pages out now
//   preview.exec();                               // modal, until closed
//
// Only the page on screen is drawn, when it is shown, into one image at the
// zoom in use; pages are otherwise known only by where they start in the
// rows, so a listing of tens of thousands of rows costs the preview a few
// bytes per page.
//
// Keys: PgDown / PgUp next and previous page, Ctrl+Home / Ctrl+End first and
// last, Ctrl++ / Ctrl+- zoom, Ctrl+P print, Ctrl+S save as PDF, Esc closes.
//
// Errors of the commands (a printer that cannot start, a file that cannot be
// written) go to the application's error handler through ui::guard and the
// preview stays open; the constructor throws what laying the report out
// throws (its beforePrint, a page without room for rows).
//
// Ownership: a dialog (parent-owned when given a parent) that observes the
// report, which must outlive it, and owns its print run.

#include "report/Pagination.h"

#include <QDialog>
#include <QImage>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace report {
class Printout;
class Report;
}   // namespace report

namespace ui {

class ReportPreview : public QDialog {
    Q_OBJECT

public:
    explicit ReportPreview(report::Report& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    report::Report& report() const { return report_; }

    int pageCount() const { return int(pageStarts_.size()); }
    int currentPage() const { return current_; }   // from 1
    void showPage(int number);                     // clamped to the pages there are

    // 1.0 shows the page at its real size on the screen.
    double zoomFactor() const { return zoom_; }
    void setZoomFactor(double factor);
    void fitPage();    // the whole page in the window (the opening zoom)
    void fitWidth();   // the page's width in the window
    bool fitsPage() const { return fit_ == Fit::Page; }

    // Commands of the tool bar.
    void printReport();   // the printer dialog, then the printer chosen
    void saveAsPdf();     // the file dialog (PDF), then the file chosen

    // The page as the preview draws it, at a zoom factor.
    QImage pageImage(int number, double factor) const;

    QToolBar* ToolBar1 = nullptr;
    QToolButton* btnPrimeira = nullptr;
    QToolButton* btnAnterior = nullptr;
    QToolButton* btnProxima = nullptr;
    QToolButton* btnUltima = nullptr;
    QSpinBox* spnPagina = nullptr;
    QLabel* lblPaginas = nullptr;
    QComboBox* cmbZoom = nullptr;
    QToolButton* btnAmpliar = nullptr;
    QToolButton* btnReduzir = nullptr;
    QToolButton* btnImprimir = nullptr;
    QToolButton* btnSalvarPdf = nullptr;
    QToolButton* btnFechar = nullptr;
    QScrollArea* scrollArea = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Fit { None, Page, Width };
    class PageView;

    void buildToolBar();
    void applyZoom();
    void updateCommands();
    QSizeF paperPixels(double factor) const;   // the paper's size on the screen
    const QImage& currentImage();

    report::Report& report_;
    std::unique_ptr<report::Printout> run_;
    std::unique_ptr<report::Paginator> pages_;
    std::vector<report::Position> pageStarts_;
    PageView* view_ = nullptr;
    int current_ = 1;
    double zoom_ = 1.0;
    Fit fit_ = Fit::Page;
    double screenDpi_ = 96.0;
    QImage image_;   // the current page at the current zoom, or null
};

}   // namespace ui
