/*
 * Keeps a drop-down list in step with one dataset field, the field having the last word. Changes
 * on the data side reach load(), which selects the item matching the field's text. A user's choice
 * reaches pick(), which writes the field and then runs load() again, so a refused write puts the
 * old selection back by itself.
 */
#include "DBComboBox.h"

#include "Guard.h"
#include "data/Field.h"

#include <QSignalBlocker>
#include <algorithm>

namespace ui {

DBComboBox::DBComboBox(const QString& objectName, QWidget* parent) : QComboBox(parent), link_([this] { load(); })
{
    setObjectName(objectName);
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int index) { pick(index); });
    load();
}

DBComboBox::~DBComboBox() = default;

QStringList DBComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

void DBComboBox::setItems(const QStringList& items)
{
    QStringList list = items;
    // A stable sort keeps items that differ only in case in the order they were given.
    if (sorted_)
        std::stable_sort(list.begin(), list.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    {
        const QSignalBlocker quiet(this);
        clear();
        addItems(list);
    }
    // Refilling the list moved the index, so the field's item is selected afresh.
    load();
}

void DBComboBox::setSorted(bool on)
{
    if (on == sorted_)
        return;
    sorted_ = on;
    setItems(items());
}

void DBComboBox::load()
{
    int index = -1;
    if (const data::Field* f = link_.field(); f && !f->isNull())
        index = findText(f->asString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index != currentIndex()) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
}

void DBComboBox::pick(int index)
{
    const QString chosen = index >= 0 ? itemText(index) : QString();
    const data::Field* shown = link_.field();
    if (shown && !shown->isNull() && shown->asString() == chosen) {
        load();
        return;
    }
    const bool written = guard([&] {
        if (!link_.field() || !link_.canModify())
            return;
        // Editing may insert a row, whose handlers may write this field too:
        // the pick is written last.
        link_.edit();
        if (data::Field* f = link_.field())
            f->setAsString(chosen);
    });
    load();
    // The index matches only if load() found the picked text in the field, so dropped and failed
    // picks stay silent.
    if (written && currentIndex() == index && index >= 0)
        Q_EMIT changed();
}

}   // namespace ui
