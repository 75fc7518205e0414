// The browse screens' Print command, on the framework's test screen: the
// listing of the first grid set, titled in the module's language and shown
// in the preview; the listing freed when the preview closes, and when
// building it fails (the error reported); nothing without a grid.

#include "TestScreens.h"
#include "filter_report/U_Listagem5.h"
#include "support/ModalHelper.h"
#include "ui/GridBandedTableView.h"
#include "ui/ReportPreview.h"

#include <QApplication>
#include <QTest>

using test::ItemPlant;
using test::TF_Itens;

namespace {

void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// What the preview showed when it opened.
struct Seen {
    bool opened = false;
    QString caption;
    QString title;
    bool maximized = false;
    bool listingIsTheModules = false;
    int columns = -1;
    int pages = 0;
};

// Closes the preview once it is up, noting what it showed.
test::ModalWatcher closePreview(Seen& seen)
{
    return test::whenModal([&seen](QWidget* modal) {
        auto* preview = qobject_cast<ui::ReportPreview*>(modal);
        if (!preview)
            return;
        seen.opened = true;
        seen.caption = preview->windowTitle();
        seen.maximized = preview->windowState() & Qt::WindowMaximized;
        seen.listingIsTheModules = F_Listagem5 && &preview->report() == F_Listagem5;
        if (F_Listagem5) {
            seen.title = F_Listagem5->QRLabel1().text();
            seen.columns = F_Listagem5->columnCount();
        }
        seen.pages = preview->pageCount();
        QTest::keyClick(preview, Qt::Key_Escape);
    });
}

// A listing that fails as it starts to print, and tells when it is freed.
class FailingListing : public TF_Listagem5 {
public:
    explicit FailingListing(bool& freed) : freed_(freed)
    {
        beforePrint = [](report::Report&) {
            throw data::DatabaseError(QStringLiteral("Falha ao preparar a listagem."));
        };
    }
    ~FailingListing() override { freed_ = true; }

private:
    bool& freed_;
};

class TF_ItensFalha : public TF_Itens {
public:
    bool listingFreed = false;

protected:
    std::unique_ptr<TF_Listagem5> CriaListagem() override { return std::make_unique<FailingListing>(listingFreed); }
};

}   // namespace

class TestEntryGrid5Print : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The title is IDS_0 of the screen's language followed by its caption.
    void previewsTheListing_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("byShortcut");
        QTest::addColumn<QString>("title");
        QTest::newRow("button, Portuguese") << 1 << false << "Listagem Itens";
        QTest::newRow("Ctrl+P, Portuguese") << 1 << true << "Listagem Itens";
        QTest::newRow("button, Spanish") << 2 << false << "ListadoItens";
        QTest::newRow("button, English") << 3 << false << "ReportItens";
    }

    void previewsTheListing()
    {
        QFETCH(int, language);
        QFETCH(bool, byShortcut);
        QFETCH(QString, title);

        ItemPlant plant(3);
        plant.setRights({});
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
        TF_Itens s;
        activate(s);
        QVERIFY(s.B_Print->isEnabled());
        Seen seen;
        auto watcher = closePreview(seen);
        if (byShortcut)
            QTest::keyClick(&s, Qt::Key_P, Qt::ControlModifier);
        else
            s.B_Print->click();
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(1);

        QVERIFY(seen.opened);
        QCOMPARE(seen.caption, QStringLiteral("Visualização"));
        QVERIFY(seen.maximized);
        QVERIFY(seen.listingIsTheModules);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.columns, 3);   // CODIGO, NOME, PESO of the classic grid
        QCOMPARE(seen.pages, 1);
        // Closed: the listing is gone, the screen as it was.
        QCOMPARE(F_Listagem5, nullptr);
        QVERIFY(plant.errors.isEmpty());
        QVERIFY(s.B_Print->isEnabled());
        QCOMPARE(s.MainTable.recordCount(), 3);
    }

    // The first grid set of Grid, cxGridTV and cxGridBandTV is printed.
    void firstGridSet_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("tableView");
        QTest::addColumn<bool>("bandedView");
        QTest::addColumn<int>("columns");   // classic grid 3, table view 2, banded view 1
        QTest::newRow("all three: the classic grid") << true << true << true << 3;
        QTest::newRow("table and banded views: the table view") << false << true << true << 2;
        QTest::newRow("banded view only") << false << false << true << 1;
    }

    void firstGridSet()
    {
        QFETCH(bool, grid);
        QFETCH(bool, tableView);
        QFETCH(bool, bandedView);
        QFETCH(int, columns);

        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        auto* view = new ui::GridTableView(QStringLiteral("cxGridTV"), s.clientArea());
        view->setDataSource(&s.DS_MainTable);
        view->addColumn(QStringLiteral("NOME"), {QStringLiteral("NOME"), QStringLiteral("Nome")}, 120);
        view->addColumn(QStringLiteral("PESO"), {QStringLiteral("PESO"), QStringLiteral("Peso")}, 80);
        auto* banded = new ui::GridBandedTableView(QStringLiteral("cxGridBandTV"), s.clientArea());
        banded->setDataSource(&s.DS_MainTable);
        banded->addColumn(QStringLiteral("NOME"), {QStringLiteral("NOME"), QStringLiteral("Nome")}, 120);
        s.Grid = grid ? s.DBGrid1 : nullptr;
        s.cxGridTV = tableView ? view : nullptr;
        s.cxGridBandTV = bandedView ? banded : nullptr;
        activate(s);
        Seen seen;
        auto watcher = closePreview(seen);
        s.B_Print->click();
        QVERIFY(seen.opened);
        QCOMPARE(seen.columns, columns);
        QCOMPARE(F_Listagem5, nullptr);
    }

    void withoutGridDoesNothing()
    {
        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        s.Grid = nullptr;
        activate(s);
        bool modal = false;
        auto watcher = test::whenModal(
            [&](QWidget* m) {
            modal = true;
            QTest::keyClick(m, Qt::Key_Escape);
            },
            300);
        s.B_Print->click();
        QTest::qWait(400);
        QVERIFY(!modal);
        QVERIFY(plant.errors.isEmpty());
        QVERIFY(plant.messages->shown.isEmpty());
        QCOMPARE(F_Listagem5, nullptr);
    }

    // Building the listing fails: the error is reported, the listing freed,
    // no preview opens and the screen's commands are as before.
    void failureFreesTheListing()
    {
        ItemPlant plant(3);
        plant.setRights({});
        TF_ItensFalha s;
        activate(s);
        bool modal = false;
        auto watcher = test::whenModal(
            [&](QWidget* m) {
            modal = true;
            QTest::keyClick(m, Qt::Key_Escape);
            },
            300);
        s.B_Print->click();
        QCOMPARE(plant.errors, QStringList{QStringLiteral("Falha ao preparar a listagem.")});
        QVERIFY(s.listingFreed);
        QCOMPARE(F_Listagem5, nullptr);
        QTest::qWait(400);
        QVERIFY(!modal);
        QVERIFY(s.B_Print->isEnabled());
        QVERIFY(s.B_Novo->isEnabled());
        QVERIFY(s.B_Altera->isEnabled());
    }
};

QTEST_MAIN(TestEntryGrid5Print)
#include "tst_entry_grid5_print.moc"
