/*
 * Writes a grid sheet into an .xlsx file through libxlsxwriter. writeXlsx() checks the row limit,
 * opens a Workbook and hands it to a SheetWriter, which settles each column's kind and formats
 * once and then writes captions and rows from top to bottom. Library errors become ExportError. An
 * exception or a cancel while the rows are written skips close(), and the Workbook's destructor
 * then frees the book without writing the file. Worksheet and formats belong to the workbook, so
 * SheetWriter frees nothing.
 */
#include "XlsxWriter.h"

#include "ExcelFormat.h"
#include "data/DateTime.h"
#include "data/NumberFormat.h"
#include "data/Value.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <xlsxwriter.h>

namespace ui {

namespace {

constexpr int kProgressEvery = 512;     // rows
constexpr int kMaxText = 32767;         // characters in a cell
constexpr double kFirstExcelDay = 61;   // 01/03/1900: earlier days Excel numbers otherwise
constexpr double kPixelsPerCharacter = 7;

// The workbook, freed unless closed (a cancelled export writes nothing).
class Workbook {
public:
    explicit Workbook(const QString& path)
    {
        lxw_workbook_options options{};
        // In this mode a row is flushed to disk when a later one begins, so cells must be written
        // in ascending row order, as write() does.
        options.constant_memory = LXW_TRUE;
        book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!book_)
            throw ExportError(QStringLiteral("libxlsxwriter: workbook_new_opt"));
    }
    ~Workbook()
    {
        if (book_)
            lxw_workbook_free(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    // Writes the file; the workbook is gone afterwards either way.
    lxw_error close()
    {
        // Cleared first because workbook_close() frees the workbook even when it fails, and the
        // destructor must not free it again.
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook* book_ = nullptr;
};

// A sheet name Excel takes: at most 31 characters, none of []:*?/\, not
// starting or ending with an apostrophe.
QString sheetName(const QString& title)
{
    QString name = title;
    static const QString refused = QStringLiteral("[]:*?/\\");
    for (QChar& c : name)
        if (refused.contains(c) || c.unicode() < 32)
            c = QLatin1Char(' ');
    // Blanks left by replaced characters shrink to one before the cut: "A/B: C" becomes "A B C".
    // Apostrophes are removed after the cut, since cutting can bring one to the end.
    name = name.simplified().left(31);
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.trimmed();
}

// A text as Excel must receive it to show it as given (see the header).
QByteArray cellText(QString text)
{
    text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    if (text.contains(QLatin1String("_x"), Qt::CaseInsensitive)) {
        // Excel reads _xHHHH_ as an escaped character; its own escape for the
        // underscore keeps the text as typed.
        static const QRegularExpression escaped(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
        // Only the leading underscore is escaped: "_x0041_" becomes "_x005F_x0041_", which Excel
        // reads as an underscore followed by the plain text x0041_.
        text.replace(escaped, QStringLiteral("_x005F_\\1"));
    }
    if (text.size() > kMaxText) {
        // The limit counts UTF-16 units and may fall between the halves of a surrogate pair;
        // cutting one unit earlier then avoids leaving half a character.
        const bool split = text[kMaxText - 1].isHighSurrogate();
        text.truncate(split ? kMaxText - 1 : kMaxText);
    }
    return text.toUtf8();
}

class SheetWriter {
public:
    SheetWriter(const GridSheet& sheet, lxw_workbook* book) : sheet_(sheet), book_(book)
    {
        const QString name = sheetName(sheet.title());
        // An empty or refused name falls through to the null name below, for which the library
        // picks its own default, such as Sheet1.
        if (!name.isEmpty() && workbook_validate_sheet_name(book, name.toUtf8().constData()) == LXW_NO_ERROR)
            ws_ = workbook_add_worksheet(book, name.toUtf8().constData());
        if (!ws_)
            ws_ = workbook_add_worksheet(book, nullptr);
        if (!ws_)
            throw ExportError(QStringLiteral("libxlsxwriter: workbook_add_worksheet"));
        bold_ = workbook_add_format(book);
        format_set_bold(bold_);
        prepareColumns();
    }

    bool write(const ExportProgress& progress)
    {
        const auto& columns = sheet_.columns();
        for (size_t c = 0; c < columns.size(); ++c)
            check(worksheet_write_string(ws_, 0, lxw_col_t(c), cellText(columns[c].caption).constData(), bold_));
        worksheet_freeze_panes(ws_, 1, 0);
        const int rows = sheet_.rowCount();
        for (int row = 0; row < rows; ++row) {
            // Sheet row 0 holds the captions, so grid row 0 lands on sheet row 1.
            const lxw_row_t at = lxw_row_t(row + 1);
            if (sheet_.isGroupRow(row)) {
                if (!columns.empty())
                    check(worksheet_write_string(ws_, at, 0, cellText(sheet_.groupText(row)).constData(), bold_));
            } else {
                const int record = sheet_.recordAt(row);
                for (size_t c = 0; c < columns.size(); ++c)
                    writeCell(at, lxw_col_t(c), record, c);
            }
            // With 1300 rows, progress gets 512 and 1024 here and 1300 from the last line of the
            // method.
            if ((row + 1) % kProgressEvery == 0 && progress && !progress(row + 1))
                return false;
        }
        // A cancel at this last call still counts, because writeXlsx() closes the workbook only
        // after write() has returned true.
        return !progress || progress(rows);
    }

private:
    enum class Kind { Text, Number, Date, Check };
    struct Out {
        Kind kind = Kind::Text;
        lxw_format* number = nullptr;   // Number: the column's format (null: General)
        lxw_format* day = nullptr;      // Date: a value at midnight, and with a time
        lxw_format* moment = nullptr;   //   (null: the pattern cannot be said; write the text)
    };

    void prepareColumns()
    {
        const auto& columns = sheet_.columns();
        for (size_t c = 0; c < columns.size(); ++c) {
            const GridSheet::Column& column = columns[c];
            // The library measures widths in characters: 70 pixels give 10. A width of 0 or less
            // keeps Excel's default.
            if (column.width > 0)
                worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c), column.width / kPixelsPerCharacter, nullptr);
            Out out;
            // The check box flag is asked first, so it wins over the field type.
            if (column.checkBox) {
                out.kind = Kind::Check;
            } else if (column.type == data::FieldType::Float || column.type == data::FieldType::Integer) {
                out.kind = Kind::Number;
                if (const auto f = excel::numberFormat(column.displayFormat))
                    out.number = format(*f);
            } else if (column.type == data::FieldType::DateTime) {
                out.kind = Kind::Date;
                const data::FormatSettings& settings = data::formatSettings();
                // Whole days and days with a time get separate formats. A pattern that yields no
                // format leaves its pointer null, and writeCell() then writes the shown text.
                if (const auto f = excel::dateFormat(column.displayFormat, true, settings))
                    out.day = format(*f);
                if (const auto f = excel::dateFormat(column.displayFormat, false, settings))
                    out.moment = format(*f);
            }
            outs_.push_back(out);
        }
    }

    // One format per distinct number format; "General" needs none.
    lxw_format* format(const QString& numberFormat)
    {
        if (numberFormat == QLatin1String("General"))
            return nullptr;
        if (lxw_format* f = formats_.value(numberFormat))
            return f;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, numberFormat.toUtf8().constData());
        formats_.insert(numberFormat, f);
        return f;
    }

    void writeCell(lxw_row_t row, lxw_col_t col, int record, size_t c)
    {
        const GridSheet::Column& column = sheet_.columns()[c];
        const data::Value* v = sheet_.value(record, column);
        // Comes before the kinds are told apart, so a null in a check box column stays empty
        // instead of becoming FALSE.
        if (!v || v->isNull())
            return;
        const Out& out = outs_[c];
        switch (out.kind) {
        case Kind::Number:
            if (v->type() == data::Value::Type::Float || v->type() == data::Value::Type::Integer) {
                const double number = v->toFloat();
                // Infinity and NaN cannot be stored in a number cell; they go on to the text at
                // the end, as does a value that is not numeric.
                if (std::isfinite(number)) {
                    check(worksheet_write_number(ws_, row, col, number, out.number));
                    return;
                }
            }
            break;
        case Kind::Date: {
            double days = 0;
            if (v->type() == data::Value::Type::DateTime)
                days = v->dateTime().days();
            else if (v->type() == data::Value::Type::Float || v->type() == data::Value::Type::Integer)
                days = v->toFloat();
            else
                break;
            if (data::DateTime(days).isNull())
                return;
            const bool midnight = std::floor(days) == days;
            lxw_format* f = midnight ? out.day : out.moment;
            // From day 61 on both day counts agree; before it Excel counts a 29/02/1900 that never
            // existed. Day 30, which is 29/01/1900, fails the test and is written as text.
            if (f && days >= kFirstExcelDay && days < 2958466) {
                check(worksheet_write_number(ws_, row, col, days, f));
                return;
            }
            break;
        }
        case Kind::Check: {
            bool checked = false;
            try {
                checked = v->toFloat() != 0.0;
            } catch (const std::exception&) {
                // Not a number: unchecked, as the grid shows it.
            }
            check(worksheet_write_boolean(ws_, row, col, checked, nullptr));
            return;
        }
        case Kind::Text:
            break;
        }
        // Reached by text columns and by the values that a kind above could not write, so these
        // appear as the grid shows them instead of being lost.
        const QString text = sheet_.shownText(record, column);
        if (!text.isEmpty())
            check(worksheet_write_string(ws_, row, col, cellText(text).constData(), nullptr));
    }

    static void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            throw ExportError(QString::fromUtf8(lxw_strerror(error)));
    }

    const GridSheet& sheet_;
    lxw_workbook* book_;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* bold_ = nullptr;
    std::vector<Out> outs_;
    QHash<QString, lxw_format*> formats_;
};

}   // namespace

bool writeXlsx(const GridSheet& sheet, const QString& path, const ExportProgress& progress)
{
    // The caption row counts too: 1,048,575 grid rows fit, and one more throws before a workbook
    // is opened.
    if (sheet.rowCount() + 1 > kXlsxMaxRows)
        throw ExportError(QStringLiteral("Uma planilha do Excel comporta no máximo %1 linhas; esta lista tem %2.")
                              .arg(data::formatFloat(QStringLiteral(",0"), kXlsxMaxRows - 1),
                                   data::formatFloat(QStringLiteral(",0"), sheet.rowCount())));
    Workbook book(path);
    // Declared after book so that it is destroyed first. It keeps raw pointers into the workbook
    // and must not be used after close().
    SheetWriter writer(sheet, book.get());
    if (!writer.write(progress))
        return false;
    const lxw_error error = book.close();
    if (error != LXW_NO_ERROR)
        throw ExportError(QString::fromUtf8(lxw_strerror(error)));
    return true;
}

}   // namespace ui
