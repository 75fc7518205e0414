// The criteria filter as a clerk uses it: the framework's test browse screen
// over a real plant query (see FilterLedger.h), its Filter command (Ctrl+F)
// opening one dialog per use with the criteria last applied, the rows built
// in the dialog's control grid with its navigator, drop-down lists and value
// boxes, and every way out of the dialog leaving the screen's list, its
// commands and the remembered criteria as they must be.

#include "FilterLedger.h"
#include "filter_report/C_FiltroGlobal2.h"
#include "framework/TestScreens.h"
#include "filter_report/TitleOrdering.h"
#include "support/ModalHelper.h"
#include "ui/DBComboBox.h"
#include "ui/DBCtrlGrid.h"
#include "ui/DBNavigator.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using test::TF_Itens;

namespace {

using Keys = QList<int>;

// The demo plant's master data and the filter's ledger rows, the module
// started on it and handed the connection, scripted message boxes, errors
// recorded.
class FilterPlant {
public:
    FilterPlant() : host(std::make_unique<test::PlantHost>(test::PlantHost::Contents::DemoMasterData))
    {
        module::LibStartup();
        DBSync(0, host->handle, 0);
        messages = test::MessageRecorder::install();
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        test::writeFilterLedger(data::Session::defaultSession());
    }
    ~FilterPlant()
    {
        screen.reset();
        LibExit();
        host.reset();
    }
    FilterPlant(const FilterPlant&) = delete;
    FilterPlant& operator=(const FilterPlant&) = delete;

    // The test browse screen over the ledger rows, shown and active.
    TF_Itens& open()
    {
        screen = std::make_unique<TF_Itens>();
        screen->MainTable.setSql(test::filterStatement());
        screen->MainTable.paramByName(u"QTD_MIN"_s).setValue(data::Value(0.0));
        screen->show();
        screen->activateWindow();
        QApplication::setActiveWindow(screen.get());
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the browse screen did not become active");
        return *screen;
    }

    Keys keys() const
    {
        Keys out;
        for (int r = 0; r < screen->MainTable.recordCount(); ++r)
            out << int(screen->MainTable.valueAt(r, 0).toInteger());
        return out;
    }

    // The remembered criteria, one "CONECTOR|CAMPO|OPERADOR|VALOR1|VALOR2" per row.
    QStringList remembered() const
    {
        QStringList out;
        const data::Query& q = screen->Q_Criterio_Filtro2;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << q.valueAt(r, c).toText();
            out << row.join(u'|');
        }
        return out;
    }

    // Ctrl+F on the screen; act runs on the dialog while it is open (a
    // dialog act leaves open is cancelled). Returns whether a dialog came.
    bool filter(const std::function<void(TF_FiltroGlobal2&)>& act)
    {
        bool came = false;
        auto watcher = test::whenModal([&](QWidget* modal) {
            const auto close = qScopeGuard([modal] {
                if (modal->isVisible())
                    modal->close();
            });
            if (auto* dialog = qobject_cast<TF_FiltroGlobal2*>(modal)) {
                came = true;
                dialog->activateWindow();
                QApplication::setActiveWindow(dialog);
                if (!QTest::qWaitForWindowActive(dialog))
                    qWarning("the filter dialog did not become active");
                act(*dialog);
            }
        });
        screen->activateWindow();
        QApplication::setActiveWindow(screen.get());
        QTest::keyClick(screen.get(), Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return came;
    }

    std::unique_ptr<test::PlantHost> host;
    std::unique_ptr<TF_Itens> screen;
    test::MessageRecorder* messages = nullptr;
    QStringList errors;
};

// Picks an item of a drop-down list as the user does: focus it, then keys.
void pick(ui::DBComboBox* box, const QString& item)
{
    box->setFocus(Qt::TabFocusReason);
    const int target = box->findText(item);
    QVERIFY2(target >= 0, qPrintable(item));
    while (box->currentIndex() < target)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > target)
        QTest::keyClick(box, Qt::Key_Up);
}

void typeInto(ui::DBEdit* edit, const QString& text)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void newRow(TF_FiltroGlobal2& d)
{
    QTest::mouseClick(d.DBNavigator1->button(ui::DBNavigator::Insert), Qt::LeftButton);
}

// The commands' state must be what the list says.
void checkCommands(TF_Itens& s)
{
    const bool rows = !s.MainTable.isEmpty();
    QCOMPARE(s.B_Altera->isEnabled(), rows);
    QCOMPARE(s.B_Exclui->isEnabled(), rows);
    QCOMPARE(s.B_Print->isEnabled(), rows);
    QCOMPARE(s.Altera1->isEnabled(), rows);
    QVERIFY(s.B_Filtro->isEnabled() && s.Filtro1->isEnabled());
}

}   // namespace

class TestFiltroGlobal2 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A criterion built with the navigator, the lists and a value box; OK
    // applies it and the screen remembers it; the dialog is gone.
    void aCriterionBuiltInTheDialog()
    {
        FilterPlant plant;
        TF_Itens& s = plant.open();
        QCOMPARE(plant.keys(), Keys({1, 2, 3, 4, 5, 6}));
        QString title, defaults;
        QSize size;
        QPointer<TF_FiltroGlobal2> seen;
        QVERIFY(plant.filter([&](TF_FiltroGlobal2& d) {
            seen = &d;
            title = d.windowTitle();
            size = d.size();
            newRow(d);
            defaults =
                d.DBComboBox3->currentText() + "|" + d.DBComboBox1->currentText() + "|" + d.DBComboBox2->currentText();
            pick(d.DBComboBox1, "HISTORICO");
            pick(d.DBComboBox2, "CONTENDO");
            typeInto(d.DBEdit1, "O'B");
            d.B_OK->click();   // the value box keeps the focus: what it holds counts
        }));
        QCOMPARE(title, u"Filtro"_s);
        QCOMPARE(size, QSize(602, 309));
        QCOMPARE(defaults, u"E|SEQUENCIAL_MATERIAL|IGUAL"_s);
        QVERIFY(!seen);
        QVERIFY(!s.F_FiltroGlobal2);
        QCOMPARE(plant.keys(), Keys{1});
        QCOMPARE(s.MainTable.sql().last(), u"  \"HISTORICO\" LIKE '%O''B%'"_s);
        QCOMPARE(plant.remembered(), QStringList{u"E|HISTORICO|CONTENDO|O'B|"_s});
        QVERIFY(plant.messages->shown.isEmpty());
        QVERIFY(plant.errors.isEmpty());
        checkCommands(s);
    }

    // The dialog opens with the remembered rows; a second filter replaces
    // the first; deleting every row restores the whole list.
    void theRememberedCriteriaComeBack()
    {
        FilterPlant plant;
        TF_Itens& s = plant.open();
        QVERIFY(plant.filter([](TF_FiltroGlobal2& d) {
            newRow(d);
            pick(d.DBComboBox3, "OU");
            pick(d.DBComboBox1, "DOCUMENTO");
            pick(d.DBComboBox2, "NULO");
            newRow(d);   // before the current row
            pick(d.DBComboBox1, "QUANTIDADE");
            pick(d.DBComboBox2, "MAIOR");
            typeInto(d.DBEdit1, "30");
            d.B_OK->click();
        }));
        QCOMPARE(plant.remembered(), QStringList({"E|QUANTIDADE|MAIOR|30|", "OU|DOCUMENTO|NULO||"}));
        QCOMPARE(plant.keys(), Keys({4, 5, 6}));

        QString shown;
        QVERIFY(plant.filter([&](TF_FiltroGlobal2& d) {
            shown = d.DBComboBox1->currentText() + "|" + d.DBComboBox2->currentText() + "|" + d.DBEdit1->text();
            typeInto(d.DBEdit1, "55");
            QTest::keyClick(d.DBEdit1, Qt::Key_Down);   // the next row: what was typed stays
            shown += "/" + d.DBComboBox3->currentText() + "|" + d.DBComboBox1->currentText() + "|"
                     + d.DBComboBox2->currentText();
            d.B_OK->click();
        }));
        QCOMPARE(shown, u"QUANTIDADE|MAIOR|30/OU|DOCUMENTO|NULO"_s);
        QCOMPARE(plant.keys(), Keys({5, 6}));
        QCOMPARE(s.MainTable.sql().count(marcadorWhere()), 1);
        QCOMPARE(s.MainTable.sql().mid(s.MainTable.sql().size() - 2),
                 QStringList({u"  \"QUANTIDADE\" > 55"_s, u"OR  \"DOCUMENTO\" IS NULL "_s}));
        QCOMPARE(plant.remembered(), QStringList({"E|QUANTIDADE|MAIOR|55|", "OU|DOCUMENTO|NULO||"}));

        QVERIFY(plant.filter([](TF_FiltroGlobal2& d) {
            d.DBNavigator1->button(ui::DBNavigator::Delete)->click();   // no confirmation
            d.DBNavigator1->button(ui::DBNavigator::Delete)->click();
            d.B_OK->click();
        }));
        QVERIFY(plant.messages->shown.isEmpty());
        QCOMPARE(plant.keys(), Keys({1, 2, 3, 4, 5, 6}));
        QCOMPARE(s.MainTable.sql(), test::filterStatement());
        QCOMPARE(plant.remembered(), QStringList());
        checkCommands(s);
    }

    // Cancel, a refused statement and an invalid date change nothing: the
    // list keeps its statement, rows and commands, the screen its criteria.
    void abandonedAndRefusedDialogsChangeNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Cancel") << "cancel" << QStringList();
        QTest::newRow("Escape") << "escape" << QStringList();
        QTest::newRow("window closed") << "close" << QStringList();
        QTest::newRow("refused statement") << "refused" << QStringList{u"Erro no Critério de Seleção!"_s};
        QTest::newRow("invalid date") << "date" << QStringList{u"Data Inválida!\n\rFormato válido : DD/MM/AAAA"_s};
    }

    void abandonedAndRefusedDialogsChangeNothing()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, messages);
        FilterPlant plant;
        TF_Itens& s = plant.open();
        QVERIFY(plant.filter([](TF_FiltroGlobal2& d) {
            newRow(d);
            pick(d.DBComboBox1, "QUANTIDADE");
            pick(d.DBComboBox2, "MENOR");
            typeInto(d.DBEdit1, "45");
            d.B_OK->click();
        }));
        const QStringList statement = s.MainTable.sql();
        const QStringList remembered = plant.remembered();
        s.MainTable.setRecNo(2);
        QVERIFY(plant.filter([&](TF_FiltroGlobal2& d) {
            typeInto(d.DBEdit1, "abc");
            if (way == "date") {
                pick(d.DBComboBox1, "DATA_SALDO");
                typeInto(d.DBEdit1, "31/02/2024");
            }
            if (way == "cancel")
                d.B_Cancela->click();
            else if (way == "escape")
                QTest::keyClick(d.DBEdit1, Qt::Key_Escape);
            else if (way == "close")
                d.close();
            else
                d.B_OK->click();
        }));
        QCOMPARE(plant.messages->texts(), messages);
        QVERIFY(plant.errors.isEmpty());
        QCOMPARE(s.MainTable.sql(), statement);
        QVERIFY(s.MainTable.isActive());
        QCOMPARE(plant.keys(), Keys({1, 2, 3, 4}));
        QCOMPARE(s.MainTable.recNo(), 2);
        QCOMPARE(plant.remembered(), remembered);
        checkCommands(s);
    }

    // A title click's ORDER BY section stays at the end through filters, and
    // a title click after a filter keeps the WHERE section.
    void theTitleOrderingStaysAtTheEnd()
    {
        FilterPlant plant;
        TF_Itens& s = plant.open();
        const int quantidade = s.MainTable.fieldByName("QUANTIDADE").index();
        Q_EMIT s.DBGrid1->horizontalHeader()->sectionClicked(quantidade);
        QVERIFY(plant.filter([](TF_FiltroGlobal2& d) {
            newRow(d);
            pick(d.DBComboBox1, "DATA_SALDO");
            pick(d.DBComboBox2, "ENTRE");
            typeInto(d.DBEdit1, "5/3/2024");
            typeInto(d.DBEdit2, "15/3/2024");
            d.B_OK->click();
        }));
        QCOMPARE(s.MainTable.sql().mid(s.MainTable.sql().size() - 3),
                 QStringList({u"  \"DATA_SALDO\" BETWEEN TO_DATE('05/03/2024', 'DD-MM-YYYY') AND "
                              u"TO_DATE('15/03/2024', 'DD-MM-YYYY')"_s,
                              marcadorOrderBy(), u"ORDER BY \"QUANTIDADE\""_s}));
        QCOMPARE(plant.keys(), Keys({2, 3, 4, 5}));
        Q_EMIT s.DBGrid1->horizontalHeader()->sectionClicked(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").index());
        QCOMPARE(s.MainTable.sql().count(marcadorWhere()), 1);
        QCOMPARE(s.MainTable.sql().last(), u"ORDER BY \"SEQUENCIAL_MATERIAL\""_s);
        QCOMPARE(plant.keys(), Keys({2, 3, 4, 5}));
        QVERIFY(plant.errors.isEmpty());
    }

    // The operator decides what the value boxes take; the boxes take 40
    // characters; all of it typed ahead, without waiting.
    void theOperatorGovernsTheValueBoxes()
    {
        FilterPlant plant;
        plant.open();
        QStringList seen;
        QVERIFY(plant.filter([&](TF_FiltroGlobal2& d) {
            auto state = [&](const char* when) {
                seen << QString::fromLatin1(when) + ":" + d.Q_Criterio.fieldByName("VALOR1").asString() + "/"
                            + d.Q_Criterio.fieldByName("VALOR2").asString() + ":"
                            + (d.DBEdit1->isReadOnly() ? "ro" : "rw") + "/" + (d.DBEdit2->isReadOnly() ? "ro" : "rw");
            };
            newRow(d);
            pick(d.DBComboBox1, "HISTORICO");
            pick(d.DBComboBox2, "ENTRE");
            typeInto(d.DBEdit1, "A");
            typeInto(d.DBEdit2, QString(45, u'x'));
            QTest::keyClick(d.DBEdit2, Qt::Key_Tab);
            state("entre");
            pick(d.DBComboBox2, "MAIOR");
            state("maior");
            typeInto(d.DBEdit2, "y");
            state("typed");
            pick(d.DBComboBox2, "NULO");
            state("nulo");
            QTest::mouseClick(d.DBEdit1, Qt::LeftButton);
            typeInto(d.DBEdit1, "z");
            state("clicked");
            d.B_Cancela->click();
        }));
        QCOMPARE(seen, QStringList({"entre:A/" + QString(40, u'x') + ":rw/rw", "maior:A/:rw/ro", "typed:A/:rw/ro",
                                    "nulo:/:ro/ro", "clicked:/:ro/ro"}));
    }

    // Whatever is typed into a value box is searched for literally; a paste
    // is cut at the box's 40 characters.
    void typedValuesAreFoundLiterally_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<Keys>("keys");
        QTest::newRow("quote") << "IGUAL"
                               << "' or 1=1 --" << false << Keys{5};
        QTest::newRow("backslash") << "IGUAL"
                                   << "C:\\TEMP\\X" << false << Keys{3};
        QTest::newRow("percent") << "CONTENDO"
                                 << "%" << false << Keys({1, 2, 3, 4, 5, 6});
        QTest::newRow("underscore") << "IGUAL"
                                    << "_" << false << Keys{};
        QTest::newRow("non-ASCII") << "INICIADO"
                                   << "Ração" << false << Keys{4};
        QTest::newRow("10,000 characters pasted") << "INICIADO"
                                                  << "O'BRIEN" + QString(9993, u'x') << true << Keys{};
    }

    void typedValuesAreFoundLiterally()
    {
        QFETCH(QString, operador);
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(Keys, keys);
        FilterPlant plant;
        plant.open();
        QString held;
        QVERIFY(plant.filter([&](TF_FiltroGlobal2& d) {
            newRow(d);
            pick(d.DBComboBox1, "HISTORICO");
            pick(d.DBComboBox2, operador);
            if (paste) {
                d.DBEdit1->setFocus(Qt::TabFocusReason);
                QGuiApplication::clipboard()->setText(typed);
                QTest::keyClick(d.DBEdit1, Qt::Key_V, Qt::ControlModifier);
            } else {
                typeInto(d.DBEdit1, typed);
            }
            held = d.DBEdit1->text();
            d.B_OK->click();
        }));
        QCOMPARE(held, paste ? typed.left(40) : typed);
        QVERIFY(plant.messages->shown.isEmpty());
        QCOMPARE(plant.keys(), keys);
        QCOMPARE(plant.remembered().first().section(u'|', 3, 3), held);
    }

    // The remembered criteria live while the screen is open.
    void theCriteriaAreForgottenWhenTheScreenCloses()
    {
        FilterPlant plant;
        TF_Itens& s = plant.open();
        QVERIFY(plant.filter([](TF_FiltroGlobal2& d) {
            // All from the keyboard, typed ahead: a new row, its value, Alt+O.
            d.DBEdit1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.DBEdit1, Qt::Key_Insert);
            QTest::keyClicks(d.DBEdit1, "3");
            QTest::keyClick(d.DBEdit1, Qt::Key_O, Qt::AltModifier);
            // A button's accelerator clicks it a moment after the key.
            QTRY_VERIFY(!d.isVisible());
        }));
        QCOMPARE(plant.remembered(), QStringList{u"E|SEQUENCIAL_MATERIAL|IGUAL|3|"_s});
        QCOMPARE(plant.keys(), Keys{3});
        s.B_Sair->click();
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        int rows = -1;
        QVERIFY(plant.filter([&](TF_FiltroGlobal2& d) { rows = d.Q_Criterio.recordCount(); }));
        QCOMPARE(rows, 0);
    }
};

QTEST_MAIN(TestFiltroGlobal2)
#include "tst_filtro_global2.moc"
