// Every text in the clerk's language, as the clerk sees it: Qt's own message
// box buttons follow the language the host hands over (1 Portuguese, 2
// Spanish, 3 English) and switch with it; the grid pack's texts (the date
// editor's buttons, the group panel's hint, a header's menu) come from the
// translation file when there is one, and are Portuguese otherwise.

#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "session/U_Datamodule_Library.h"
#include "support/ModalHelper.h"
#include "support/PlantHost.h"
#include "ui/Application.h"
#include "ui/DBDateEdit.h"
#include "ui/GridTableView.h"
#include "ui/GroupPanel.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The buttons of the next message box, as shown, left to right; answers No.
QStringList buttonsOfAQuestion()
{
    QStringList texts;
    auto watcher = test::whenModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return;
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        box->button(QMessageBox::No)->click();
    });
    const ui::Answer answer = ui::messages().askYesNoCancel(QStringLiteral("Pergunta"), QStringLiteral("Grava?"));
    if (answer != ui::Answer::No)
        texts << QStringLiteral("<not answered No>");
    texts.sort();
    return texts;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}   // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PlantHost> host;

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<test::PlantHost>();
        module::LibStartup();
        ui::setMessageService(nullptr);   // real message boxes
    }

    void cleanup()
    {
        LibExit();
        host.reset();
    }

    void whatTheClerkSees_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("calendar");   // the language of month and day names
        const QStringList pt{"&Sim", QStringLiteral("&Não"), "Cancelar"};
        const QStringList es{QStringLiteral("&Sí"), "&No", "Cancelar"};
        const QStringList en{"&Yes", "&No", "Cancel"};
        for (bool file : {false, true}) {
            const char* with = file ? ", translation file" : "";
            QTest::addRow("Portuguese%s", with) << "1" << file << pt << int(QLocale::Portuguese);
            QTest::addRow("Spanish%s", with) << "2" << file << es << int(QLocale::Spanish);
            QTest::addRow("English%s", with) << "3" << file << en << int(QLocale::English);
            QTest::addRow("no language given%s", with) << "" << file << pt << int(QLocale::Portuguese);
        }
    }

    void whatTheClerkSees()
    {
        QFETCH(QString, language);
        QFETCH(bool, file);
        QFETCH(QStringList, buttons);
        QFETCH(int, calendar);
        QTemporaryDir dir;
        if (file) {
            // As a plant translates the pack: English first, Portuguese second.
            QFile ini(dir.filePath(QStringLiteral("traducaodevexpress.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(QStringLiteral("[Languages]\n0=English\n1=Português\n\n"
                                     "[English]\ncxSDatePopupToday=Today\n\n"
                                     "[Português]\ncxSDatePopupToday=Hj\ncxSDatePopupClear=Apagar\n"
                                     "scxGridGroupByBoxCaption=Solte aqui a coluna\ncxSGridSortColumnAsc=A-Z\n")
                          .toUtf8());
            ini.close();
            DataModule_Library->loadPackTranslations(ini.fileName());
        }
        if (!language.isEmpty())
            host->writeSessionRows({{QStringLiteral("LANGUAGE"), language}});
        DBSync(0, host->handle, 0);

        QCOMPARE(buttonsOfAQuestion(), sorted(buttons));

        ui::DBDateEdit box(QStringLiteral("dtInicial"));
        box.show();
        box.showCalendar();
        QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("dtInicialToday"))->text(),
                 file ? QStringLiteral("Hj") : QStringLiteral("Hoje"));
        QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("dtInicialClear"))->text(),
                 file ? QStringLiteral("Apagar") : QStringLiteral("Limpar"));
        QCOMPARE(int(box.calendar()->locale().language()), calendar);

        ui::GridTableView grid(QStringLiteral("DBTVLancamento"));
        QCOMPARE(ui::GroupPanel::hintText(),
                 file ? QStringLiteral("Solte aqui a coluna")
                      : QStringLiteral("Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna"));
        grid.setDataSource(nullptr);
        ui::DataTableModel::Column column;
        column.fieldName = QStringLiteral("PRODUTO");
        column.caption = QStringLiteral("Produto");
        grid.addColumn(column.fieldName, column);
        const std::unique_ptr<QMenu> menu(grid.headerMenu(0));
        QCOMPARE(menu->findChild<QAction*>(QStringLiteral("SortAscending"))->text(),
                 file ? QStringLiteral("A-Z") : QStringLiteral("Ordenar crescente"));
    }

    // The host hands over another language: Qt's texts follow at once; the
    // module released, the host's Qt speaks as before.
    void qtsTextsSwitchWithTheLanguage()
    {
        host->writeSessionRows({{QStringLiteral("LANGUAGE"), QStringLiteral("2")}});
        DBSync(0, host->handle, 0);
        QVERIFY(buttonsOfAQuestion().contains(QStringLiteral("&Sí")));
        host->writeSessionRows({{QStringLiteral("LANGUAGE"), QStringLiteral("3")}});
        DBSync(0, host->handle, 0);
        QVERIFY(buttonsOfAQuestion().contains(QStringLiteral("&Yes")));
        DBSync(0, host->handle, 0);   // nothing new: language 1
        QVERIFY(buttonsOfAQuestion().contains(QStringLiteral("&Sim")));
        LibExit();
        QMessageBox box(QMessageBox::Question, QStringLiteral("x"), QStringLiteral("y"), QMessageBox::Yes);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
