// The control grid: the live row panel standing on the current row, the
// other rows painted, and the ways the current row follows the user (a
// click, keys, the scroll bar, the wheel), keeping what was typed.

#include "ItemData.h"
#include "data/Errors.h"
#include "ui/DBComboBox.h"
#include "ui/DBCtrlGrid.h"
#include "ui/DBEdit.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using ui::DBCtrlGrid;

namespace {

// A window with a grid of four visible rows (an edit on NOME, a list on
// NOME too, an edit on ID) over the items, and a plain edit after it.
struct Form {
    explicit Form(data::DataSource& source)
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new DBCtrlGrid("DBCtrlGrid1", &window);
        grid->setPanelSize({360, 29});
        grid->setRowCount(4);
        nome = new ui::DBEdit("edtNome", grid->panel());
        nome->setGeometry(4, 4, 120, 21);
        lista = new ui::DBComboBox("cbNome", grid->panel());
        lista->setItems({"Picanha", "Maminha", "Cupim"});
        lista->setGeometry(128, 4, 120, 21);
        id = new ui::DBEdit("edtId", grid->panel());
        id->setGeometry(252, 4, 100, 21);
        for (auto [control, field] : {std::pair<QWidget*, const char*>{nome, "NOME"}, {lista, "NOME"}, {id, "ID"}}) {
            if (auto* edit = qobject_cast<ui::DBEdit*>(control)) {
                edit->setDataSource(&source);
                edit->setFieldName(field);
            } else {
                lista->setDataSource(&source);
                lista->setFieldName(field);
            }
        }
        grid->setDataSource(&source);
        other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
    }

    // The point of a control as painted on a visible row.
    QPoint at(int position, QWidget* control) const
    {
        return grid->rowRect(position).topLeft() + control->geometry().center();
    }

    QWidget window;
    DBCtrlGrid* grid;
    ui::DBEdit* nome;
    ui::DBComboBox* lista;
    ui::DBEdit* id;
    QLineEdit* other;
};

// A mouse click where the grid shows a point (on whichever child is there).
void clickAt(DBCtrlGrid* grid, const QPoint& at)
{
    QWidget* target = grid->childAt(at);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
}

}   // namespace

class TestDBCtrlGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;
    std::unique_ptr<test::ErrorLog> errors;

    // Ten rows: the three of ItemData and 4..10 named "Item N".
    void tenRows()
    {
        for (int id = 4; id <= 10; ++id)
            items->fx.exec(QStringLiteral("insert into ITEM (ID, NOME) values (%1, 'Item %1')").arg(id));
        items->q().close();
        items->q().open();
    }

private Q_SLOTS:
    void init()
    {
        items = std::make_unique<test::ItemData>();
        errors = std::make_unique<test::ErrorLog>();
    }
    void cleanup()
    {
        errors.reset();
        items.reset();
    }

    // The panel stands where the current row is shown; the rows scroll only
    // as far as needed to keep it in view; the scroll bar is at the row.
    void thePanelStandsOnTheCurrentRow()
    {
        tenRows();
        Form form(items->source);
        QCOMPARE(form.grid->currentPosition(), 0);
        QCOMPARE(form.grid->panel()->pos().y(), 0);
        items->q().setRecNo(3);
        QCOMPARE(form.grid->topRow(), 0);
        QCOMPARE(form.grid->currentPosition(), 3);
        QCOMPARE(form.grid->panel()->pos().y(), 3 * 29);
        items->q().setRecNo(8);
        QCOMPARE(form.grid->topRow(), 5);
        QCOMPARE(form.grid->currentPosition(), 3);
        QCOMPARE(form.grid->scrollBar()->value(), 8);
        items->q().setRecNo(6);
        QCOMPARE(form.grid->topRow(), 5);   // still in view: nothing scrolls
        items->q().first();
        QCOMPARE(form.grid->topRow(), 0);
        QCOMPARE(form.nome->text(), QString("Picanha"));
        items->q().close();
        QVERIFY(!form.grid->panel()->isEnabled());
        items->q().open();
        QVERIFY(form.grid->panel()->isEnabled());
    }

    // The other rows are painted as the controls showing their values; the
    // positions below the last row stay empty.
    void theOtherRowsArePainted()
    {
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        const QImage image = form.grid->grab().toImage();
        auto varied = [&](int position) {
            const QRect r = form.grid->rowRect(position).intersected(image.rect()).adjusted(2, 2, -2, -3);
            const QRgb first = image.pixel(r.topLeft());
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (image.pixel(x, y) != first)
                        return true;
            return false;
        };
        QVERIFY(varied(1));
        QVERIFY(varied(2));
        QVERIFY(!varied(3));
    }

    // A click on another row makes it current and focuses the control there.
    void aClickMovesToTheRowAndTheControl()
    {
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        clickAt(form.grid, form.at(2, form.id));
        QCOMPARE(items->q().recNo(), 2);
        QCOMPARE(QApplication::focusWidget(), form.id);
        QCOMPARE(form.grid->currentPosition(), 2);
        QCOMPARE(form.id->text(), QString("3"));
    }

    // Up / Down in an edit move the row and keep what was typed; a list
    // keeps its own arrows; PageDown, Ctrl+Home / Ctrl+End; typed ahead.
    void keysMoveTheRow()
    {
        tenRows();
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        form.nome->selectAll();
        QTest::keyClicks(form.nome, "Cupim");
        QTest::keyClick(form.nome, Qt::Key_Down);
        QTest::keyClick(form.nome, Qt::Key_Down);
        QCOMPARE(items->q().recNo(), 2);
        QCOMPARE(items->q().valueAt(0, 1).toText(), QString("Cupim"));
        QCOMPARE(QApplication::focusWidget(), form.nome);
        QTest::keyClick(form.nome, Qt::Key_Up);
        QCOMPARE(items->q().recNo(), 1);
        QTest::keyClick(form.nome, Qt::Key_PageDown);
        QCOMPARE(items->q().recNo(), 5);
        QTest::keyClick(form.nome, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(items->q().recNo(), 9);
        QCOMPARE(form.grid->topRow(), 6);
        QTest::keyClick(form.nome, Qt::Key_Down);   // no row after the last
        QCOMPARE(items->q().recNo(), 9);
        QTest::keyClick(form.nome, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(items->q().recNo(), 0);
        form.lista->setFocus();
        QTest::keyClick(form.lista, Qt::Key_Down);   // Cupim is the last item
        QTest::keyClick(form.lista, Qt::Key_Up);
        QCOMPARE(items->q().recNo(), 0);
        QCOMPARE(items->field("NOME").asString(), QString("Maminha"));
        QVERIFY(errors->messages.isEmpty());
    }

    // Insert adds a row before the current one; the focus stays and typing
    // fills the new row.
    void insertAddsARow()
    {
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        items->q().setRecNo(1);
        form.id->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.id, Qt::Key_Insert);
        QCOMPARE(items->q().state(), data::DataSetState::Insert);
        QCOMPARE(items->q().recordCount(), 4);
        QCOMPARE(form.grid->currentPosition(), 1);
        QTest::keyClicks(form.id, "42");
        QTest::keyClick(form.id, Qt::Key_Down);
        QCOMPARE(items->q().valueAt(1, 0).toInteger(), 42);
        form.grid->setAllowInsert(false);
        QTest::keyClick(form.id, Qt::Key_Insert);
        QCOMPARE(items->q().recordCount(), 4);
    }

    // A move the dataset refuses is reported; grid, panel and typed text
    // stay on the row the dataset is on.
    void aRefusedMoveStays()
    {
        items->q().beforePost = [](data::Query&) { throw data::Error("Nome inválido."); };
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        form.nome->selectAll();
        QTest::keyClicks(form.nome, "X");
        QTest::keyClick(form.nome, Qt::Key_Down);
        clickAt(form.grid, form.at(2, form.id));
        form.grid->scrollBar()->setValue(2);
        QCOMPARE(errors->messages, QStringList({"Nome inválido.", "Nome inválido.", "Nome inválido."}));
        QCOMPARE(items->q().recNo(), 0);
        QCOMPARE(form.grid->currentPosition(), 0);
        QCOMPARE(form.grid->scrollBar()->value(), 0);
        QCOMPARE(form.nome->text(), QString("X"));
        QCOMPARE(QApplication::focusWidget(), form.nome);
    }

    void scrollBarAndWheelMoveTheRow()
    {
        tenRows();
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        QCOMPARE(form.grid->scrollBar()->maximum(), 9);
        form.grid->scrollBar()->setValue(7);
        QCOMPARE(items->q().recNo(), 7);
        const QPoint at = form.grid->rowRect(1).topLeft() + QPoint(1, 14);   // a painted row
        QWidget* target = form.grid->childAt(at);
        QWheelEvent wheel(target->mapFrom(form.grid, at), form.grid->mapToGlobal(at), {}, {0, -240}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QCOMPARE(items->q().recNo(), 9);
    }

    // On an empty dataset the panel stands on the first row: typing inserts.
    void typingIntoAnEmptyGridInserts()
    {
        items->fx.exec("delete from ITEM");
        items->q().close();
        items->q().open();
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        QCOMPARE(form.grid->currentPosition(), 0);
        QVERIFY(form.grid->panel()->isEnabled());
        form.nome->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form.nome, "Fraldinha");
        QCOMPARE(items->q().state(), data::DataSetState::Insert);
        QTest::keyClick(form.nome, Qt::Key_Tab);
        QCOMPARE(items->field("NOME").asString(), QString("Fraldinha"));
    }
};

QTEST_MAIN(TestDBCtrlGrid)
#include "tst_dbctrlgrid.moc"
