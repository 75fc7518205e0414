/*
 * Runs the external unzip program to pull XML parts out of a workbook and parses them into an
 * in-memory grid that a test can query by zero-based row and column. The constructor does all the
 * parsing, so a reader that exists is fully loaded and the accessors just look things up; part()
 * alone runs unzip again. Styles and shared strings are loaded before the sheet, because each cell
 * is resolved against them as it is met. A part that can't be extracted, or a sheet with broken
 * XML, ends in a std::runtime_error.
 */
#pragma once
// Reading an Excel workbook back in a test: the first worksheet's cells,
// with their kind, value, number format and boldness, read from the file's
// XML parts with `unzip -p` (xl/worksheets/sheet1.xml, xl/sharedStrings.xml,
// xl/styles.xml, xl/workbook.xml). Texts are decoded as Excel reads them
// (_xHHHH_ is the character HHHH).
//
//   const test::XlsxReader book(path);
//   QCOMPARE(book.text(0, 0), QString("Produto"));   // row 0 is the first
//   QCOMPARE(book.cell(1, 3).kind, QString("n"));
//   QCOMPARE(book.cell(1, 3).format, QString("#,0.00"));

#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <stdexcept>
#include <vector>

namespace test {

struct XlsxCell {
    QString kind;     // "n" number, "s" / "inlineStr" / "str" text, "b" Boolean; empty: no cell
    QString value;    // the text, or the number / Boolean as written
    QString format;   // the number format's code ("General" when none)
    bool bold = false;
    // Expects a dot as the decimal separator, as the file writes it; text that is no number, or an
    // absent cell, gives 0, so check kind first where 0 matters.
    double number() const { return value.toDouble(); }
};

class XlsxReader {
public:
    explicit XlsxReader(const QString& path) : path_(path)
    {
        readWorkbook();
        readStyles();
        // Must come before readSheet(), as readStyles() must: cells hold mere indexes into both
        // lists, and these are resolved during the sheet's parse.
        readSharedStrings();
        readSheet();
    }

    // The raw XML of a part, as written.
    QByteArray part(const QString& name) const
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path_, name});
        // Covers a failed start and a timeout of 60 seconds as well as unzip's own error code,
        // which it also gives when the archive has no such part.
        if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
            throw std::runtime_error("unzip -p failed on " + path_.toStdString() + " " + name.toStdString());
        return unzip.readAllStandardOutput();
    }

    QString sheetName() const { return sheetName_; }
    // The rows and columns holding something (the last one's number + 1).
    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // A position the sheet doesn't mention gives a default XlsxCell, with an empty kind, rather
    // than an error.
    XlsxCell cell(int row, int column) const { return cells_.value({row, column}); }
    QString text(int row, int column) const { return cell(row, column).value; }
    QStringList row(int row) const
    {
        // The list is as long as the sheet is wide, with an empty string for each absent cell, so
        // positions in it are column numbers.
        QStringList out;
        for (int c = 0; c < columns_; ++c)
            out << text(row, c);
        return out;
    }
    // The freeze pane's top-left cell ("A2"), or empty.
    QString frozenAt() const { return frozenAt_; }
    // Column widths in characters, by column.
    QMap<int, double> widths() const { return widths_; }

    static QString decode(const QString& text)
    {
        static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        QString out;
        qsizetype from = 0;
        // Matches don't overlap, and decoded text is not scanned again. That is how an escaped
        // underscore protects a literal: in "_x005F_x0041_" the first seven characters become "_",
        // the rest has no leading underscore left to match, and the result is "_x0041_", not "_A".
        for (auto it = escaped.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += QStringView(text).mid(from, m.capturedStart() - from);
            out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
            from = m.capturedEnd();
        }
        out += QStringView(text).mid(from);
        return out;
    }

private:
    // Row and column of "BC12": (11, 54).
    static std::pair<int, int> position(QStringView ref)
    {
        int column = 0;
        qsizetype i = 0;
        // Letters are digits 1 to 26 in base 26, without a zero: for "BC", B gives 2, then 2 * 26
        // + 3 = 55, and the return takes 1 off for the zero-based 54.
        while (i < ref.size() && ref[i].isLetter())
            column = column * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
        return {ref.mid(i).toInt() - 1, column - 1};
    }

    // The text of an element holding <t> runs (a shared or inline string).
    static QString readText(QXmlStreamReader& xml)
    {
        // The reader must stand on the element's start tag. The name is copied because xml.name()
        // changes with each readNext().
        const QString end = xml.name().toString();
        QString text;
        // The runs of a formatted text are joined into one string. atEnd() also turns true on an
        // XML error, so a truncated part can't loop forever.
        while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == end) && !xml.atEnd())
            if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                text += xml.readElementText();
        return decode(text);
    }

    void readWorkbook()
    {
        QXmlStreamReader xml(part(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")
                && sheetName_.isEmpty())
                sheetName_ = xml.attributes().value("name").toString();
    }

    void readStyles()
    {
        QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
        // The styles part spells out custom formats; a built-in one is known by its number alone,
        // so any other than 0 shows up as "builtin 14", for example.
        QHash<int, QString> formats{{0, QStringLiteral("General")}};
        std::vector<bool> boldFonts;
        // cellStyleXfs holds xf elements too, and counting those would shift the indexes that
        // cells use, which refer to cellXfs.
        bool inXfs = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
                inXfs = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                formats.insert(a.value("numFmtId").toInt(), a.value("formatCode").toString());
            } else if (xml.name() == QLatin1String("font")) {
                boldFonts.push_back(false);
            } else if (xml.name() == QLatin1String("b") && !boldFonts.empty()) {
                boldFonts.back() = true;
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inXfs = true;
            } else if (xml.name() == QLatin1String("xf") && inXfs) {
                const int id = a.value("numFmtId").toInt();
                const size_t font = a.value("fontId").toUInt();
                // Format and font can be resolved at once because numFmts and fonts come before
                // cellXfs in the part.
                styles_.push_back({formats.value(id, QStringLiteral("builtin %1").arg(id)),
                                   font < boldFonts.size() && boldFonts[font]});
            }
        }
    }

    void readSharedStrings()
    {
        // A workbook may have no shared strings at all, and part() would throw for it, so the
        // archive's names are listed first (-Z1 prints one per line).
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path_});
        list.waitForFinished(60000);
        if (!QString::fromUtf8(list.readAllStandardOutput())
                 .split(QLatin1Char('\n'))
                 .contains(QStringLiteral("xl/sharedStrings.xml")))
            return;
        QXmlStreamReader xml(part(QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                shared_ << readText(xml);
    }

    void readSheet()
    {
        QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet1.xml")));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("pane")) {
                frozenAt_ = a.value("topLeftCell").toString();
            } else if (xml.name() == QLatin1String("col")) {
                // min and max are 1-based and inclusive: min 2, max 4 sets the widths of columns
                // 1, 2 and 3.
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    widths_.insert(c - 1, a.value("width").toDouble());
            } else if (xml.name() == QLatin1String("c")) {
                const auto [row, column] = position(a.value("r"));
                XlsxCell cell;
                // A cell without a type is a number by the format's default, so an empty cell that
                // carries just a style also reads as "n", with an empty value.
                cell.kind = a.hasAttribute("t") ? a.value("t").toString() : QStringLiteral("n");
                // Without an s attribute this gives 0, the first cell style, which is the format's
                // default.
                const size_t style = a.value("s").toUInt();
                cell.format = style < styles_.size() ? styles_[style].format : QStringLiteral("General");
                cell.bold = style < styles_.size() && styles_[style].bold;
                while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                       && !xml.atEnd()) {
                    if (!xml.isStartElement())
                        continue;
                    if (xml.name() == QLatin1String("v"))
                        cell.value = xml.readElementText();
                    else if (xml.name() == QLatin1String("is"))
                        cell.value = readText(xml);
                }
                // For "s" the value read so far is an index into shared_. Inline and shared texts
                // were decoded by readText(), and a second pass would turn a protected "_x0041_"
                // into "A".
                if (cell.kind == QLatin1String("s"))
                    cell.value = shared_.value(cell.value.toInt());
                else if (cell.kind == QLatin1String("str"))
                    cell.value = decode(cell.value);
                cells_.insert({row, column}, cell);
                rows_ = std::max(rows_, row + 1);
                columns_ = std::max(columns_, column + 1);
            }
        }
        // An error ends the loop just as the end of the document does; without this check a
        // damaged sheet would pass for a shorter one.
        if (xml.hasError())
            throw std::runtime_error("sheet1.xml: " + xml.errorString().toStdString());
    }

    struct Style {
        QString format;
        bool bold = false;
    };

    QString path_;
    QString sheetName_;
    // Indexed by a cell's s attribute, in the order of the xf elements in cellXfs.
    std::vector<Style> styles_;
    QStringList shared_;
    QMap<std::pair<int, int>, XlsxCell> cells_;
    int rows_ = 0;
    int columns_ = 0;
    QString frozenAt_;
    QMap<int, double> widths_;
};

}   // namespace test
