#pragma once
// Scripted message boxes for tests: every box shown is recorded, questions
// take their answers from a queue (Yes when it runs dry). Install with
//   auto* rec = test::MessageRecorder::install();
// and the recorder lives until another service replaces it.

#include "ui/Messages.h"

#include <QList>
#include <QString>
#include <deque>

namespace test {

struct ShownMessage {
    ui::Icon icon;
    QString caption;
    QString text;
};

class MessageRecorder : public ui::MessageService {
public:
    static MessageRecorder* install()
    {
        auto rec = std::make_unique<MessageRecorder>();
        MessageRecorder* raw = rec.get();
        ui::setMessageService(std::move(rec));
        return raw;
    }

    void show(ui::Icon icon, const QString& caption, const QString& text) override
    {
        shown.append({icon, caption, text});
    }
    ui::Answer askYesNo(const QString& caption, const QString& text) override
    {
        shown.append({ui::Icon::Question, caption, text});
        return next();
    }
    ui::Answer askYesNoCancel(const QString& caption, const QString& text) override
    {
        shown.append({ui::Icon::Question, caption, text});
        return next();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const ShownMessage& m : shown)
            out << m.text;
        return out;
    }

    QList<ShownMessage> shown;
    std::deque<ui::Answer> answers;

private:
    ui::Answer next()
    {
        if (answers.empty())
            return ui::Answer::Yes;
        const ui::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FixedClock : public ui::Clock {
public:
    explicit FixedClock(data::DateTime now) : now_(now) {}
    data::DateTime now() const override { return now_; }
    data::DateTime now_;
};

class MemoryClipboard : public ui::Clipboard {
public:
    void setText(const QString& text) override { text_ = text; }
    QString text() const override { return text_; }
    QString text_;
};

}   // namespace test
