#include "Pagination.h"

#include "Report.h"

namespace report {

namespace {

// Heights add up in floating point; a row that fills a page exactly must
// still fit on it.
constexpr double kTolerance = 1e-6;

}   // namespace

Paginator::Paginator(const PageFrame& frame, int rowCount, RowHeight rowHeight, RowCut rowCut)
    : frame_(frame),
      rowCount_(std::max(0, rowCount)),
      rowHeight_(std::move(rowHeight)),
      rowCut_(std::move(rowCut)),
      room_(frame.bodyHeight - frame.pageHeaderHeight - frame.columnHeaderHeight - frame.pageFooterHeight)
{
    if (room_ <= kTolerance)
        throw ReportError(QStringLiteral("O cabeçalho e o rodapé do relatório não deixam espaço para as linhas na "
                                         "página."));
}

Page Paginator::next()
{
    Page page = pageAt(position_, ++number_);
    position_ = page.to;
    started_ = true;
    return page;
}

Page Paginator::pageAt(Position from, int number) const
{
    Page page;
    page.number = number;
    page.from = from;
    double top = 0.0;
    if (frame_.pageHeaderHeight > 0.0) {
        page.bands.push_back({BandKind::PageHeader, top, -1, 0.0, frame_.pageHeaderHeight});
        top += frame_.pageHeaderHeight;
    }
    if (frame_.columnHeaderHeight > 0.0) {
        page.bands.push_back({BandKind::ColumnHeader, top, -1, 0.0, frame_.columnHeaderHeight});
        top += frame_.columnHeaderHeight;
    }

    Position at = from;
    double left = room_;
    while (at.row < rowCount_) {
        const double height = rowHeight_(at.row);
        const double rest = height - at.offset;
        if (rest <= left + kTolerance) {
            page.bands.push_back({BandKind::Detail, top, at.row, at.offset, height});
            top += rest;
            left -= rest;
            at = {at.row + 1, 0.0};
            continue;
        }
        if (!(at == from))
            break;   // the row goes to the next page
        // Alone on the page and still too tall: print what fits, cut where
        // the row allows, and go on with the rest on the next page.
        double slice = rowCut_ ? rowCut_(at.row, at.offset, left) : left;
        if (!(slice > kTolerance && slice <= left + kTolerance))
            slice = left;
        page.bands.push_back({BandKind::Detail, top, at.row, at.offset, at.offset + slice});
        at.offset += slice;
        break;
    }
    page.to = at;

    if (frame_.pageFooterHeight > 0.0)
        page.bands.push_back(
            {BandKind::PageFooter, frame_.bodyHeight - frame_.pageFooterHeight, -1, 0.0, frame_.pageFooterHeight});
    return page;
}

std::vector<Page> paginate(const PageFrame& frame, int rowCount, const Paginator::RowHeight& rowHeight,
                           const Paginator::RowCut& rowCut)
{
    Paginator paginator(frame, rowCount, rowHeight, rowCut);
    std::vector<Page> pages;
    while (!paginator.atEnd())
        pages.push_back(paginator.next());
    return pages;
}

}   // namespace report
