#pragma once
// A banded report: the page (paper, orientation, margins), the unit its
// bands and elements are measured in, four bands (Band.h) and the dataset
// whose rows the detail band prints.
//
//   report::Report r(QStringLiteral("F_Inconsistencias"));
//   r.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));        // millimetres
//   r.pageHeader().height = 38.1;
//   r.pageHeader().add(report::label("Titulo", {99.7, 11.4, 97.1, 6}, "Relação", report::font("Arial", 14, true),
//                                    Qt::AlignRight));
//   r.detail().height = 3.7;
//   r.detail().growsWithContent = true;
//   r.detail().add(report::memo("Descricao", {108.0, 0, 85.5, 3.7}, "DESCRICAO_ERRO", report::font("Arial", 8)));
//   r.dataSet = &query;
//   report::print(r, printer);                                 // Output.h
//
// Page and margins are kept in millimetres whatever the unit; the unit is
// millimetres or pixels at 96 per inch (the 190 mm of an A4 portrait page
// between 10 mm margins are 718 pixels). Band widths follow the page: they
// are the printable width, and change when the orientation does.
//
// The dataset is observed, never owned, and never moved: rows are read in
// place (Query::valueAt), so printing leaves the screen's current row alone.
// Without a dataset, or with a closed one, the report prints one page with
// its headers and footer; an empty dataset prints the same.
//
// beforePrint runs once at the start of every print run (a preview, a PDF,
// a printout); clock gives the moment of printing that the run shows on
// every page (the workstation's clock when unset).
//
// Ownership: the report owns its bands and their elements; it observes its
// dataset, which must outlive every run of the report.

#include "Band.h"
#include "data/DateTime.h"
#include "data/Errors.h"

#include <QMarginsF>
#include <QPageLayout>
#include <functional>

namespace data {
class Query;
}

namespace report {

enum class Unit { Millimetre, Pixel };

// What the engine refuses: a page with no room for a row, an output that
// cannot be opened.
class ReportError : public data::Error {
public:
    using Error::Error;
};

class Report {
public:
    explicit Report(const QString& name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }

    // The preview's caption.
    QString title;
    // The name of a saved file or print job; the title when empty.
    QString documentName;
    QString effectiveDocumentName() const { return documentName.isEmpty() ? title : documentName; }

    // A4 portrait with 10 mm margins unless changed.
    const QPageLayout& pageLayout() const { return pageLayout_; }
    void setPageLayout(const QPageLayout& layout);
    void setPageSize(const QPageSize& size);
    QPageLayout::Orientation orientation() const { return pageLayout_.orientation(); }
    void setOrientation(QPageLayout::Orientation orientation);
    // Left, top, right, bottom in millimetres.
    void setMargins(const QMarginsF& millimetres);

    Unit unit = Unit::Millimetre;
    // The printable area's width and height in the report's unit.
    double bandWidth() const;
    double bodyHeight() const;
    double toMillimetres(double value) const;
    double fromMillimetres(double millimetres) const;

    Band& pageHeader() { return pageHeader_; }
    Band& columnHeader() { return columnHeader_; }
    Band& detail() { return detail_; }
    Band& pageFooter() { return pageFooter_; }
    const Band& pageHeader() const { return pageHeader_; }
    const Band& columnHeader() const { return columnHeader_; }
    const Band& detail() const { return detail_; }
    const Band& pageFooter() const { return pageFooter_; }
    Band& band(BandKind kind);

    data::Query* dataSet = nullptr;
    std::function<void(Report& report)> beforePrint;
    std::function<data::DateTime()> clock;

private:
    QString name_;
    QPageLayout pageLayout_;
    Band pageHeader_;
    Band columnHeader_;
    Band detail_;
    Band pageFooter_;
};

}   // namespace report
