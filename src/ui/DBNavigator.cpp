/*
 * Turns a row of tool buttons into commands on a data source's dataset. The navigator registers
 * itself as a link of the source, and each data event makes updateButtons() work out all enabled
 * states afresh from the dataset. A click goes the other way: click() checks the button, commits
 * pending input where the action needs it, and calls the dataset, with errors caught by guard().
 */
#include "DBNavigator.h"

#include "Guard.h"
#include "Messages.h"
#include "PendingInput.h"
#include "data/Query.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

namespace {

struct ButtonLook {
    const char* name;
    const char* glyph;
    const char* hint;
};

// Indexed by the Button value, so the entries must stay in the order of that enum.
const ButtonLook looks[DBNavigator::ButtonCount] = {
    {"First", "|\u25C0", "Primeiro registro"},   {"Prior", "\u25C0", "Registro anterior"},
    {"Next", "\u25B6", "Próximo registro"},      {"Last", "\u25B6|", "Último registro"},
    {"Insert", "+", "Inserir registro"},         {"Delete", "\u2212", "Excluir registro"},
    {"Edit", "\u25B2", "Editar registro"},       {"Post", "\u2714", "Gravar alterações"},
    {"Cancel", "\u2716", "Cancelar alterações"},
};

}   // namespace

DBNavigator::DBNavigator(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(looks[i].name));
        b->setText(QString::fromUtf8(looks[i].glyph));
        b->setToolTip(QString::fromUtf8(looks[i].hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // An explicit minimum replaces the button's own size hint as the lower bound, which lets
        // the row shrink into a narrow panel.
        b->setMinimumSize(1, 1);
        layout->addWidget(b);
        buttons_[size_t(i)] = b;
        // A copy for the lambda to capture; a reference to i would be dead by the time of a click.
        const auto which = Button(i);
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
    }
    updateButtons();
}

DBNavigator::~DBNavigator()
{
    // Unregisters, so the source keeps no pointer to a destroyed navigator.
    if (source_)
        source_->removeLink(this);
}

void DBNavigator::setDataSource(data::DataSource* source)
{
    // Setting the same source again must not register the link twice.
    if (source == source_)
        return;
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    updateButtons();
}

void DBNavigator::setVisibleButtons(std::initializer_list<Button> visible)
{
    // All are hidden first, so the list alone decides what shows. The order on screen stays that
    // of the enum, whatever the order in the list.
    for (QToolButton* b : buttons_)
        b->setVisible(false);
    for (Button which : visible)
        buttons_[size_t(which)]->setVisible(true);
}

void DBNavigator::sourceDestroyed(data::DataSource& source)
{
    if (&source != source_)
        return;
    // Only forgets the pointer; the source is going away, so removeLink() is not called on it.
    source_ = nullptr;
    updateButtons();
}

void DBNavigator::dataEvent(data::DataEvent, int)
{
    updateButtons();
}

void DBNavigator::updateButtons()
{
    const data::Query* q = source_ ? source_->dataSet() : nullptr;
    const bool active = q && q->isActive();
    const bool editing = active && q->isEditing();
    const bool writable = active && q->cachedUpdates();
    const bool hasRow = active && !q->isEmpty();
    // With 3 records, last is 2: at row 0 only Next and Last can move, at row 2 only First and
    // Prior. The -1 stands in when no dataset is open.
    const int row = active ? q->recNo() : -1;
    const int last = active ? q->recordCount() - 1 : -1;
    // One entry per Button value, in enum order.
    const bool enabled[ButtonCount] = {
        hasRow && row > 0, hasRow && row > 0,  hasRow && row < last,           hasRow && row < last,
        writable,          writable && hasRow, writable && hasRow && !editing, editing,
        editing,
    };
    for (int i = 0; i < ButtonCount; ++i)
        buttons_[size_t(i)]->setEnabled(enabled[i]);
}

void DBNavigator::click(Button which)
{
    // click() is public and can be called by code, which a disabled button does not stop by
    // itself.
    if (!buttons_[size_t(which)]->isEnabled())
        return;
    data::Query* q = source_ ? source_->dataSet() : nullptr;
    if (!q)
        return;
    // If committing the input throws, the switch is skipped: the cursor does not leave a record
    // whose text could not be stored.
    guard([&] {
        // Moving, inserting and storing keep what was typed; deleting and
        // cancelling drop the record's changes anyway.
        if (which != Delete && which != Cancel)
            commitPendingInput(window());
        switch (which) {
        case First:
            q->first();
            break;
        case Prior:
            q->prior();
            break;
        case Next:
            q->next();
            break;
        case Last:
            q->last();
            break;
        case Insert:
            q->insert();
            break;
        case Delete:
            // With confirmation off, the first operand is true and the question is never asked.
            if (!confirmDelete_
                || messages().askYesNo(QStringLiteral("Confirmação"), QStringLiteral("Excluir o registro?"))
                       == Answer::Yes)
                q->deleteRecord();
            break;
        case Edit:
            q->edit();
            break;
        case Post:
            q->post();
            break;
        case Cancel:
            q->cancel();
            break;
        }
    });
}

}   // namespace ui
