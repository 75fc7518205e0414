/*
 * Builds the printable elements and gives checked access to what they hold. Each factory fills the
 * variant with one kind of content, and the accessors ask the variant which kind is there. Text
 * and picture access throws on a kind that does not fit, while fieldName answers with an empty
 * string.
 */
#include "Element.h"

#include <stdexcept>

namespace report {

QString Element::text() const
{
    if (const auto* l = std::get_if<Label>(&content))
        return l->text;
    if (const auto* m = std::get_if<Memo>(&content))
        return m->text;
    throw std::logic_error("report::Element::text: " + name.toStdString() + " holds no fixed text");
}

void Element::setText(const QString& text)
{
    // For a Memo only the fixed text changes; a fieldName already set stays, and the field is then
    // still what prints.
    if (auto* l = std::get_if<Label>(&content))
        l->text = text;
    else if (auto* m = std::get_if<Memo>(&content))
        m->text = text;
    else
        throw std::logic_error("report::Element::setText: " + name.toStdString() + " holds no fixed text");
}

void Element::setPicture(const QImage& picture)
{
    // get_if gives null for another kind of content, which allows an error that names the element.
    auto* i = std::get_if<Image>(&content);
    if (!i)
        throw std::logic_error("report::Element::setPicture: " + name.toStdString() + " is no image");
    i->picture = picture;
}

const QImage& Element::picture() const
{
    const auto* i = std::get_if<Image>(&content);
    if (!i)
        throw std::logic_error("report::Element::picture: " + name.toStdString() + " is no image");
    // The reference points into this element's content, so it must not be kept after the content
    // is replaced or the element is gone.
    return i->picture;
}

QString Element::fieldName() const
{
    if (const auto* d = std::get_if<DataText>(&content))
        return d->fieldName;
    if (const auto* m = std::get_if<Memo>(&content))
        return m->fieldName;
    return {};
}

Element label(const QString& name, const QRectF& box, const QString& text, const QFont& font, Qt::Alignment alignment)
{
    // The initialiser follows the order of Element's first four members; the members after them
    // keep their defaults, so alignment is set separately.
    Element e{name, box, Label{text}, font};
    e.alignment = alignment;
    return e;
}

Element dataText(const QString& name, const QRectF& box, const QString& fieldName, const QFont& font,
                 Qt::Alignment alignment)
{
    Element e{name, box, DataText{fieldName}, font};
    e.alignment = alignment;
    return e;
}

Element memo(const QString& name, const QRectF& box, const QString& fieldName, const QFont& font,
             Qt::Alignment alignment)
{
    // The fixed text starts empty. With an empty fieldName this makes a fixed-text memo, to be
    // filled through setText.
    Element e{name, box, Memo{QString(), fieldName}, font};
    e.alignment = alignment;
    return e;
}

Element image(const QString& name, const QRectF& box, const QImage& picture)
{
    return Element{name, box, Image{picture}, QFont()};
}

Element shape(const QString& name, const QRectF& box, Shape::Kind kind, double penWidth)
{
    return Element{name, box, Shape{kind, penWidth}, QFont()};
}

Element systemData(const QString& name, const QRectF& box, SystemData::Kind kind, const QFont& font,
                   Qt::Alignment alignment)
{
    Element e{name, box, SystemData{kind}, font};
    e.alignment = alignment;
    return e;
}

QFont font(const QString& family, double pointSize, bool bold, bool italic)
{
    QFont f(family);
    // The floating-point setter keeps fractional sizes such as 7.5.
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

}   // namespace report
