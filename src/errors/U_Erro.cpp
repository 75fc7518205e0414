/*
 * Turns an exception into a modal dialog or into a listing of accounting inconsistencies.
 * Translate picks the route from the exception's message: it either fills the memo and
 * sMensagemTecnica and then runs exec, or hands over to ProcessaInconsistencias. The button, the
 * popup menu's close entry and the Enter keys lead to SpeedButton1Click, which ends exec. The copy
 * entry joins the memo's text and sMensagemTecnica, so both have to belong to the same error.
 */
#include "U_Erro.h"

#include "ErroSql.h"
#include "InconsistencyScreen.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

TF_Erro* F_Erro = nullptr;

namespace {

// A block of the online accounting, on a query of its own.
void runBlock(const QString& block)
{
    data::Query q;
    q.setSql(block);
    q.execSql();
}

// The form's background: white with a navy band on the left and a thin frame.
QPixmap background()
{
    QPixmap pixmap(479, 208);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    band.setColorAt(1, QColor(0x4a, 0x6f, 0xa5));
    p.fillRect(0, 0, 150, 208, band);
    p.setPen(QColor(0x1f, 0x3a, 0x68));
    // A one-pixel pen puts the right and bottom edges at x = 478 and y = 207, the last pixels of
    // the 479 by 208 pixmap; the full size would lose them.
    p.drawRect(0, 0, 478, 207);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(11);
    p.setFont(f);
    p.drawText(QRect(10, 150, 130, 40), Qt::AlignCenter, QStringLiteral("Mensagem"));
    return pixmap;
}

}   // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(background());

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignCenter);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: navy; background: white; }"));
    // Replaces the memo's built-in menu with the customContextMenuRequested signal, which opens
    // PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    // A button that takes no focus leaves the keyboard with the memo, whose event filter handles
    // the Enter keys.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QPushButton { color: navy; font-weight: bold; }"));
    SpeedButton1->setAutoDefault(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    // Belonging to the dialog as well as to the menu lets the action's shortcuts work while the
    // menu is closed.
    addAction(Fechar1);

    ui::connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    ui::connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    Memo1->installEventFilter(this);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

QString TF_Erro::messageOf(const std::exception& E)
{
    if (const auto* e = dynamic_cast<const data::Error*>(&E))
        return e->message();
    return QString::fromUtf8(E.what());
}

QString TF_Erro::technicalText(const std::exception& E)
{
    const auto* database = dynamic_cast<const data::DatabaseError*>(&E);
    if (!database)
        return messageOf(E);
    // A message already in the user's words keeps the engine's own text
    // beside it.
    QStringList lines{database->message()};
    if (!database->detail().isEmpty())
        lines << database->detail();
    // The category line is added for every database error; with no detail, native code or context
    // the result is two lines, the message and its category.
    QString kind = QStringLiteral("Categoria: ") + data::categoryName(database->category());
    if (!database->nativeCode().isEmpty())
        kind += QStringLiteral("; código nativo: ") + database->nativeCode();
    lines << kind;
    if (!database->context().isEmpty())
        lines << QStringLiteral("Contexto: ") + database->context();
    return lines.join(QStringLiteral("\r\n"));
}

void TF_Erro::Translate(const std::exception& E)
{
    const QString message = messageOf(E);
    if (message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        // Returns before sMensagemTecnica is set, so that field still holds the text of the last
        // error that went to the dialog.
        ProcessaInconsistencias();
        return;
    }
    sMensagemTecnica = technicalText(E);
    QString shown;
    try {
        data::Query q;
        q.setSql(errors::sql::errorMessage());
        // Bound as a parameter, the message may hold quotes without breaking the statement.
        q.paramByName(QStringLiteral("1")).setAsString(message);
        q.open();
        shown = q.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception&) {
        // The database could not say it better: show the technical text.
        shown = message;
    }
    Memo1->setPlainText(shown);
    Memo1->setFocus();
    // exec returns only once the dialog is closed, so the memo and the technical text have to be
    // in place before it.
    exec();
}

void TF_Erro::ProcessaInconsistencias()
{
    runBlock(errors::sql::recordInconsistencies());
    const auto clear = [] { runBlock(errors::sql::clearInconsistencies()); };
    // Declared outside the try and captured by reference, so that both the failing and the normal
    // path can release a screen that was created before the error.
    errors::InconsistencyScreen* screen = nullptr;
    try {
        // Errors of the screen itself (reading its headings, printing) are
        // reported by this handler while it lists.
        ui::Application::instance().reportNested([&screen] {
            screen = errors::createInconsistencyScreen();
            // With no factory registered nothing is listed, yet the recorded inconsistencies are
            // still cleared below.
            if (!screen)
                return;
            screen->reopenList();
            if (screen->hasRows())
                screen->showModal();
        });
    } catch (...) {
        if (screen)
            screen->release();
        clear();
        // Passes the original exception on, after the screen was released and the records cleared.
        throw;
    }
    if (screen)
        screen->release();
    clear();
}

bool TF_Erro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            // Reports the key as handled, so the memo does not receive it too.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

// Each of the five entries gets its own CR LF on top of the memo's last one. A memo of "A" and "B"
// gives the heading, A, B, two blank lines, then the technical heading and text; an empty memo
// also leaves two blank lines between the headings.
QString TF_Erro::textoParaCopiar() const
{
    // The memo's text as a list of lines: each line, its last one included,
    // ends with CR LF (nothing at all for an empty memo).
    QString memo = Memo1->toPlainText();
    if (!memo.isEmpty())
        memo = memo.split(QLatin1Char('\n')).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QStringList lines = {QStringLiteral("****** Mensagem Exibida ******"), memo, QString(),
                               QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    ui::clipboard().setText(textoParaCopiar());
}
