#pragma once
// A band of a report: a strip as wide as the page's printable area that
// holds printable elements (Element.h).
//
//   page header     at the top of every page
//   column header   under the page header on every page
//   detail          once for every row of the report's dataset
//   page footer     at the bottom of the printable area of every page
//
// A band has a height in the report's unit, a background colour (white is
// the paper and is not painted), a frame (lines along any of its edges) and
// may grow with its content: a detail band that grows is as tall as its
// memos' lines need for the row, at least its own height. A disabled band,
// or one of height 0, is not printed.
//
// beforePrint runs every time the band is about to be printed (on every
// page, or for every row of a detail band), so it may change the band's
// elements; it runs on the thread that prints, before the band is measured.
//
// Elements are kept in the order they were added and drawn in that order.
// References returned by add() and element() stay valid until the next add()
// or remove() on the same band.

#include "Element.h"

#include <functional>
#include <vector>

namespace report {

enum class BandKind { PageHeader, ColumnHeader, Detail, PageFooter };

struct Frame {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    double penWidth = 0.75;   // points
    QColor colour = Qt::black;
};

class Band {
public:
    Band(const QString& name, BandKind kind, double height = 0.0);

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    BandKind kind() const { return kind_; }

    double height = 0.0;
    QColor colour = Qt::white;
    Frame frame;
    bool growsWithContent = false;
    bool enabled = true;
    std::function<void(Band& band)> beforePrint;

    bool isPrinted() const { return enabled && height > 0.0; }

    Element& add(Element element);
    // Throws std::out_of_range when the band has no element of that name.
    Element& element(const QString& name);
    const Element& element(const QString& name) const;
    Element* find(const QString& name);
    // Removes the element of that name; false when there was none.
    bool remove(const QString& name);
    const std::vector<Element>& elements() const { return elements_; }
    std::vector<Element>& elements() { return elements_; }

    // The right edge of the rightmost enabled element's box, or 0 when the
    // band is empty.
    double rightmostEdge() const;

private:
    QString name_;
    BandKind kind_;
    std::vector<Element> elements_;
};

}   // namespace report
