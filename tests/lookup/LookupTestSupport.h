#pragma once
// What the lookup dialogs' tests share: the module started over the demo
// plant, a modal dialog opened and acted on, what a user does to a dialog
// (type and search, click a title, press a key, right-click and choose a
// menu item, end it), and the tables of cases that hold for every dialog.

#include "data/Query.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PlantHost.h"
#include "ui/Application.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <functional>
#include <type_traits>

namespace test {

// Eight rows with the awkward names: a quote, accents in both cases, a
// percent sign, an underscore, a NULL name; codes 1 to 8.
inline const QString kAwkwardRows = QStringLiteral("select 'Pão d''Alho' \"Nome\", 1 \"Código\" from dual union all "
                                                   "select 'PÃO FRANCÊS', 2 from dual union all "
                                                   "select '50% Magro', 3 from dual union all "
                                                   "select '500 Gramas', 4 from dual union all "
                                                   "select 'Linha_A', 5 from dual union all "
                                                   "select 'LinhaXA', 6 from dual union all "
                                                   "select NULL, 7 from dual union all "
                                                   "select 'pão doce', 8 from dual");

// The module started over the demo plant, as a host starts it. Errors the
// module reports are collected in errors instead of being shown; message
// boxes are recorded in messages. Destroying it runs LibExit (the dialogs'
// instances are freed) and removes the plant.
class LookupSession {
public:
    LookupSession() : host(PlantHost::Contents::DemoMasterData)
    {
        module::LibStartup();
        messages = MessageRecorder::install();
        DBSync(0, host.handle, 0);
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    ~LookupSession()
    {
        LibExit();
        ui::Application::instance().setExceptionHandler(nullptr);
    }
    LookupSession(const LookupSession&) = delete;
    LookupSession& operator=(const LookupSession&) = delete;

    // Fails the test when an error was reported.
    void expectNoErrors() const { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n')))); }

    PlantHost host;
    MessageRecorder* messages = nullptr;
    QStringList errors;
};

template <typename Dialog>
using Act = std::function<void(Dialog& dialog)>;

// Calls open, which shows dialog modally, and runs act on the dialog once it
// is showing; a dialog that act leaves open is cancelled afterwards, so that
// no test hangs. Returns what open returns; shown tells whether act ran (a
// dialog may close by itself before, or never show).
template <typename Dialog, typename Open>
auto openAndAct(Dialog& dialog, Open&& open, const std::type_identity_t<Act<Dialog>>& act, bool& shown)
{
    shown = false;
    auto watcher = whenModal([&](QWidget*) {
        shown = true;
        act(dialog);
        if (dialog.isVisible())
            dialog.reject();
    });
    return open();
}

// The same for a dialog that must show: the test fails when it did not.
template <typename Dialog, typename Open>
auto openAndAct(Dialog& dialog, Open&& open, const std::type_identity_t<Act<Dialog>>& act)
{
    bool shown = false;
    auto result = openAndAct(dialog, std::forward<Open>(open), act, shown);
    if (!shown)
        QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
    return result;
}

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

// Ends a dialog as the user does: "ok" (B_OK), "ok1" (the OK1 item),
// "enter" (Enter in the grid), "cancel" (B_Cancela), "cancela1" (the
// Cancela1 item), "esc" (Esc in escTarget) or "close" (the window closed).
// False for any other word, which the test then carries out itself.
template <typename Dialog>
bool endBy(Dialog& d, const QString& how, QTableView* grid, QWidget* escTarget)
{
    if (how == QLatin1String("ok")) {
        QTest::mouseClick(d.B_OK, Qt::LeftButton);
    } else if (how == QLatin1String("ok1")) {
        d.OK1->trigger();
    } else if (how == QLatin1String("enter")) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    } else if (how == QLatin1String("cancel")) {
        QTest::mouseClick(d.B_Cancela, Qt::LeftButton);
    } else if (how == QLatin1String("cancela1")) {
        d.Cancela1->trigger();
    } else if (how == QLatin1String("esc")) {
        QTest::keyClick(escTarget, Qt::Key_Escape);
    } else if (how == QLatin1String("close")) {
        d.close();
    } else {
        return false;
    }
    return true;
}

// --- Keys and context menus -------------------------------------------------
//
// Each case types kNotFound into the search box first, so a search leaves
// the dialog open with an empty grid, and then gives one command. outcome:
// "searched" (open, no rows), "searched, grid" (and the focus moved to the
// grid), "searched, box" (the focus still in the search box), "confirmed"
// (closed, a value returned), "cancelled" (closed, nothing returned), "no
// menu" (the right click popped up nothing).

inline const QString kNotFound = QStringLiteral("Costela");

// What a dialog looked like after the command.
struct After {
    bool open = false;
    int rows = -1;
    bool gridFocused = false;
    QString menu;   // objectName of the menu that popped up
    bool boxFocused = false;
};

template <typename Dialog>
After after(Dialog& d, data::Query& query, QTableView* grid)
{
    return {d.isVisible(), query.isActive() ? query.recordCount() : 0, d.focusWidget() == grid, QString(),
            d.focusWidget() == d.Word_Search};
}

// The keys every dialog with a search box shares, in the grid and in the box.
inline void addKeyRows()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("F3 in the grid searches") << int(Qt::Key_F3) << "grid"
                                             << "searched";
    QTest::newRow("F3 in the search box searches") << int(Qt::Key_F3) << "box"
                                                   << "searched";
    // Nothing found: the box keeps the focus, for the text to be corrected.
    QTest::newRow("Enter in the search box searches") << int(Qt::Key_Return) << "box"
                                                      << "searched, box";
    QTest::newRow("keypad Enter in the search box too") << int(Qt::Key_Enter) << "box"
                                                        << "searched, box";
    QTest::newRow("Enter in the grid confirms") << int(Qt::Key_Return) << "grid"
                                                << "confirmed";
    QTest::newRow("Esc in the grid cancels") << int(Qt::Key_Escape) << "grid"
                                             << "cancelled";
    QTest::newRow("Esc in the search box cancels") << int(Qt::Key_Escape) << "box"
                                                   << "cancelled";
}

// Types kNotFound, presses the key of the current row (columns of
// addKeyRows) in the grid or the search box, and tells what became of the
// dialog.
template <typename Dialog>
After pressKeyOfRow(Dialog& d, QTableView* grid)
{
    QFETCH(int, key);
    QFETCH(QString, where);
    d.Word_Search->setText(kNotFound);
    QTest::keyClick(where == QLatin1String("grid") ? static_cast<QWidget*>(grid) : d.Word_Search, Qt::Key(key));
    return after(d, d.Query, grid);
}

// PopupMenu1's captions, with the caption of the search item.
inline QStringList popupMenu1(const QString& search)
{
    return {search + QStringLiteral("\tF3"), QString(), QStringLiteral("OK\tEnter"), QStringLiteral("Cancela\tEsc")};
}

// where: "dialog" (a free part of the toolbar band, which leaves the click to
// the dialog), "panel" (a free part of the search panel), "grid" or "box";
// menu: the objectName of the menu expected there (empty: none); captions:
// its items' captions; item: the objectName of the item then chosen.
inline void addMenuColumns()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("outcome");
}

// The menus of the dialogs with the word search (TF_PesquisaGlobal5 and
// TF_PesquisaGlobal5Report): PopupMenu1 on the dialog and the grid,
// PopupMenu2 on the search box.
inline void addWordSearchMenuRows()
{
    addMenuColumns();
    const QStringList popup1 = popupMenu1(QStringLiteral("&Localizar"));
    const QStringList popup2{QStringLiteral("Localizar\tEnter")};
    QTest::newRow("dialog: Localizar searches") << "dialog"
                                                << "PopupMenu1" << popup1 << "Pesquisar1"
                                                << "searched";
    QTest::newRow("dialog: OK confirms") << "dialog"
                                         << "PopupMenu1" << popup1 << "OK1"
                                         << "confirmed";
    QTest::newRow("dialog: Cancela cancels") << "dialog"
                                             << "PopupMenu1" << popup1 << "Cancela1"
                                             << "cancelled";
    QTest::newRow("grid: Localizar searches") << "grid"
                                              << "PopupMenu1" << popup1 << "Pesquisar1"
                                              << "searched";
    QTest::newRow("grid: OK confirms") << "grid"
                                       << "PopupMenu1" << popup1 << "OK1"
                                       << "confirmed";
    QTest::newRow("grid: Cancela cancels") << "grid"
                                           << "PopupMenu1" << popup1 << "Cancela1"
                                           << "cancelled";
    QTest::newRow("search box: Localizar searches, then the grid") << "box"
                                                                   << "PopupMenu2" << popup2 << "Localizar1"
                                                                   << "searched, grid";
}

// Right-clicks widget at a point (the context-menu request the window system
// sends for it, passed on to the parents while ignored) and returns the menu
// (a child of dialog) that popped up, or null.
inline QMenu* rightClick(QWidget* dialog, QWidget* widget, QPoint at)
{
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    for (QMenu* menu : dialog->findChildren<QMenu*>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

// Clicks the item named itemName of a popped-up menu; fails the test when
// the menu has no such item.
inline void choose(QMenu* menu, const QString& itemName)
{
    for (QAction* item : menu->actions()) {
        if (item->objectName() == itemName) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("no item %1 in %2").arg(itemName, menu->objectName())), __FILE__, __LINE__);
}

// The captions of a menu's items, a separator as an empty text.
inline QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* item : menu->actions())
        out << item->text();
    return out;
}

// Types kNotFound, right-clicks where the current row (columns of
// addMenuColumns) says, checks the menu that pops up and chooses its item;
// seen: what became of the dialog.
template <typename Dialog>
void chooseFromContextMenuOfRow(Dialog& d, QTableView* grid, After& seen)
{
    QFETCH(QString, where);
    QFETCH(QString, menu);
    QFETCH(QStringList, captions);
    QFETCH(QString, item);
    d.Word_Search->setText(kNotFound);
    QWidget* target = d.Word_Search;
    if (where == QLatin1String("dialog"))
        target = d.Panel_ToolBar;
    else if (where == QLatin1String("panel"))
        target = d.Panel1;
    else if (where == QLatin1String("grid"))
        target = grid->viewport();
    const bool freePart = where == QLatin1String("dialog") || where == QLatin1String("panel");
    QMenu* popped =
        rightClick(&d, target, freePart ? QPoint(target->width() - 5, target->height() / 2) : target->rect().center());
    const QString shown = popped ? popped->objectName() : QString();
    seen = after(d, d.Query, grid);
    seen.menu = shown;
    QCOMPARE(shown, menu);
    if (!popped)
        return;
    QCOMPARE(test::captions(popped), captions);
    choose(popped, item);
    seen = after(d, d.Query, grid);
    seen.menu = shown;
}

// Compares what became of a dialog with the outcome; picked: it returned a value.
inline void expectOutcome(const QString& outcome, const After& seen, bool picked)
{
    if (outcome == QLatin1String("no menu")) {
        QVERIFY(seen.menu.isEmpty());
        QVERIFY(seen.open);
        return;
    }
    const bool searched = outcome.startsWith(QLatin1String("searched"));
    QCOMPARE(seen.open, searched);
    if (searched) {
        QCOMPARE(seen.rows, 0);
        if (outcome.endsWith(QLatin1String("grid")))
            QVERIFY(seen.gridFocused);
        if (outcome.endsWith(QLatin1String("box")))
            QVERIFY(seen.boxFocused);
    } else {
        QCOMPARE(picked, outcome == QLatin1String("confirmed"));
    }
}

// --- The search box's keys ------------------------------------------------------
//
// A clerk finds and picks a row from the search box. steps: words separated
// by blanks, each "text=..." (the search box's text replaced), "click=NAME"
// (the dialog's button NAME clicked, then the focus back in the search box),
// "choose=NAME:N" (entry N, from 0, of the dialog's list NAME chosen) or a
// key sent to whatever holds the focus: enter, f3, up, down, pgup, pgdn.
// The rows of kAwkwardRows that "p" finds are codes 1, 2 and 8, in that
// order; "5" finds 3 and 4; "linhax" finds 6 alone; "xyz" finds nothing.
// Afterwards: open, the rows listed, where the focus is ("grid", "box"),
// the current row, and the code picked (empty: none).

inline void addSearchBoxColumns()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("picked");
}

// The rows that hold for every lookup dialog with a search box.
inline void addSearchBoxRows()
{
    addSearchBoxColumns();
    QTest::newRow("Enter: several rows, the focus on the grid's first")
        << "text=p enter" << true << 3 << "grid" << 0 << "";
    QTest::newRow("then Down, Down and Enter in the grid pick the third")
        << "text=p enter down down enter" << false << -1 << "" << -1 << "8";
    QTest::newRow("after a search, Down, Down and Enter in the box pick the third")
        << "text=p f3 down down enter" << false << -1 << "" << -1 << "8";
    QTest::newRow("Page Down in the box: the last row") << "text=p f3 pgdn" << true << 3 << "box" << 2 << "";
    QTest::newRow("Up from there") << "text=p f3 pgdn up" << true << 3 << "box" << 1 << "";
    QTest::newRow("Page Up: the first row again") << "text=p f3 pgdn pgup" << true << 3 << "box" << 0 << "";
    QTest::newRow("the text changed since the search: Enter searches again")
        << "text=p f3 text=5 enter" << true << 2 << "grid" << 0 << "";
    QTest::newRow("nothing found: the box keeps the focus") << "text=xyz enter" << true << 0 << "box" << -1 << "";
    QTest::newRow("and Enter again confirms no empty grid") << "text=xyz enter enter" << true << 0 << "box" << -1 << "";
    QTest::newRow("no search of this text yet: Enter searches, whatever the arrows did")
        << "text=p down down enter" << true << 3 << "grid" << 0 << "";
}

template <typename Dialog>
void typeSteps(Dialog& d, const QString& steps)
{
    static const QHash<QString, Qt::Key> keys{
        {QStringLiteral("enter"), Qt::Key_Return}, {QStringLiteral("f3"), Qt::Key_F3},
        {QStringLiteral("up"), Qt::Key_Up},        {QStringLiteral("down"), Qt::Key_Down},
        {QStringLiteral("pgup"), Qt::Key_PageUp},  {QStringLiteral("pgdn"), Qt::Key_PageDown}};
    d.Word_Search->setFocus();
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (!d.isVisible())
            QTest::qFail(qPrintable(QStringLiteral("the dialog closed before ") + step), __FILE__, __LINE__);
        if (step.startsWith(QLatin1String("text="))) {
            d.Word_Search->setText(step.mid(5));
        } else if (step.startsWith(QLatin1String("click="))) {
            QTest::mouseClick(d.template findChild<QAbstractButton*>(step.mid(6)), Qt::LeftButton);
            d.Word_Search->setFocus();
        } else if (step.startsWith(QLatin1String("choose="))) {
            const QStringList list = step.mid(7).split(QLatin1Char(':'));
            d.template findChild<QComboBox*>(list[0])->setCurrentIndex(list[1].toInt());
        } else {
            QWidget* focused = d.focusWidget() ? d.focusWidget() : static_cast<QWidget*>(&d);
            QTest::keyClick(focused, keys.value(step));
        }
    }
}

struct AfterKeys {
    bool open = false;
    int rows = -1;
    QString focus;
    int current = -1;
};

template <typename Dialog>
AfterKeys afterKeys(Dialog& d, QTableView* grid)
{
    AfterKeys seen;
    seen.open = d.isVisible();
    if (!seen.open)
        return seen;
    seen.rows = d.Query.isActive() ? d.Query.recordCount() : 0;
    seen.focus = d.focusWidget() == grid            ? QStringLiteral("grid")
                 : d.focusWidget() == d.Word_Search ? QStringLiteral("box")
                                                    : QStringLiteral("elsewhere");
    seen.current = seen.rows > 0 ? grid->currentIndex().row() : -1;
    if (seen.rows > 0 && d.Query.recNo() != seen.current)
        QTest::qFail("the grid's row is not the query's", __FILE__, __LINE__);
    return seen;
}

// Compares with the current row of addSearchBoxColumns; picked: what Open returned.
inline void expectAfterKeys(const AfterKeys& seen, const QString& returned)
{
    QFETCH(bool, open);
    QFETCH(int, rows);
    QFETCH(QString, focus);
    QFETCH(int, current);
    QFETCH(QString, picked);
    QCOMPARE(seen.open, open);
    if (open) {
        QCOMPARE(seen.rows, rows);
        QCOMPARE(seen.focus, focus);
        QCOMPARE(seen.current, current);
    }
    QCOMPARE(returned, picked);
}

// --- Kept between uses ---------------------------------------------------------
//
// what: "search text", "button" (a case or mode button checked), "size" or
// "place"; value: the text, the button's objectName, or the size / place as
// "x,y".

inline const QString kPlace = QStringLiteral("37,41");
inline const QString kSize = QStringLiteral("640,470");

inline QPoint pointOf(const QString& xy)
{
    const QStringList p = xy.split(QLatin1Char(','));
    return {p[0].toInt(), p[1].toInt()};
}

inline void addKeptRows()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("value");
    QTest::newRow("search text") << "search text"
                                 << "picanha";
    QTest::newRow("case: Minúsculas") << "button"
                                      << "RadioMinuscula";
    QTest::newRow("case: Idêntico") << "button"
                                    << "RadioIdentico";
    QTest::newRow("window size") << "size" << kSize;
    QTest::newRow("window place") << "place" << kPlace;
}

// Leaves the dialog changed for the next use, as the user changes it.
inline void changeForNextUse(QDialog& d, QLineEdit* box, const QString& what, const QString& value)
{
    if (what == QLatin1String("search text")) {
        box->setText(value);
    } else if (what == QLatin1String("button")) {
        QTest::mouseClick(d.findChild<QRadioButton*>(value), Qt::LeftButton);
    } else if (what == QLatin1String("size")) {
        const QPoint s = pointOf(value);
        d.resize(s.x(), s.y());
    } else {
        d.move(pointOf(value));
    }
}

// Checks, in the next use, that the change is still there.
inline void expectKept(QDialog& d, QLineEdit* box, const QString& what, const QString& value)
{
    if (what == QLatin1String("search text")) {
        QCOMPARE(box->text(), value);
        QCOMPARE(box->selectedText(), value);   // typing replaces it
    } else if (what == QLatin1String("button")) {
        QVERIFY(d.findChild<QRadioButton*>(value)->isChecked());
    } else if (what == QLatin1String("size")) {
        const QPoint s = pointOf(value);
        QCOMPARE(d.size(), QSize(s.x(), s.y()));
    } else {
        QCOMPARE(d.pos(), pointOf(value));
    }
}

}   // namespace test
