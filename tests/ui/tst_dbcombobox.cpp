// The bound drop-down list: what it shows for the current record, a pick
// written at once and told (changed), and the picks it must not make.

#include "ItemData.h"
#include "data/Errors.h"
#include "ui/DBComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using ui::DBComboBox;

namespace {

struct Form {
    explicit Form(data::DataSource& source)
    {
        auto* layout = new QVBoxLayout(&window);
        box = new DBComboBox("cbNome", &window);
        box->setItems({"Picanha", "Maminha", "Cupim"});
        box->setDataSource(&source);
        box->setFieldName("NOME");
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
    }
    QWidget window;
    DBComboBox* box;
    QLineEdit* other;
};

}   // namespace

class TestDBComboBox : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;
    std::unique_ptr<test::ErrorLog> errors;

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

    // The item equal to the value, exactly; none for other values and Null;
    // the list follows the cursor and code without telling anyone.
    void showsTheValueOfTheCurrentRecord()
    {
        Form form(items->source);
        QSignalSpy changed(form.box, &DBComboBox::changed);
        QCOMPARE(form.box->currentText(), QString("Picanha"));
        items->q().next();   // Alcatra: no item
        QCOMPARE(form.box->currentIndex(), -1);
        items->q().next();
        QCOMPARE(form.box->currentText(), QString("Maminha"));
        items->q().edit();
        items->field("NOME").setAsString("cupim");   // another case is another text
        QCOMPARE(form.box->currentIndex(), -1);
        items->field("NOME").setAsString("Cupim");
        QCOMPARE(form.box->currentText(), QString("Cupim"));
        items->q().cancel();
        QCOMPARE(form.box->currentText(), QString("Maminha"));
        items->q().close();
        QCOMPARE(form.box->currentIndex(), -1);
        QCOMPARE(changed.count(), 0);
    }

    void sortedKeepsItsItemsInOrder()
    {
        DBComboBox box("cb");
        box.setItems({"MENOR", "ENTRE", "igual", "DENTRO"});
        QCOMPARE(box.items(), QStringList({"MENOR", "ENTRE", "igual", "DENTRO"}));
        box.setSorted(true);
        QCOMPARE(box.items(), QStringList({"DENTRO", "ENTRE", "igual", "MENOR"}));
        box.setItems({"NULO", "CONTENDO"});
        QCOMPARE(box.items(), QStringList({"CONTENDO", "NULO"}));
    }

    // Picking by keyboard writes the field at once, once per change.
    void aPickIsWrittenAndTold()
    {
        Form form(items->source);
        QSignalSpy changed(form.box, &DBComboBox::changed);
        QString valueWhenTold;
        connect(form.box, &DBComboBox::changed, this, [&] { valueWhenTold = items->field("NOME").asString(); });
        QVERIFY(test::showActive(form.window));
        form.box->setFocus();
        QTest::keyClick(form.box, Qt::Key_Down);
        QCOMPARE(items->q().state(), data::DataSetState::Edit);
        QCOMPARE(items->field("NOME").asString(), QString("Maminha"));
        QCOMPARE(valueWhenTold, QString("Maminha"));
        QTest::keyClick(form.box, Qt::Key_Down);
        QCOMPARE(items->field("NOME").asString(), QString("Cupim"));
        QCOMPARE(changed.count(), 2);
        Q_EMIT form.box->activated(2);   // the item already shown
        QCOMPARE(changed.count(), 2);
        items->q().post();
        QCOMPARE(items->q().updateStatus(), data::UpdateStatus::Modified);
        QVERIFY(errors->messages.isEmpty());
    }

    // On an empty dataset a pick inserts the first row, whose insert
    // handler may write the same field: the pick is written last.
    void aPickOnAnEmptyDataSetInserts()
    {
        items->q().afterInsert = [](data::Query& q) { q.fieldByName("NOME").setAsString("Picanha"); };
        items->fx.exec("delete from ITEM");
        items->q().close();
        items->q().open();
        Form form(items->source);
        QCOMPARE(form.box->currentIndex(), -1);
        QSignalSpy changed(form.box, &DBComboBox::changed);
        form.box->setCurrentIndex(2);
        Q_EMIT form.box->activated(2);
        QCOMPARE(items->q().state(), data::DataSetState::Insert);
        QCOMPARE(items->field("NOME").asString(), QString("Cupim"));
        QCOMPARE(form.box->currentText(), QString("Cupim"));
        QCOMPARE(changed.count(), 1);
    }

    // A pick the dataset refuses, or on a field that cannot be written,
    // goes back to the field's value and tells nobody.
    void aPickThatCannotBeWrittenIsUndone_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("reported");
        QTest::newRow("edit refused") << "refused" << 1;
        QTest::newRow("read-only field") << "field" << 0;
        QTest::newRow("no cached updates") << "dataset" << 0;
    }

    void aPickThatCannotBeWrittenIsUndone()
    {
        QFETCH(QString, reason);
        QFETCH(int, reported);
        if (reason == "refused")
            items->q().beforeEdit = [](data::Query&) { throw data::Error("Registro bloqueado."); };
        if (reason == "field")
            items->field("NOME").setReadOnly(true);
        if (reason == "dataset")
            items->q().setCachedUpdates(false);
        Form form(items->source);
        QSignalSpy changed(form.box, &DBComboBox::changed);
        form.box->setCurrentIndex(1);
        Q_EMIT form.box->activated(1);
        QCOMPARE(form.box->currentText(), QString("Picanha"));
        QCOMPARE(items->field("NOME").asString(), QString("Picanha"));
        QCOMPARE(items->q().state(), data::DataSetState::Browse);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(errors->messages.size(), reported);
    }
};

QTEST_MAIN(TestDBComboBox)
#include "tst_dbcombobox.moc"
