#pragma once
// The printable elements of a band, as plain values: a name, a box in the
// report's unit (millimetres or pixels, see Report.h) relative to the band's
// top-left corner, a font, an alignment and what it prints.
//
//   Label        a fixed text on one line
//   DataText     the display text of a dataset field in the row being printed
//                (Field::displayTextOf with the field's display format), on
//                one line
//   Memo         a text wrapped at words to the box's width (a word longer
//                than the width is broken where it must); fixed text, or a
//                dataset field when fieldName is set. In a band that grows,
//                the memo's lines make the band as tall as they need.
//   Image        a picture stretched to the box; an empty picture prints
//                nothing
//   Shape        a horizontal line through the middle of the box (a box of
//                height 0 is a line along its top), a vertical line, or a
//                rectangle; pen width in points
//   SystemData   the date, the time or the date and time of printing (the
//                module's short date format and "hh:nn:ss"), or the page
//                number
//
// One-line texts wider than their box are cut with an ellipsis, so a cut
// value never reads as another value. With autoSize the box takes the width
// of its text instead (its right edge stays put when right-aligned).
//
// anchor places the element against the band instead of its box's left:
// Left, Right or Centre of the band, or Stretch across the band's width. A
// title anchored Right stays at the right edge when the page turns to
// landscape. The background is filled behind the box (behind the text only,
// with autoSize) unless transparent.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <variant>

namespace report {

struct Label {
    QString text;
};

struct DataText {
    QString fieldName;
};

struct Memo {
    QString text;   // printed when fieldName is empty
    QString fieldName;
};

struct Image {
    QImage picture;
};

struct Shape {
    enum class Kind { HorizontalLine, VerticalLine, Rectangle };
    Kind kind = Kind::HorizontalLine;
    double penWidth = 0.75;   // points
};

struct SystemData {
    enum class Kind { Date, Time, DateTime, PageNumber };
    Kind kind = Kind::PageNumber;
};

enum class Anchor { None, Left, Right, Centre, Stretch };

struct Element {
    using Content = std::variant<Label, DataText, Memo, Image, Shape, SystemData>;

    QString name;
    QRectF box;   // left, top, width, height in the report's unit
    Content content;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;   // horizontal
    Anchor anchor = Anchor::None;
    bool autoSize = false;
    bool enabled = true;
    QColor colour = Qt::black;
    QColor background = Qt::transparent;
    int tag = 0;   // free for the report's own bookkeeping

    // The text of a Label (a Memo's fixed text); throws std::logic_error for
    // other kinds.
    QString text() const;
    void setText(const QString& text);
    // The picture of an Image; throws std::logic_error for other kinds.
    void setPicture(const QImage& picture);
    const QImage& picture() const;
    // The field of a DataText or Memo; "" for the others.
    QString fieldName() const;

    template <typename T>
    bool is() const
    {
        return std::holds_alternative<T>(content);
    }
};

Element label(const QString& name, const QRectF& box, const QString& text, const QFont& font,
              Qt::Alignment alignment = Qt::AlignLeft);
Element dataText(const QString& name, const QRectF& box, const QString& fieldName, const QFont& font,
                 Qt::Alignment alignment = Qt::AlignLeft);
Element memo(const QString& name, const QRectF& box, const QString& fieldName, const QFont& font,
             Qt::Alignment alignment = Qt::AlignLeft);
Element image(const QString& name, const QRectF& box, const QImage& picture = {});
Element shape(const QString& name, const QRectF& box, Shape::Kind kind = Shape::Kind::HorizontalLine,
              double penWidth = 0.75);
Element systemData(const QString& name, const QRectF& box, SystemData::Kind kind, const QFont& font,
                   Qt::Alignment alignment = Qt::AlignLeft);

// A font by family, size in points and style.
QFont font(const QString& family, double pointSize, bool bold = false, bool italic = false);

}   // namespace report
