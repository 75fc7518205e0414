#pragma once
// Reading a PDF back in a test, with poppler's tools: the words of every
// page with their boxes (pdftotext -bbox), and the images drawn on each page
// (pdfimages -list). Coordinates are PDF points from the page's top-left.
//
//   const test::PdfText pdf = test::PdfText::read(path);
//   QCOMPARE(pdf.pages.size(), 2);
//   QVERIFY(pdf.lines(0).contains("Emissão: 05/03/2024 10:00:00 Página: 1"));
//   const test::PdfWord w = pdf.word(0, "Emissão:");

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <stdexcept>

namespace test {

struct PdfWord {
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size;
    QList<PdfWord> words;
};

class PdfText {
public:
    static PdfText read(const QString& path)
    {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
            throw std::runtime_error("pdftotext failed on " + path.toStdString() + ": "
                                     + tool.readAllStandardError().toStdString());
        PdfText pdf;
        QXmlStreamReader xml(tool.readAllStandardOutput());
        while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
            if (!xml.isStartElement())
                continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("page")) {
                pdf.pages.append(PdfPage{QSizeF(a.value("width").toDouble(), a.value("height").toDouble()), {}});
            } else if (xml.name() == QLatin1String("word") && !pdf.pages.isEmpty()) {
                const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                                 QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
                pdf.pages.last().words.append(PdfWord{xml.readElementText(), box});
            }
        }
        if (xml.hasError())
            throw std::runtime_error("pdftotext gave no XHTML: " + xml.errorString().toStdString());
        return pdf;
    }

    // The page's lines, top to bottom: words whose boxes share their bottom
    // (within a point), left to right, joined by one blank.
    QStringList lines(int page) const
    {
        QList<PdfWord> words = pages.at(page).words;
        std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
            if (std::abs(a.box.bottom() - b.box.bottom()) > 1.0)
                return a.box.bottom() < b.box.bottom();
            return a.box.left() < b.box.left();
        });
        QStringList out;
        double bottom = -100;
        for (const PdfWord& w : words) {
            if (std::abs(w.box.bottom() - bottom) > 1.0) {
                out << w.text;
                bottom = w.box.bottom();
            } else {
                out.last() += QLatin1Char(' ') + w.text;
            }
        }
        return out;
    }

    // Every word of a page equal to text.
    QList<PdfWord> words(int page, const QString& text) const
    {
        QList<PdfWord> out;
        for (const PdfWord& w : pages.at(page).words)
            if (w.text == text)
                out << w;
        return out;
    }

    // The one word of a page equal to text; throws when there is none or
    // more than one (see below() to narrow the search).
    PdfWord word(int page, const QString& text) const
    {
        const QList<PdfWord> found = words(page, text);
        if (found.size() != 1)
            throw std::runtime_error(
                QStringLiteral("page %1 has %2 words \"%3\"").arg(page + 1).arg(found.size()).arg(text).toStdString());
        return found.first();
    }

    QList<PdfPage> pages;
};

// The words that lie below a line (top greater than y).
inline QList<PdfWord> below(const QList<PdfWord>& words, double y)
{
    QList<PdfWord> out;
    for (const PdfWord& w : words)
        if (w.box.top() > y)
            out << w;
    return out;
}

// The page (1-based) of every image drawn in the PDF, in order.
inline QList<int> pdfImagePages(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        throw std::runtime_error("pdfimages failed on " + path.toStdString());
    QList<int> pages;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {   // a heading and a rule
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        bool ok = false;
        const int page = fields.value(0).toInt(&ok);
        if (ok && fields.value(2) == QLatin1String("image"))
            pages << page;
    }
    return pages;
}

}   // namespace test
