// TF_PesquisaGlobal2 over the demo plant: its own operator order, the search
// that never confirms by itself, the ROWID column shown and offered, the
// ascending title click, a refused search and the ways of closing.

#include "LookupTestSupport.h"
#include "support/PlantHost.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "ui/Application.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Act = std::function<void(TF_PesquisaGlobal2& dialog)>;

const QString kSample = QStringLiteral(
    "select 'Pão d''Alho' \"Nome\", 1 \"Código\" from dual union all "
    "select 'PÃO FRANCÊS', 2 from dual union all "
    "select '50% Magro', 3 from dual union all "
    "select '500 Gramas', 4 from dual union all "
    "select 'Linha_A', 5 from dual union all "
    "select 'LinhaXA', 6 from dual union all "
    "select NULL, 7 from dual union all "
    "select 'pão doce', 8 from dual");

const QString kProducts = QStringLiteral(
    "SELECT DESCRICAO \"Produto\", CODIGO_PRODUTO \"Código\"\nFROM ORVEK_VEN.PRODUTO\nORDER BY DESCRICAO");

void typeAndSearch(TF_PesquisaGlobal2& d, const QString& text, const QString& how = QStringLiteral("enter"))
{
    test::typeAndSearch(d.Word_Search, d.B_Pesquisa, text, how);
}

void clickTitle(TF_PesquisaGlobal2& d, int c)
{
    test::clickTitle(d.DBGrid1, c);
}

}  // namespace

class TestPesquisaGlobal2 : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PlantHost> host;
    TF_PesquisaGlobal2* dialog = nullptr;
    QStringList errors;

    data::Value run(const QString& sql, int result, int defField, int defOp, pgStyle style, const Act& act)
    {
        bool acted = false;
        auto watcher = test::whenModal([&](QWidget*) {
            acted = true;
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        const data::Value v = dialog->Open(sql, result, defField, defOp, style);
        if (!acted)
            QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
        return v;
    }

private Q_SLOTS:
    void initTestCase()
    {
        host = std::make_unique<test::PlantHost>(test::PlantHost::Contents::DemoMasterData);
        module::LibStartup();
        test::MessageRecorder::install();
        DBSync(0, host->handle, 0);
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        dialog = F_PesquisaGlobal2;
        QVERIFY(dialog);
    }

    void cleanupTestCase()
    {
        LibExit();
        QVERIFY(!F_PesquisaGlobal2);
        host.reset();
    }

    void init()
    {
        errors.clear();
        dialog->RadioMaiuscula->setChecked(true);
        dialog->Word_Search->clear();
    }

    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n')))); }

    void operatorsStartWithContains_data()
    {
        QTest::addColumn<int>("defaultOperator");
        QTest::addColumn<QString>("selected");
        QTest::newRow("first") << 1 << "Contendo";
        QTest::newRow("second") << 2 << "Iniciado";
        QTest::newRow("last") << 9 << "<>";
        QTest::newRow("outside") << 10 << "";
    }

    void operatorsStartWithContains()
    {
        QFETCH(int, defaultOperator);
        QFETCH(QString, selected);
        run(kSample, 2, 1, defaultOperator, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            QCOMPARE(d.ComboBox2->count(), 9);
            QCOMPARE(d.ComboBox2->currentText(), selected);
        });
    }

    // The search never closes the dialog; codes: the rows left, in order.
    void search_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("codes");
        QTest::newRow("one row stays open") << "same" << 1 << "d'Alho" << "button" << "1";
        QTest::newRow("quote taken literally") << "same" << 4 << "Pão d'Alho" << "f3" << "1";
        QTest::newRow("blanks ignored") << "same" << 4 << "  Linha_A  " << "enter" << "5";
        QTest::newRow("underscore is a wildcard") << "same" << 2 << "Linha_A" << "enter" << "5,6";
        QTest::newRow("upper: accent typed lower misses") << "upper" << 2 << "pão" << "enter" << "";
        QTest::newRow("upper: plain letters raised") << "upper" << 3 << "alho" << "enter" << "1";
        QTest::newRow("lower: both cases") << "lower" << 2 << "pão d" << "enter" << "1,8";
        QTest::newRow("empty, contains: all but NULL") << "upper" << 1 << "" << "enter" << "1,2,3,4,5,6,8";
        QTest::newRow("empty, equal: none") << "same" << 4 << "" << "f3" << "";
    }

    void search()
    {
        QFETCH(QString, mode);
        QFETCH(int, op);
        QFETCH(QString, text);
        QFETCH(QString, how);
        QFETCH(QString, codes);
        QStringList found;
        bool open = false;
        const data::Value v = run(kSample, 2, 1, op, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            (mode == QLatin1String("upper")   ? d.RadioMaiuscula
             : mode == QLatin1String("lower") ? d.RadioMinuscula
                                              : d.RadioIdentico)
                ->setChecked(true);
            typeAndSearch(d, text, how);
            open = d.isVisible();
            found = test::columnTexts(d.Query, 1);
            QCOMPARE(d.Query.recNo(), found.isEmpty() ? -1 : 0);
        });
        QVERIFY(open);
        QVERIFY(v.isNull());
        QCOMPARE(found.join(QLatin1Char(',')), codes);
    }

    void rowidIsShownAndListed()
    {
        const QString sql = QStringLiteral(
            "select P.ROWID, P.DESCRICAO \"Produto\", P.CODIGO_PRODUTO \"Código\" from ORVEK_VEN.PRODUTO P "
            "where P.CODIGO_PRODUTO in ('2001', '2002')");
        const data::Value v = run(sql, 3, 1, 2, pgWordSearch, [](TF_PesquisaGlobal2& d) {
            QCOMPARE(d.ComboBox1->count(), 3);
            QCOMPARE(d.ComboBox1->currentText().toUpper(), QStringLiteral("ROWID"));
            QVERIFY(!d.DBGrid1->isColumnHidden(0));
            d.ComboBox1->setCurrentIndex(1);
            typeAndSearch(d, QStringLiteral("PICANHA"));
            QCOMPARE(d.Query.recordCount(), 2);
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(v.toText(), QStringLiteral("2002"));
    }

    void searchAndOrderingKeepEachOther()
    {
        run(kProducts, 2, 1, 1, pgWordSearch, [](TF_PesquisaGlobal2& d) {
            typeAndSearch(d, QStringLiteral("resfriad"));
            const int found = d.Query.recordCount();
            QVERIFY(found > 2);
            clickTitle(d, 1);
            clickTitle(d, 1);   // always ascending
            QCOMPARE(d.Query.recordCount(), found);
            QStringList codes = test::columnTexts(d.Query, 1);
            QStringList sorted = codes;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(codes, sorted);
            QCOMPARE(d.Query.sql().last(), QStringLiteral("ORDER BY \"Código\""));
            typeAndSearch(d, QStringLiteral("bovin"));
            codes = test::columnTexts(d.Query, 1);
            QVERIFY(codes.size() > 2);
            sorted = codes;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(codes, sorted);
            QCOMPARE(d.Query.sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
        });
    }

    void refusedSearchIsReportedAndEmptiesTheGrid()
    {
        bool stillOpen = false;
        run(kSample, 2, 1, 1, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            d.ComboBox1->setCurrentIndex(-1);
            typeAndSearch(d, QStringLiteral("abc"), QStringLiteral("button"));
            QCOMPARE(errors.size(), 1);
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(d.DBGrid1->model()->rowCount(), 0);
            stillOpen = d.isVisible();
            d.ComboBox1->setCurrentIndex(0);
            typeAndSearch(d, QStringLiteral("Linha"));
            QCOMPARE(test::columnTexts(d.Query, 0), (QStringList{"Linha_A", "LinhaXA"}));
        });
        QVERIFY(stillOpen);
        errors.clear();
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("picked");
        QTest::newRow("OK button") << "ok" << true;
        QTest::newRow("Enter in the grid") << "enter" << true;
        QTest::newRow("Cancel button") << "cancel" << false;
        QTest::newRow("Esc") << "esc" << false;
        QTest::newRow("window closed") << "close" << false;
        QTest::newRow("empty grid confirmed") << "empty" << false;
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, picked);
        const data::Value v = run(kSample, 2, 1, 1, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            if (how == QLatin1String("ok"))
                QTest::mouseClick(d.B_OK, Qt::LeftButton);
            else if (how == QLatin1String("enter"))
                QTest::keyClick(d.DBGrid1, Qt::Key_Return);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(d.B_Cancela, Qt::LeftButton);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(d.Word_Search, Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                d.close();
            else {
                typeAndSearch(d, QStringLiteral("ZZZ"));
                QTest::mouseClick(d.B_OK, Qt::LeftButton);
            }
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(v.isNull(), !picked);
        if (picked)
            QCOMPARE(v.toText(), QStringLiteral("1"));
        QVERIFY(!dialog->Query.isActive());
    }

    void keptBetweenUsesAndSingleStyle()
    {
        dialog->RadioMinuscula->setChecked(true);
        run(kProducts, 2, 1, 2, pgWordSearch, [](TF_PesquisaGlobal2& d) {
            typeAndSearch(d, QStringLiteral("picanha"));
            QCOMPARE(d.Query.recordCount(), 3);
            d.resize(800, 500);
        });
        run(kProducts, 2, 1, 2, pgWordSearch, [](TF_PesquisaGlobal2& d) {
            QCOMPARE(d.Query.recordCount(), 37);
            QCOMPARE(d.Word_Search->text(), QStringLiteral("picanha"));
            QCOMPARE(d.focusWidget(), d.Word_Search);
            QVERIFY(d.RadioMinuscula->isChecked());
            QCOMPARE(d.size(), QSize(800, 500));
        });
        const data::Value v = run(kProducts, 2, 1, 1, pgSingle, [](TF_PesquisaGlobal2& d) {
            QVERIFY(d.Panel1->isHidden());
            QVERIFY(!d.Pesquisar1->isEnabled());
            QCOMPARE(d.focusWidget(), d.DBGrid1);
            const QStringList before = d.Query.sql();
            QTest::keyClick(d.DBGrid1, Qt::Key_F3);
            QCOMPARE(d.Query.sql(), before);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QVERIFY(!v.isNull());
    }

    void warehouseLookup()
    {
        const data::Value v = run(QStringLiteral("SELECT A.nome \"Almoxarifado\", A.codigo_almoxarifado \"Código\"\n"
                                                 "FROM Orvek_Mat.v_Almoxarifado A\n"
                                                 "WHERE orvek.permissao_empresa(A.Codigo_Empresa) = 1"),
                                  2, 1, 1, pgWordSearch, [](TF_PesquisaGlobal2& d) {
                                      typeAndSearch(d, QStringLiteral("desossa"));
                                      QCOMPARE(d.Query.recordCount(), 1);
                                      QTest::keyClick(d.DBGrid1, Qt::Key_Return);
                                  });
        QCOMPARE(v.toText(), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestPesquisaGlobal2)
#include "tst_pesquisa_global2.moc"
