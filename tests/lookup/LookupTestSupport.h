#pragma once
// What the lookup dialogs' tests do to a dialog the way a user would: type a
// text and start the search, click a column title; and what they read back.

#include "data/Query.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>

namespace test {

// Types text into the search box and starts the search by Enter ("enter"),
// F3 ("f3") or a click on the search button (anything else).
inline void typeAndSearch(QLineEdit* box, QAbstractButton* searchButton, const QString& text, const QString& how)
{
    box->setText(text);
    if (how == QLatin1String("enter"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (how == QLatin1String("f3"))
        QTest::keyClick(box, Qt::Key_F3);
    else
        QTest::mouseClick(searchButton, Qt::LeftButton);
}

// Clicks the title of a grid column.
inline void clickTitle(QTableView* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The texts of one column, row after row.
inline QStringList columnTexts(data::Query& q, int column)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, column).toText();
    return out;
}

}  // namespace test
