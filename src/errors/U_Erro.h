#pragma once
// The module's error dialog and its exception handler. Translate is what the
// application object calls for every error that escapes a handler: it asks
// the database for a user text (orvek.pkg_erro.mensagem_erro) and shows it in
// a small borderless dialog, keeping the technical text for the context menu's
// "Copiar informações técnicas". When the database cannot translate the
// message (no connection, the function missing), the dialog shows the
// technical message itself: an error is never reported to nobody.
//
// A refusal of the database's online accounting (a message holding
// "CTB_ONLINE", in capitals) is not shown in the dialog: the handler has the
// database record the refusal's inconsistencies, lists them in the
// accounting inconsistency screen (see InconsistencyScreen.h; shown only
// when there are any) and has them cleared again, also when listing them
// failed. A failing recording block leaves the handler with its own error
// and nothing more is done; an error raised inside the screen (printing its
// report) is reported by this handler as any other.

#include <QDialog>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public QDialog {
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The exception handler: shows E's user text modally, or lists the
    // inconsistencies of an online-accounting refusal.
    void Translate(const std::exception& E);
    // The online-accounting branch: record, list, clear.
    void ProcessaInconsistencias();
    void SpeedButton1Click();
    // Puts the shown text and the technical text on the clipboard.
    void Copiarinformaestcnicas1Click();

    // The five lines the copy command puts on the clipboard.
    QString textoParaCopiar() const;
    static QString messageOf(const std::exception& E);
    // What "Copiar informações técnicas" tells of E: its message; for a
    // database error also the engine's own text (when the message is in the
    // user's words), the category with the native code, and what was being
    // done, one per line:
    //   UNIQUE constraint failed: T.ID
    //   Categoria: unique; código nativo: 2067
    //   Contexto: gravando as alterações de MainTable: inclusão
    static QString technicalText(const std::exception& E);

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;
    QString sMensagemTecnica;

protected:
    // Enter in the memo (the dialog's only focusable control) closes it.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The module-wide instance; null before start-up and after LibExit.
extern TF_Erro* F_Erro;
