#pragma once
// Measuring text for layout, independent of the device printed on: fonts
// are measured at one fixed, fine resolution and the results given in the
// report's unit, so a memo breaks its lines in the same places and a band
// grows by the same height in the preview, in a PDF and on paper.
//
// wrap() breaks a text into lines no wider than the width: at word
// boundaries, a word longer than a line wherever it must; line breaks in
// the text are kept. Lines are given without their trailing blanks; a text
// of blanks only has no lines.
//
// Needs a QGuiApplication (fonts).

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

class TextLayout {
public:
    // unitsPerInch: 25.4 for millimetres, 96 for pixels.
    explicit TextLayout(double unitsPerInch);

    QStringList wrap(const QString& text, const QFont& font, double width) const;
    double lineHeight(const QFont& font) const;
    double ascent(const QFont& font) const;
    double width(const QString& text, const QFont& font) const;

private:
    double toUnits(double devicePixels) const;
    double unitsPerInch_;
};

}   // namespace report
