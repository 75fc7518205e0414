#include "DBLabel.h"

#include "data/Field.h"

namespace ui {

DBLabel::DBLabel(const QString& objectName, QWidget* parent) : QLabel(parent), link_([this] { load(); })
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);   // data is never markup
}

DBLabel::~DBLabel() = default;

void DBLabel::load()
{
    QString text;
    if (const data::Field* f = link_.field()) {
        try {
            text = f->displayText();
        } catch (const std::exception&) {
            // A value the format cannot show stays blank.
        }
    }
    setText(text);
}

}   // namespace ui
