#pragma once
// Reading a CSV file back in a test as a Brazilian spreadsheet does: UTF-8
// (a byte order mark skipped), fields split at ";", records at CR LF, quoted
// fields kept whole (";" and line breaks included) with doubled quotes undone.
//
//   const QList<QStringList> records = test::csvRecords(bytes);

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace test {

inline QList<QStringList> csvRecords(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

}   // namespace test
