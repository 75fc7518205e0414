#pragma once
// Laying rows out into pages: a pure computation on heights, with no
// painter, font or widget, so that it can be checked by tables of cases.
//
// A page shows its page header at the top, the column header under it, as
// many detail rows as fit, and the page footer at the bottom of the
// printable area. Rows are placed one under the other, each as tall as
// rowHeight says (a detail band that grows is taller); a row that does not
// fit in what is left of a page goes to the next page. A row taller than a
// whole page is started on a page of its own and continued on the next ones,
// cut where rowCut allows (between two lines of text), so nothing of it is
// lost. With no rows there is still one page, with its headers and footer.
//
//   report::Paginator pages({277, 20, 10, 8}, rows, [](int) { return 5.0; });
//   while (!pages.atEnd()) { report::Page p = pages.next(); ... }
//
// Pages are given one at a time, so a long report never holds more than the
// page it is printing; a page can be laid out again from where it starts
// (pageAt), which is how a preview draws only the page it shows.

#include "Band.h"

#include <functional>
#include <vector>

namespace report {

// A point in the stream of rows: the row, and how much of its height lies
// on earlier pages (0 for a row not yet started).
struct Position {
    int row = 0;
    double offset = 0.0;
    friend bool operator==(const Position&, const Position&) = default;
};

// One band printed on a page: its top on the page (from the top of the
// printable area) and the part of its height shown, from `from` to `to`
// (0 and the band's height, except for a row cut between pages). row is the
// dataset row of a detail band, -1 for the others.
struct Placement {
    BandKind band = BandKind::Detail;
    double top = 0.0;
    int row = -1;
    double from = 0.0;
    double to = 0.0;
};

struct Page {
    int number = 1;
    Position from;   // where the page starts in the rows
    Position to;     // where the next page starts
    std::vector<Placement> bands;
};

// The heights a page is made of, in the report's unit; a band of height 0 is
// not printed.
struct PageFrame {
    double bodyHeight = 0.0;   // the printable height
    double pageHeaderHeight = 0.0;
    double columnHeaderHeight = 0.0;
    double pageFooterHeight = 0.0;
};

class Paginator {
public:
    using RowHeight = std::function<double(int row)>;
    // The height of the slice of a row that starts `from` below the row's
    // top and may take at most `room`: the lowest place not beyond room
    // where the row may be cut. Without it rows are cut at room; a result
    // outside (0, room] is taken as room.
    using RowCut = std::function<double(int row, double from, double room)>;

    // Throws ReportError when the headers and the footer leave no room for
    // rows.
    Paginator(const PageFrame& frame, int rowCount, RowHeight rowHeight, RowCut rowCut = {});

    // True once every page has been given (the first call of next() always
    // gives a page).
    bool atEnd() const { return started_ && position_.row >= rowCount_; }
    Page next();
    // The page that starts at `from`, with that number.
    Page pageAt(Position from, int number) const;
    // The height left for rows on every page.
    double room() const { return room_; }

private:
    PageFrame frame_;
    int rowCount_;
    RowHeight rowHeight_;
    RowCut rowCut_;
    double room_;
    Position position_;
    int number_ = 0;
    bool started_ = false;
};

// Every page at once (tests, and reports known to be short).
std::vector<Page> paginate(const PageFrame& frame, int rowCount, const Paginator::RowHeight& rowHeight,
                           const Paginator::RowCut& rowCut = {});

}   // namespace report
