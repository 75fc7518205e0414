#pragma once
// Fixtures for the data-aware controls: a small SQLite table of items read
// into a Query with cached updates and local (comment-only) update statements,
// so the controls can edit, post and delete without writing SQL; a recorder
// of the errors that reach ui::guard; the pack's localizer for a test; and a
// window helper for focus tests.

#include "data/DataSource.h"
#include "data/Query.h"
#include "data/UpdateSql.h"
#include "support/SqliteFixture.h"
#include "ui/Application.h"
#include "ui/PackLocalizer.h"

#include <QTest>
#include <QWidget>
#include <memory>

namespace data {

// How QCOMPARE prints a value: its type and text.
inline char* toString(const Value& value)
{
    return QTest::toString(value.typeName() + QLatin1Char(' ') + (value.isNull() ? QString() : value.toText()));
}

}   // namespace data

namespace test {

class ItemData {
public:
    // ID, NOME (text of 20), PESO (number), DATA (date), OBS (text of 500).
    // Rows: 1 Picanha 1234,5 05/03/2024; 2 Alcatra Null Null; 3 Maminha 7 06/03/2024.
    ItemData()
    {
        fx.exec(
            "create table ITEM (ID INTEGER primary key, NOME VARCHAR(20), PESO NUMBER, DATA DATE, OBS VARCHAR(500))");
        fx.exec("insert into ITEM values (1, 'Picanha', 1234.5, 45356, 'primeira')");
        fx.exec("insert into ITEM values (2, 'Alcatra', null, null, null)");
        fx.exec("insert into ITEM values (3, 'Maminha', 7, 45357, null)");
        upd.setSql(data::UpdateKind::Insert, {"/* local */"});
        upd.setSql(data::UpdateKind::Modify, {"/* local */"});
        upd.setSql(data::UpdateKind::Delete, {"/* local */"});
        query = std::make_unique<data::Query>(fx.session);
        query->setSql(QStringLiteral("select ID, NOME, PESO, DATA, OBS from ITEM order by ID"));
        query->setCachedUpdates(true);
        query->setUpdateObject(&upd);
        query->open();
        source.setDataSet(query.get());
    }

    data::Query& q() { return *query; }
    data::Field& field(const char* name) { return query->fieldByName(QString::fromLatin1(name)); }

    SqliteFixture fx;
    data::UpdateSql upd;
    std::unique_ptr<data::Query> query;
    data::DataSource source;
};

// Records what ui::guard hands to the application's exception handler.
class ErrorLog {
public:
    ErrorLog()
    {
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { messages << QString::fromUtf8(e.what()); });
    }
    ~ErrorLog() { ui::Application::instance().setExceptionHandler(nullptr); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    QStringList messages;
};

// Makes a localizer the module's while it lives.
class MainLocalizer {
public:
    explicit MainLocalizer(ui::PackLocalizer* localizer) { ui::PackLocalizer::setMain(localizer); }
    ~MainLocalizer() { ui::PackLocalizer::setMain(nullptr); }
    MainLocalizer(const MainLocalizer&) = delete;
    MainLocalizer& operator=(const MainLocalizer&) = delete;
};

// Shows a window and makes it the active one, as focus tests need.
inline bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}   // namespace test
