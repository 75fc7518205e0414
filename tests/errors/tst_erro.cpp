// The error dialog: the database's user text for every error that escapes a
// handler, the technical text behind the copy command, and an error that is
// never lost when the database cannot translate it.

#include "data/Errors.h"
#include "data/Query.h"
#include "errors/ErroSql.h"
#include "errors/U_Erro.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "session/U_Datamodule_Library.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PlantHost.h"
#include "ui/Guard.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The refusal the plant gives a statement of the module's connection, as
// the engine reports it.
data::DatabaseError refusalOf(const QString& sql)
{
    // Runs the statement for real and hands back a copy of the error, so tests can raise a genuine
    // refusal later and compare against its message and native code.
    try {
        data::Query q;
        q.setSql(sql);
        q.execSql();
    } catch (const data::DatabaseError& e) {
        return e;
    }
    // QFAIL contains a plain return, which a function with a result can't use. qFail only records
    // the failure and execution goes on, so an empty error is returned to satisfy the caller.
    QTest::qFail("the statement was accepted", __FILE__, __LINE__);
    return data::DatabaseError(QString());
}

// Asks the database for its translation with the statement from errors::sql, so the expected text
// follows whatever the engine in use answers for that message.
QString userTextFor(const QString& technical)
{
    data::Query q;
    q.setSql(errors::sql::errorMessage());
    q.paramByName("1").setAsString(technical);
    q.open();
    return q.field(0).asString();
}

}   // namespace

class TestErro : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PlantHost> host;
    // Borrowed: init moves the object into the ui layer, and cleanup replaces it there. Use the
    // pointer only between the two.
    test::MemoryClipboard* clipboard = nullptr;

    // Raises error inside a guarded handler and returns what the dialog showed
    // (empty when no dialog appeared); the dialog is closed by pressing key.
    QString raiseAndRead(const std::exception& error, Qt::Key key = Qt::Key_Return)
    {
        QString shown;
        bool appeared = false;
        // The watcher has to be in place before guard runs, because a modal dialog waits for input
        // that nobody else would give. It reads the text first and then presses the key that
        // closes the dialog.
        auto watcher = test::whenModal([&shown, &appeared, key](QWidget* dialog) {
            appeared = dialog == F_Erro;
            shown = F_Erro->Memo1->toPlainText();
            QTest::keyClick(F_Erro->Memo1, key);
        });
        // Throwing the std::exception reference itself would slice the error down to its base, and
        // the handler would lose the type it decides by. The real type is found here and thrown
        // again as such; anything that is neither DatabaseError nor Abort travels as a
        // runtime_error with the same text.
        const auto* db = dynamic_cast<const data::DatabaseError*>(&error);
        const auto* abort = dynamic_cast<const data::Abort*>(&error);
        const QString message = QString::fromUtf8(error.what());
        ui::guard([&] {
            if (abort)
                throw data::Abort();
            if (db)
                throw *db;
            throw std::runtime_error(message.toStdString());
        });
        if (!appeared)
            QTest::qWait(50);   // let a late dialog show itself, if any
        return appeared ? shown : QString();
    }

private Q_SLOTS:
    void init()
    {
        // The order matters: the host supplies the handle that DBSync passes to the module, and
        // the module is started before it gets that handle.
        host = std::make_unique<test::PlantHost>();
        module::LibStartup();
        DBSync(0, host->handle, 0);
        auto cb = std::make_unique<test::MemoryClipboard>();
        clipboard = cb.get();
        // Ownership moves here, which is why the raw pointer was taken on the line before.
        ui::setClipboard(std::move(cb));
    }

    void cleanup()
    {
        // The module shuts down while the host whose handle it was given still exists; only then
        // is the host destroyed.
        LibExit();
        host.reset();
        ui::setClipboard(nullptr);
    }

    void showsTheDatabaseUserText()
    {
        const data::DatabaseError refusal =
            refusalOf("insert into orvek.usuario (USERNAME, NOME) values ('minusculo', 'Teste')");
        QCOMPARE(raiseAndRead(refusal), QString("O nome do usuário deve ser informado em letras maiúsculas."));
        // The technical text stays readable after the dialog has closed. It has three parts joined
        // by CRLF: the message, the category with the native code, and the context.
        QCOMPARE(F_Erro->sMensagemTecnica, refusal.message() + "\r\nCategoria: check; código nativo: "
                                               + refusal.nativeCode() + "\r\nContexto: executando consulta sem nome");
        QVERIFY(!F_Erro->isVisible());
    }

    // The same refusal reads alike on every engine in the technical text;
    // the user text is the database's translation of the message alone.
    void technicalTextSaysWhatTheRefusalIs_data()
    {
        // True where the statement needs an existing user TESTE to collide with; the other two
        // rows are refused without any preparation.
        QTest::addColumn<bool>("userFirst");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("category");
        QTest::newRow("duplicate key") << true << "insert into orvek.usuario (USERNAME, NOME) values ('TESTE', 'Outro')"
                                       << "unique";
        QTest::newRow("foreign key") << false
                                     << "insert into orvek.usuario_empresa (USERNAME, CODIGO_EMPRESA) "
                                        "values ('NINGUEM', 1)"
                                     << "foreign-key";
        QTest::newRow("not null") << false << "insert into orvek.usuario (USERNAME, NOME) values ('SEMNOME', null)"
                                  << "not-null";
    }

    void technicalTextSaysWhatTheRefusalIs()
    {
        QFETCH(bool, userFirst);
        QFETCH(QString, sql);
        QFETCH(QString, category);
        if (userFirst)
            host->exec("insert into orvek.usuario (USERNAME, NOME) values ('TESTE', 'Teste')");
        const data::DatabaseError refusal = refusalOf(sql);
        QCOMPARE(data::categoryName(refusal.category()), category);
        QVERIFY(!refusal.nativeCode().isEmpty());
        // Only the message goes to the translation. Passing the category or context lines along as
        // well would change the text the database is asked to translate.
        QCOMPARE(raiseAndRead(refusal), userTextFor(refusal.message()));
        const QStringList lines = F_Erro->sMensagemTecnica.split("\r\n");
        QCOMPARE(lines.first(), refusal.message());
        QVERIFY(lines.contains("Categoria: " + category + "; código nativo: " + refusal.nativeCode()));
        QCOMPARE(lines.last(), QString("Contexto: executando consulta sem nome"));
        // Triggers the menu action directly. Just the end of the clipboard text is compared here;
        // the complete layout, with the displayed part, is checked in copiesExactlyFiveLines.
        F_Erro->Copiarinformaestcnicas1->trigger();
        QVERIFY(clipboard->text().endsWith("****** Mensagem Técnica ******\r\n" + F_Erro->sMensagemTecnica + "\r\n"));
    }

    // An error thrown inside the engine's library reaches the module's
    // handler as the DatabaseError it is: only that type gives the dialog a
    // category and a native code.
    void engineErrorIsCaughtByItsType()
    {
        // The refused insert leaves no row behind, so the same statement can run again inside the
        // handler and be refused for the same reason.
        const QString sql = "insert into orvek.usuario (USERNAME, NOME) values ('minusculo', 'Teste')";
        const data::DatabaseError refusal = refusalOf(sql);
        bool appeared = false;
        auto watcher = test::whenModal([&appeared](QWidget* dialog) {
            appeared = dialog == F_Erro;
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
        });
        // Unlike raiseAndRead, which throws a copy made by the test, this lets the query throw
        // from within the guarded handler.
        ui::guard([&sql] {
            data::Query q;
            q.setSql(sql);
            q.execSql();
        });
        QTRY_VERIFY(appeared);
        // Index 1 is the category line. value() gives an empty string when that line is absent, so
        // the test fails with a readable comparison and not with an out-of-range access.
        QCOMPARE(F_Erro->sMensagemTecnica.split("\r\n").value(1),
                 "Categoria: check; código nativo: " + refusal.nativeCode());
    }

    void otherErrorsKeepTheirMessageAsTechnicalText()
    {
        // A plain exception gets no added lines. The DatabaseError below has a category but
        // neither native code nor context, so those parts are left out and the text ends at
        // "Categoria: usage".
        raiseAndRead(std::runtime_error("falha qualquer"));
        QCOMPARE(F_Erro->sMensagemTecnica, QString("falha qualquer"));
        raiseAndRead(data::DatabaseError(data::ErrorCategory::Usage, "Campo 'X' não encontrado."));
        QCOMPARE(F_Erro->sMensagemTecnica, QString("Campo 'X' não encontrado.\r\nCategoria: usage"));
    }

    void multiLineMessageTravelsWhole()
    {
        const QString technical = "primeira linha do erro\nsegunda linha\nterceira";
        QCOMPARE(raiseAndRead(data::DatabaseError(technical)), userTextFor(technical));
        QVERIFY(F_Erro->Memo1->toPlainText().contains("terceira"));
    }

    void abortShowsNothing()
    {
        QCOMPARE(raiseAndRead(data::Abort()), QString());
        // init starts the module anew for each test, so an empty field means that Abort left no
        // technical text behind.
        QVERIFY(F_Erro->sMensagemTecnica.isEmpty());
    }

    void untranslatableErrorIsStillShown()
    {
        // The connection is gone and the module cannot open one of its own.
        DataModule_Library->Database1.close();
        DataModule_Library->Database1.setDriverName(test::engineName());
        DataModule_Library->Database1.setParams({"SERVER NAME=" + host->unreachableTarget()});
        // With no database to translate it, the original message itself must appear in the dialog.
        QCOMPARE(raiseAndRead(std::runtime_error("ORA-03113: end-of-file on communication channel")),
                 QString("ORA-03113: end-of-file on communication channel"));
    }

    void closesWithOkButtonOrEnter()
    {
        {
            // The inner block ends this watcher's life before raiseAndRead sets up its own, so
            // that two of them don't act on the second dialog.
            auto watcher = test::whenModal([](QWidget*) { QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton); });
            ui::guard([] { throw std::runtime_error("x"); });
        }
        QVERIFY(!F_Erro->isVisible());
        // Qt tells the keypad's Key_Enter from the main Key_Return, the helper's default, so both
        // keys need a test. Non-empty text proves that the dialog appeared.
        QCOMPARE(raiseAndRead(std::runtime_error("y"), Qt::Key_Enter).isEmpty(), false);
        QVERIFY(!F_Erro->isVisible());
    }

    void copiesExactlyFiveLines()
    {
        // The fields are filled by hand, without raising an error, so the copied text depends on
        // nothing but the copy command.
        F_Erro->Memo1->setPlainText("Registro duplicado.\nVerifique o código.");
        F_Erro->sMensagemTecnica = "ORA-00001: unique constraint (ORVEK_MAT.PK) violated";
        F_Erro->Copiarinformaestcnicas1->trigger();
        // The line break inside the displayed message is a bare \n in the memo and must reach the
        // clipboard as \r\n. Two blank lines separate the displayed part from the technical
        // heading.
        QCOMPARE(clipboard->text(), QString("****** Mensagem Exibida ******\r\n"
                                            "Registro duplicado.\r\nVerifique o código.\r\n\r\n"
                                            "\r\n"
                                            "****** Mensagem Técnica ******\r\n"
                                            "ORA-00001: unique constraint (ORVEK_MAT.PK) violated\r\n"));
    }

    void dialogLayout()
    {
        QCOMPARE(F_Erro->size(), QSize(479, 208));
        QVERIFY(F_Erro->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(F_Erro->Memo1->isReadOnly());
        QCOMPARE(F_Erro->SpeedButton1->text(), QString("&OK"));
        // Without a focus policy the button can't take the keyboard focus when clicked or tabbed
        // to.
        QCOMPARE(F_Erro->SpeedButton1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(F_Erro->Copiarinformaestcnicas1->text(), QString("Copiar informações técnicas"));
        // This shortcut lets Return close the dialog, which raiseAndRead relies on by default.
        QCOMPARE(F_Erro->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
