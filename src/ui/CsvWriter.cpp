/*
 * Writes a sheet as semicolon-separated UTF-8 text: a caption line, then one line per grid row,
 * group rows included. Lines gather in a buffer that is flushed every kProgressEvery rows and once
 * at the end; the progress callback runs after each flush and can stop the export by returning
 * false. A failed write throws ExportError.
 */
#include "CsvWriter.h"

#include "data/Value.h"

#include <QIODevice>

namespace ui {

namespace {

constexpr int kProgressEvery = 512;   // rows

bool startsLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
}

// Quotes a field only when it holds a separator, quote or line break, doubling inner quotes: a;"b"
// becomes "a;""b""". NUL characters are replaced first.
void appendField(QByteArray& line, QString text)
{
    text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    bool quote = false;
    for (QChar c : text) {
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            quote = true;
            break;
        }
    }
    if (!quote) {
        line += text.toUtf8();
        return;
    }
    line += '"';
    line += text.replace(QLatin1Char('"'), QLatin1String("\"\"")).toUtf8();
    line += '"';
}

bool isNumberOrDate(data::FieldType type)
{
    return type == data::FieldType::Float || type == data::FieldType::Integer || type == data::FieldType::DateTime;
}

QString cellText(const GridSheet& sheet, int record, const GridSheet::Column& column)
{
    if (column.checkBox) {
        const data::Value* v = sheet.value(record, column);
        bool checked = false;
        try {
            checked = v && !v->isNull() && v->toFloat() != 0.0;
        } catch (const std::exception&) {
            // Not a number: unchecked, as the grid shows it.
        }
        return checked ? QStringLiteral("Sim") : QStringLiteral("Não");
    }
    QString text = sheet.shownText(record, column);
    // Spreadsheets may evaluate text with such a first character, so it gets a leading apostrophe.
    // Numbers and dates are exempt: a Float -5 stays -5, while a text -5 becomes '-5.
    if (!isNumberOrDate(column.type) && startsLikeFormula(text))
        text.prepend(QLatin1Char('\''));
    return text;
}

void flush(QIODevice& out, QByteArray& buffer)
{
    // A short write counts as a failure too; the buffer is cleared only after success.
    if (out.write(buffer) != buffer.size())
        throw ExportError(out.errorString());
    buffer.clear();
}

}   // namespace

bool writeCsv(const GridSheet& sheet, QIODevice& out, const ExportProgress& progress)
{
    const auto& columns = sheet.columns();
    // The UTF-8 byte order mark, which lets spreadsheet programs recognise the encoding.
    QByteArray buffer("\xEF\xBB\xBF");
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            buffer += ';';
        appendField(buffer, columns[c].caption);
    }
    buffer += "\r\n";
    const int rows = sheet.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (sheet.isGroupRow(row)) {
            appendField(buffer, sheet.groupText(row));
            // Pads the group line to the full column count: with 4 columns, the text is followed
            // by 3 separators. The empty check keeps the unsigned subtraction from wrapping.
            buffer += QByteArray(qsizetype(columns.empty() ? 0 : columns.size() - 1), ';');
        } else {
            const int record = sheet.recordAt(row);
            for (size_t c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    buffer += ';';
                appendField(buffer, cellText(sheet, record, columns[c]));
            }
        }
        buffer += "\r\n";
        if ((row + 1) % kProgressEvery == 0) {
            flush(out, buffer);
            // Stopping here leaves the rows already flushed in the output.
            if (progress && !progress(row + 1))
                return false;
        }
    }
    flush(out, buffer);
    // The final call can still turn the result to false. With 1000 rows, progress receives 512 and
    // then 1000; with 1024, it receives 1024 twice.
    return !progress || progress(rows);
}

}   // namespace ui
