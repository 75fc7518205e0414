// A clerk's road through the stock entry screen on the keyboard alone, keys
// typed ahead as clerks type them: the screen opens in the filter's product
// box, "&Localiza" puts the list under the arrows, an entry is keyed with
// its product found by F3 and a word, and the next similar one is keyed by
// repeating the last. The keys that are not data are counted per entry.

#include "StockEntryPlant.h"

#include "lookup/C_PesquisaGlobal5.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using test::Entry;
using test::StockEntryPlant;

namespace {

// The keyboard's buffer between a clerk and the screens: keys are queued at
// once and delivered one by one, in order, to the control holding the focus
// in the window that has the keyboard when each key's turn comes: the top
// modal dialog, or else the screen. A window not active yet is activated
// first (as the window system does when it opens), and the key waits for
// it. A key that opens a modal dialog leaves the rest of the buffer to that
// dialog's loop, as typed-ahead keys are.
class KeyBuffer : public QObject {
public:
    // A key: a named one ("Enter", "F3", "Ctrl+S"...), a character of typed
    // text, or a mark that notes where the focus is (nothing is sent), with
    // the text of the box there when withText.
    struct Key {
        QKeyCombination combination;
        char character = 0;
        bool mark = false;
        bool withText = false;
    };

    explicit KeyBuffer(QWidget& screen) : screen_(screen) {}

    void add(const QList<Key>& keys)
    {
        keys_ += keys;
        soon(0);
    }

    bool empty() const { return next_ >= keys_.size(); }
    qsizetype delivered() const { return next_; }
    // Where the focus was at each mark: the focused control's objectName.
    QStringList marks;

private:
    // Each key's turn is a timer of its own: a timer whose handler is still
    // running (a key that opened a modal dialog) does not fire again.
    void soon(int ms)
    {
        QTimer::singleShot(ms, this, [this] { deliverNext(); });
    }

    void deliverNext()
    {
        if (empty())
            return;
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            window = &screen_;
        if (!window->isActiveWindow()) {
            window->activateWindow();
            soon(1);
            return;
        }
        const Key key = keys_[next_++];
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        soon(0);
        if (key.mark) {
            QWidget* focused = QApplication::focusWidget();
            QString mark = focused ? focused->objectName() : QString();
            if (auto* box = qobject_cast<QLineEdit*>(focused); box && key.withText)
                mark += '=' + box->text();
            marks << mark;
        } else if (key.character)
            QTest::keyClick(target, key.character);
        else
            QTest::keyClick(target, key.combination.key(), key.combination.keyboardModifiers());
    }

    QWidget& screen_;
    QList<Key> keys_;
    qsizetype next_ = 0;
};

// A road as the clerk reads it: named keys, "?" (a mark), "?=" (a mark with
// the focused box's text), and any other word is data typed letter by
// letter. nonData counts the named keys.
QList<KeyBuffer::Key> road(const QStringList& words, int& nonData)
{
    static const QHash<QString, QKeyCombination> named{
        {"Enter", QKeyCombination(Qt::Key_Return)},
        {"Down", QKeyCombination(Qt::Key_Down)},
        {"Tab", QKeyCombination(Qt::Key_Tab)},
        {"Shift+Tab", QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)},
        {"Esc", QKeyCombination(Qt::Key_Escape)},
        {"Backspace", QKeyCombination(Qt::Key_Backspace)},
        {"Alt+Enter", QKeyCombination(Qt::AltModifier, Qt::Key_Return)},
        {"F3", QKeyCombination(Qt::Key_F3)},
        {"Ins", QKeyCombination(Qt::Key_Insert)},
        {"Alt+L", QKeyCombination(Qt::AltModifier, Qt::Key_L)},
        {"Ctrl+S", QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
        {"Ctrl+R", QKeyCombination(Qt::ControlModifier, Qt::Key_R)},
    };
    QList<KeyBuffer::Key> keys;
    nonData = 0;
    for (const QString& word : words) {
        if (word == "?" || word == "?=") {
            keys << KeyBuffer::Key{{}, 0, true, word == "?="};
        } else if (named.contains(word)) {
            keys << KeyBuffer::Key{named.value(word)};
            ++nonData;
        } else {
            for (QChar c : word)
                keys << KeyBuffer::Key{{}, char(c.toLatin1())};
        }
    }
    return keys;
}

}   // namespace

class TestLancamentoTeclado : public QObject {
    Q_OBJECT

    std::unique_ptr<StockEntryPlant> plant;

private Q_SLOTS:
    void init() { plant = std::make_unique<StockEntryPlant>(); }
    void cleanup() { plant.reset(); }

    void oneEntryAndTheNextOnTheKeyboard()
    {
        plant->entry({.seq = 101, .date = "04/03/2024"});   // above the sequence's next keys
        TF_LancamentoEstoque& s = plant->openScreen();
        QCOMPARE(QApplication::focusWidget(), s.edtCodProduto);

        // The list of the last month, then the arrows move through it.
        int opening = 0;
        const QList<KeyBuffer::Key> listing = road({"Alt+L", "?"}, opening);

        // The first entry: the date as a day (of the server's month), the
        // product found by a word typed in its box and F3 (three rows: the
        // third is the one; the pick moves on), the warehouse and movement
        // type by code; Enter passes over the unit and unit value the product
        // gives; a document and remarks; saved.
        int first = 0;
        const QList<KeyBuffer::Key> firstEntry =
            road({"Ins",   "?", "5",     "Enter", "pica",  "F3", "?",     "Down",  "Down",  "Enter",    "?",      "1",
                  "Enter", "1", "Enter", "7",     "Enter", "2",  "Enter", "DOC-1", "Enter", "primeira", "Ctrl+S", "?"},
                 first);

        // The next, like it: repeated, then only what differs.
        int next = 0;
        const QList<KeyBuffer::Key> nextEntry =
            road({"Ins", "Ctrl+R", "?", "9", "Enter", "3", "Enter", "DOC-2", "Enter", "segunda", "Ctrl+S", "?"}, next);

        // A road that goes wrong leaves a dialog open, whose loop holds the
        // test's own: after a minute every dialog still open is closed.
        bool stuck = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
            stuck = true;
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(QDialog::Rejected);
        });
        watchdog.start(60000);
        KeyBuffer keyboard(s);
        keyboard.add(listing + firstEntry + nextEntry);
        QTRY_VERIFY_WITH_TIMEOUT(stuck || (keyboard.empty() && !QApplication::activeModalWidget()), 65000);
        const QString seen = plant->messages->texts().join('\n') + '\n' + plant->errors.join('\n');
        QVERIFY2(!stuck, qPrintable("the road stuck at key " + QString::number(keyboard.delivered()) + ": " + seen));
        QVERIFY2(plant->errors.isEmpty(), qPrintable(seen));
        QVERIFY2(plant->messages->shown.isEmpty(), qPrintable(seen));

        // Where the focus was: the list after "&Localiza"; the date box in
        // the new entry; the lookup's grid on the rows of the word; the
        // warehouse box after the pick; the list after each save; the weight
        // box after the repetition.
        QCOMPARE(keyboard.marks, (QStringList{"DBTVLancamento", "cxDBDateEdit1", "DBGrid1", "dbCodAlmoxarifado",
                                              "DBTVLancamento", "DBEdit6", "DBTVLancamento"}));

        // Both entries are in the ledger as keyed, the second repeating the first.
        QCOMPARE(plant
                     ->ledger("data_saldo, codigo_material, codigo_almoxarifado, codigo_tipo_movimentacao, "
                              "codigo_unidade_digitada, valor_unitario, quantidade, quantidade2, "
                              "round(valor_total, 2), documento, historico")
                     .mid(0, 2)   // the keys the sequence gave, before the listed entry's 101
                     .replaceInStrings(QRegularExpression("^\\d+\\|"), QString()),
                 (QStringList{"05/03/2024|1101|1|1|KG|69,9|7|2|489,3|DOC-1|primeira",
                              "05/03/2024|1101|1|1|KG|69,9|9|3|629,1|DOC-2|segunda"}));

        // The keys beyond the data: 18 for the first entry before the lookup
        // took the arrows and the word from the box, a pick moved on and
        // Enter passed over the defaults; the next similar entry cost as much.
        qInfo("keys beyond the data: %d to list, %d for the first entry, %d for the next", opening, first, next);
        QCOMPARE(opening, 1);
        QCOMPARE(first, 12);
        QCOMPARE(next, 6);
    }

    // Enter passes over what the product's defaults filled, and only that:
    // Tab and Shift+Tab still reach those boxes, a box once visited is no
    // longer passed over, and a changed entry starts with none passed over.
    // A word found once is taken without the lookup showing; a word found
    // nowhere stays in the box when the lookup is left; a code is no word.
    void enterPassesOverDefaultsAndTheLookupTakesTheWord()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        int unused = 0;
        const QList<KeyBuffer::Key> keys = road(
            {// A code typed before F3 is no word: the lookup opens unsearched.
             "Ins", "5", "Enter", "2003", "F3", "?=", "Esc", "Backspace", "Backspace", "Backspace", "Backspace",
             // A word nothing matches: the lookup shows with it; Esc leaves it in the box.
             "zzz", "F3", "?=", "Esc", "?=", "Backspace", "Backspace", "Backspace",
             // One match: taken at once, the focus on to the warehouse.
             "alca", "F3", "?", "1", "Enter", "1", "Enter", "?",
             // The unit is passed over, but Shift+Tab reaches it; once visited Enter stops there.
             "7", "Enter", "?", "Shift+Tab", "?", "Tab", "Shift+Tab", "Shift+Tab", "Enter", "?", "Enter", "?",
             // The unit value is passed over; saved.
             "2", "Enter", "?", "DOC", "Ctrl+S", "?",
             // The same entry changed: nothing is passed over.
             "Alt+Enter", "?", "Enter", "?", "Enter", "?", "Esc", "?"},
            unused);
        KeyBuffer keyboard(s);
        keyboard.add(keys);
        QTRY_VERIFY_WITH_TIMEOUT(keyboard.empty() && !QApplication::activeModalWidget(), 60000);
        const QString seen = plant->messages->texts().join('\n') + '\n' + plant->errors.join('\n');
        QVERIFY2(plant->errors.isEmpty(), qPrintable(seen));
        QVERIFY2(plant->messages->shown.isEmpty(), qPrintable(seen));
        QCOMPARE(keyboard.marks,
                 (QStringList{"Word_Search=", "Word_Search=zzz", "dbCodProduto=zzz", "dbCodAlmoxarifado", "DBEdit6",
                              "DBEdit3", "dbCodUnidade", "dbCodUnidade", "DBEdit3", "DBEdit7", "DBTVLancamento",
                              "DBEdit6", "DBEdit3", "DBEdit4", "DBTVLancamento"}));
        QCOMPARE(plant->ledger("codigo_material, codigo_unidade_digitada, quantidade, quantidade2, documento")
                     .replaceInStrings(QRegularExpression("^\\d+\\|"), QString()),
                 (QStringList{"1102|KG|7|2|DOC"}));
    }
};

QTEST_MAIN(TestLancamentoTeclado)
#include "tst_lancamento_teclado.moc"
