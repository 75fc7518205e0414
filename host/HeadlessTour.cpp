/*
 * Drives the module's windows from a timer: at each timeout look() picks one window, and its type
 * or object name decides what is done with it. The handlers for the entry screen and the editor
 * share stage_, which records how far the tour has come, so the same window is treated differently
 * as the tour goes on. Presses made through click() are queued and their result is seen at a later
 * look, which keeps the tour running while the module sits in a modal call.
 */
#include "HeadlessTour.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

HeadlessTour::HeadlessTour(const QString& folder) : folder_(folder)
{
    QDir().mkpath(folder_);
    timer_.setInterval(300);
    connect(&timer_, &QTimer::timeout, this, &HeadlessTour::look);
}

void HeadlessTour::start()
{
    timer_.start();
}

void HeadlessTour::stop()
{
    timer_.stop();
}

void HeadlessTour::photograph(QWidget* window, const QString& what)
{
    // count_ goes up even when saving fails, so numbers may have gaps but do not repeat; a third
    // picture showing the new entry is named 03-novo-F_LancamentoEstoqueDetalhe.png.
    const QString name =
        QStringLiteral("%1-%2-%3.png")
            .arg(++count_, 2, 10, QLatin1Char('0'))
            .arg(what, window->objectName().isEmpty() ? QStringLiteral("janela") : window->objectName());
    const QString path = QDir(folder_).absoluteFilePath(name);
    if (window->grab().save(path))
        pictures_ << path;
}

void HeadlessTour::click(QWidget* window, const QString& button)
{
    // The pointer turns null if the button is destroyed before the queued press, and is null when
    // no such button exists; either way nothing is pressed.
    QPointer<QAbstractButton> target = window->findChild<QAbstractButton*>(button);
    // Later, from the event loop: the click may open a modal window, and the
    // tour must be free to look at it.
    QTimer::singleShot(0, this, [target] {
        if (target)
            target->click();
    });
}

void HeadlessTour::look()
{
    // A modal window blocks the others, so it is handled first; without one, the last visible
    // named window in Qt's list is taken.
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->objectName().isEmpty() && w->objectName() != QLatin1String("Application"))
                window = w;
    }
    if (!window)
        return;
    // stage_ is left alone here, so the tour resumes where the message interrupted it.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        photograph(box, QStringLiteral("mensagem"));
        // A question is answered No: the tour never writes anything.
        if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
        else
            box->reject();
        return;
    }
    if (window->objectName() == QLatin1String("F_LancamentoEstoque")) {
        onScreen(window);
        return;
    }
    if (window->objectName() == QLatin1String("F_LancamentoEstoqueDetalhe")) {
        onEditor(window);
        return;
    }
    if (window->objectName() == QLatin1String("F_ProcessarContabilizacaoInconsistencia")) {
        onInconsistencies(window);
        return;
    }
    photograph(window, QStringLiteral("janela"));
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

void HeadlessTour::waitFor(Stage next)
{
    // The 21st look moves on, about 6.3 seconds at 300 ms each; onEditor() resets the count
    // whenever the editor shows up.
    if (++waited_ > 20) {
        waited_ = 0;
        stage_ = next;
    }
}

void HeadlessTour::onScreen(QWidget* screen)
{
    switch (stage_) {
    case Stage::Opened:
        photograph(screen, QStringLiteral("aberta"));
        click(screen, QStringLiteral("B_Localiza"));
        stage_ = Stage::Listed;
        break;
    case Stage::Listed:
        photograph(screen, QStringLiteral("lista"));
        click(screen, QStringLiteral("B_Novo"));
        stage_ = Stage::NewAsked;
        break;
    case Stage::NewAsked:
    case Stage::NewKeying:
    case Stage::NewRefused:
        waitFor(Stage::NewDone);
        break;
    case Stage::NewDone: {
        // With B_Altera disabled or not found there is nothing to open, so the change step is
        // skipped without waiting.
        auto* altera = screen->findChild<QAbstractButton*>(QStringLiteral("B_Altera"));
        if (altera && altera->isEnabled()) {
            click(screen, QStringLiteral("B_Altera"));
            stage_ = Stage::ChangeAsked;
        } else {
            stage_ = Stage::ChangeDone;
        }
        break;
    }
    case Stage::ChangeAsked:
        waitFor(Stage::ChangeDone);
        break;
    case Stage::ChangeDone:
        photograph(screen, QStringLiteral("final"));
        click(screen, QStringLiteral("B_Sair"));
        stage_ = Stage::Finished;
        break;
    // The timer may still fire until stop(), and B_Sair must not be pressed twice.
    case Stage::Finished:
        break;
    }
}

void HeadlessTour::onEditor(QWidget* editor)
{
    waited_ = 0;
    if (stage_ == Stage::NewAsked) {
        photograph(editor, QStringLiteral("novo"));
        // Typing needs the editor active, which no window manager sees to
        // here: the entry is keyed on the next look.
        editor->activateWindow();
        stage_ = Stage::NewKeying;
        return;
    }
    if (stage_ == Stage::NewKeying) {
        stage_ = Stage::NewRefused;
        keyRefusedEntry(editor);
        return;
    }
    // Later stages fall through to B_Sair, so an editor still open at the next look is asked to
    // close again.
    if (stage_ == Stage::NewRefused) {
        stage_ = Stage::NewDone;   // back from the refusal: leave unsaved
    } else if (stage_ == Stage::ChangeAsked) {
        photograph(editor, QStringLiteral("alteracao"));
        stage_ = Stage::ChangeDone;
    }
    click(editor, QStringLiteral("B_Sair"));
}

void HeadlessTour::keyRefusedEntry(QWidget* editor)
{
    const QDate today = QDate::currentDate();
    // Day 15 exists in every month, so going back never has to shorten the date: 31 May 2024
    // becomes 15 May, then 15 February.
    const QDate closed = QDate(today.year(), today.month(), 15).addMonths(-3);
    const std::pair<const char*, QString> keyed[] = {
        {"cxDBDateEdit1", closed.toString(QStringLiteral("dd/MM/yyyy"))},
        {"dbCodProduto", QStringLiteral("2001")},
        {"dbCodAlmoxarifado", QStringLiteral("1")},
        {"dbCodTipoMov", QStringLiteral("1")},
        {"DBEdit6", QStringLiteral("12,5")},
        {"dbCodUnidade", QStringLiteral("KG")},
        {"DBEdit3", QStringLiteral("3")},
        {"DBEdit7", QStringLiteral("TOUR")},
    };
    // Each box is left for the next one, which writes it and runs its exit
    // check as for a clerk; saving leaves the last one.
    for (const auto& [name, text] : keyed) {
        QPointer<QLineEdit> box = editor->findChild<QLineEdit*>(QLatin1String(name));
        if (!box || !box->isEnabled())
            continue;
        // Focus moves before the text is set; the exit check this triggers in the previous box
        // could destroy this one, hence the second test of box.
        box->setFocus(Qt::TabFocusReason);
        if (box)
            box->setText(text);
    }
    click(editor, QStringLiteral("B_Grava"));
}

void HeadlessTour::onInconsistencies(QWidget* screen)
{
    photograph(screen, QStringLiteral("inconsistencias"));
    click(screen, QStringLiteral("B_Sair"));
}
