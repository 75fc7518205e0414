#pragma once
// One print run of a report (a preview, a PDF, a printout): it runs the
// report's beforePrint, fixes the moment of printing shown on every page,
// measures the rows and draws pages.
//
//   report::Printout run(report);
//   report::Paginator pages = run.paginator();
//   while (!pages.atEnd()) { const report::Page page = pages.next(); run.drawPage(painter, page); }
//
// drawPage paints on any painter whose origin is the top-left corner of the
// page's printable area (inside the margins) and whose device's logical
// resolution is the one it prints at (a PDF writer, a printer, an image with
// its dots per metre set); a translation of the painter is allowed, a scale
// is not. Texts are laid out at one reference resolution (TextLayout.h), so
// every device shows the same lines at the same places.
//
// A row's values are read in place from the report's dataset; a value that
// its field's display format cannot show prints as nothing, as in the grids.
//
// Ownership: observes the report and its dataset; both must stay unchanged
// in size and columns while the run lives (the screens keep the dataset
// still while their preview is open).

#include "Pagination.h"
#include "Report.h"
#include "TextLayout.h"
#include "data/DateTime.h"

#include <QStringList>
#include <vector>

class QPaintDevice;
class QPainter;

namespace data {
class Field;
}

namespace report {

class Printout {
public:
    explicit Printout(Report& report);
    ~Printout();
    Printout(const Printout&) = delete;
    Printout& operator=(const Printout&) = delete;

    Report& report() const { return report_; }
    int rowCount() const { return rowCount_; }
    data::DateTime printedAt() const { return printedAt_; }

    PageFrame frame() const;
    // A paginator over this run's rows, from the first page.
    Paginator paginator();
    // The height of a row's detail band: the band's own height, or more when
    // it grows with its memos.
    double rowHeight(int row);
    // Where a row taller than a page may be cut (see Paginator::RowCut):
    // never through a line of text when that can be helped.
    double rowCut(int row, double from, double room);

    void drawPage(QPainter& painter, const Page& page);

    // The texts the run prints for an element: a label's text, a field's
    // display text in a row, the moment of printing, the page number.
    QString textOf(const Element& element, int row, int pageNumber) const;

private:
    struct Prepared;
    class PainterState;
    struct RowLayout {
        int row = -1;
        double height = 0.0;
        std::vector<QStringList> memoLines;   // one per element of the detail band; empty for others
    };

    const data::Field* fieldOf(const Element& element) const;
    const RowLayout& layoutRow(int row);
    QString valueText(const data::Field* field, int row) const;
    std::vector<Prepared> prepare(const Band& band, QPaintDevice* device) const;
    void drawBand(QPainter& painter, PainterState& state, const Band& band, const std::vector<Prepared>& prepared,
                  const Placement& placement, int pageNumber, double scale);

    Report& report_;
    TextLayout text_;
    data::DateTime printedAt_;
    int rowCount_ = 0;
    RowLayout lastRow_;
};

}   // namespace report
