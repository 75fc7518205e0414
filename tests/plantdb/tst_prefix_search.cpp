// The lookups' default search, Upper(column) LIKE 'TEXT%', on the plant's
// products: the same rows as a reading of the whole table, whatever the
// pattern holds, and an index range on the description instead of that
// reading. On SQLite the engine writes the pattern's range out beside the
// LIKE (data/oracle/Translator.h; its statements and the pattern's range are
// tested in tests/data/tst_like_range.cpp); on PostgreSQL the server derives it.

#include "PlantFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;

namespace {

// The product lookup's statement as the dialog wraps it, with the condition
// line the default search writes.
const QString kProductLookup = u"SELECT /*PRG #8258*/ DESCRICAO \"Produto\",\n       CODIGO_PRODUTO \"Código\"\n"
                               u"  FROM ORVEK_VEN.PRODUTO\n ORDER BY DESCRICAO"_s;

QStringList search(const QString& condition)
{
    return {u"SELECT * FROM ("_s,      kProductLookup, u")"_s,
            u"/* Clausula WHERE */"_s, condition,      u"/* Clausula ORDER BY */"_s};
}

// As the dialog writes it, and a spelling no range is added to (the pattern
// is an expression), for reference.
const QString kDefaultSearch = u"WHERE Upper(\"Produto\") LIKE :PESQUISA "_s;
const QString kUnrangedSearch = u"WHERE Upper(\"Produto\") LIKE :PESQUISA || '' "_s;

const char32_t kLastCodePoint = U'\U0010FFFF';

struct Hostile {
    const char* code;
    QString description;
};

QList<Hostile> hostileProducts()
{
    return {
        {"H1", u"O'BRIEN PICANHA"_s},
        {"H2", u"C:\\TEMP\\ARQUIVO"_s},
        {"H3", u"100% MAMINHA"_s},
        {"H4", u"CORTE_ESPECIAL"_s},
        {"H5", u"AÇÃO BOVINA"_s},
        {"H6", u"😀 EMOJI"_s},
        {"H7", QString::fromUcs4(&kLastCodePoint, 1) + u" ÚLTIMO"_s},
        {"H8", u"ZZZ FIM"_s},
        {"H9", u"zzz minúsculo"_s},
    };
}

QStringList codes(data::Query& q)
{
    QStringList list;
    for (q.first(); !q.eof(); q.next())
        list << q.fieldByName(u"Código"_s).asString();
    list.sort();
    return list;
}

}   // namespace

class TestPrefixSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPlant> plant;

private Q_SLOTS:
    void initTestCase()
    {
        plant = std::make_unique<DemoPlant>();
        int n = 0;
        for (const Hostile& h : hostileProducts()) {
            plant->exec({u"INSERT INTO ORVEK_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "_s,
                         u"CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA) SELECT :S, :C, :D, CODIGO_MATERIAL, "_s,
                         u"CODIGO_UNIDADE_MEDIDA FROM ORVEK_VEN.PRODUTO WHERE CODIGO_PRODUTO = '2001'"_s},
                        {{u"S"_s, data::Value(990000.0 + ++n)},
                         {u"C"_s, data::Value(QString::fromLatin1(h.code))},
                         {u"D"_s, data::Value(h.description)}});
        }
    }

    void cleanupTestCase() { plant.reset(); }

    void findsWhatTheWholeTableFinds_data()
    {
        QTest::addColumn<data::Value>("pattern");
        QTest::addColumn<QStringList>("hostile");   // the products above it finds

        const QString last = QString::fromUcs4(&kLastCodePoint, 1);
        QTest::newRow("quote") << data::Value(u"O'BRIEN%"_s) << QStringList{u"H1"_s};
        QTest::newRow("backslash") << data::Value(u"C:\\TEMP%"_s) << QStringList{u"H2"_s};
        QTest::newRow("percent typed") << data::Value(u"100%"_s) << QStringList{u"H3"_s};
        QTest::newRow("underscore typed") << data::Value(u"CORTE_ESP%"_s) << QStringList{u"H4"_s};
        QTest::newRow("accents") << data::Value(u"AÇÃO%"_s) << QStringList{u"H5"_s};
        QTest::newRow("outside the basic plane") << data::Value(u"😀%"_s) << QStringList{u"H6"_s};
        QTest::newRow("the last code point") << data::Value(last + u"%"_s) << QStringList{u"H7"_s};
        QTest::newRow("upper case") << data::Value(u"ZZZ%"_s) << QStringList{u"H8"_s, u"H9"_s};
        QTest::newRow("lower case finds nothing") << data::Value(u"zzz%"_s) << QStringList{};
        QTest::newRow("whole text, no wildcard") << data::Value(u"ZZZ FIM"_s) << QStringList{u"H8"_s};
        QTest::newRow("no fixed start") << data::Value(u"%FIM"_s) << QStringList{u"H8"_s};
        QTest::newRow("only a wildcard") << data::Value(u"_ZZ%"_s) << QStringList{u"H8"_s, u"H9"_s};
        QTest::newRow("empty box: everything")
            << data::Value(u"%"_s)
            << QStringList{u"H1"_s, u"H2"_s, u"H3"_s, u"H4"_s, u"H5"_s, u"H6"_s, u"H7"_s, u"H8"_s, u"H9"_s};
        QTest::newRow("null") << data::Value() << QStringList{};
        QTest::newRow("10,000 characters") << data::Value(QString(10000, u'Z') + u"%"_s) << QStringList{};
        QTest::newRow("demo products") << data::Value(u"C%"_s) << QStringList{u"H2"_s, u"H4"_s};
    }

    void findsWhatTheWholeTableFinds()
    {
        QFETCH(data::Value, pattern);
        QFETCH(QStringList, hostile);
        const auto ranged = plant->open(search(kDefaultSearch), {{u"PESQUISA"_s, pattern}});
        const auto reference = plant->open(search(kUnrangedSearch), {{u"PESQUISA"_s, pattern}});
        const QStringList found = codes(*ranged);
        QCOMPARE(found, codes(*reference));
        QStringList foundHostile;
        for (const QString& c : found) {
            if (c.startsWith(u'H') && c.size() == 2)
                foundHostile << c;
        }
        QCOMPARE(foundHostile, hostile);
        if (QTest::currentDataTag() == QLatin1String("demo products"))
            QVERIFY2(found.size() > hostile.size(), "the demo plant has products starting with C");
    }

    void searchIsAnIndexRange()
    {
        const QString text = plant->planOf(search(kDefaultSearch), {{u"PESQUISA"_s, data::Value(u"PICANHA%"_s)}});
        QVERIFY2(text.contains(u"IX_PRODUTO_DESCRICAO_MAIUSCULAS"_s, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(u"Seq Scan"_s) && !text.contains(u"SCAN ORVEK_VEN__PRODUTO"_s), qPrintable(text));
    }

    void changedDescriptionsKeepTheIndex()
    {
        // Writes through the engine and through the plant's own connection
        // must both keep the index on the capitals as the search reads it.
        plant->exec({u"UPDATE ORVEK_VEN.PRODUTO SET DESCRICAO = 'zebu açougue' WHERE CODIGO_PRODUTO = 'H8'"_s});
        const auto q = plant->open(search(kDefaultSearch), {{u"PESQUISA"_s, data::Value(u"ZEBU A%"_s)}});
        QCOMPARE(codes(*q), QStringList{u"H8"_s});
        if (!onPostgres()) {
            const auto check = plant->open({u"PRAGMA integrity_check"_s});
            QCOMPARE(check->field(0).asString(), u"ok"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestPrefixSearch)
#include "tst_prefix_search.moc"
