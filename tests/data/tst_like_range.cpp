// The range the SQLite translation writes beside the lookups' default search,
// Upper(column) LIKE 'TEXT%', so that an index on the capitals serves it: the
// statements it rewrites and those it leaves alone, and the range of a
// pattern. That the range finds what the whole table finds, on the plant's
// products, is tested in tests/plantdb/tst_prefix_search.cpp.

#include "data/oracle/Translator.h"
#include "data/sqlite/OracleFunctions.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// No code point follows this one, so a ceiling cannot be made by raising it. It takes two UTF-16
// units, hence char32_t.
const char32_t kLastCodePoint = U'\U0010FFFF';

}   // namespace

class TestLikeRange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The statement's range, as the engine writes it on SQLite.
    void translationBoundsTheSearch_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("variant");   // a text without the range for patterns with no fixed start

        // The pattern is known only when the parameter is bound, so a second text without the
        // range is expected too. ?1 appears three times, and one bound value serves the LIKE and
        // both bounds.
        QTest::newRow("the lookup's search")
            << u"SELECT * FROM T WHERE Upper(\"Produto\") LIKE :P ORDER BY 1"_s
            << u"SELECT * FROM T WHERE (ORA_UPPER(\"Produto\") LIKE ?1 AND ORA_UPPER(\"Produto\") >= "
               u"ORA_LIKE_FLOOR(?1) AND ORA_UPPER(\"Produto\") < ORA_LIKE_CEILING(?1)) ORDER BY 1 NULLS LAST"_s
            << true;
        // The literal's fixed start, X, can be seen while translating, so no second text is
        // needed. The range stays within the brackets and leaves the OR branch alone.
        QTest::newRow("between AND and OR, a literal")
            << u"SELECT 1 FROM T WHERE A = 1 AND UPPER(B) LIKE 'X%' OR C = 2"_s
            << u"SELECT 1 FROM T WHERE A = 1 AND (ORA_UPPER(B) LIKE 'X%' AND ORA_UPPER(B) >= ORA_LIKE_FLOOR('X%') "
               u"AND ORA_UPPER(B) < ORA_LIKE_CEILING('X%')) OR C = 2"_s
            << false;
        // With a leading % any text may match, so a range would narrow nothing.
        QTest::newRow("literal with no fixed start") << u"SELECT 1 FROM T WHERE UPPER(B) LIKE '%X'"_s
                                                     << u"SELECT 1 FROM T WHERE ORA_UPPER(B) LIKE '%X'"_s << false;
        // The left side of LIKE is the whole concatenation. A range on UPPER(B) alone would lose
        // rows whose start comes from A.
        QTest::newRow("part of a longer operand")
            << u"SELECT 1 FROM T WHERE A || UPPER(B) LIKE :P"_s
            << u"SELECT 1 FROM T WHERE IFNULL(A,'') || IFNULL(ORA_UPPER(B),'') LIKE ?1"_s << false;
        // The pattern is computed, neither a lone parameter nor a lone literal, so it gets no
        // range.
        QTest::newRow("pattern is an expression")
            << u"SELECT 1 FROM T WHERE UPPER(B) LIKE :P || '%'"_s
            << u"SELECT 1 FROM T WHERE ORA_UPPER(B) LIKE IFNULL(?1,'') || '%'"_s << false;
        // With an escape, % may be plain text. In 'A!%B%' the fixed start is A%B, but cutting at
        // the first % would give A!, whose range leaves out the very rows that match.
        QTest::newRow("own escape character") << u"SELECT 1 FROM T WHERE UPPER(B) LIKE :P ESCAPE '!'"_s
                                              << u"SELECT 1 FROM T WHERE ORA_UPPER(B) LIKE ?1 ESCAPE '!'"_s << false;
        // NOT LIKE wants the rows outside the range, which the added bounds would discard.
        QTest::newRow("NOT LIKE") << u"SELECT 1 FROM T WHERE UPPER(B) NOT LIKE :P"_s
                                  << u"SELECT 1 FROM T WHERE ORA_UPPER(B) NOT LIKE ?1"_s << false;
        QTest::newRow("other functions") << u"SELECT 1 FROM T WHERE LOWER(B) LIKE :P"_s
                                         << u"SELECT 1 FROM T WHERE ORA_LOWER(B) LIKE ?1"_s << false;
    }

    void translationBoundsTheSearch()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, expected);
        QFETCH(bool, variant);
        const data::oracle::Translator translator({});
        const data::oracle::Translation t = translator.translate(oracle);
        QCOMPARE(t.statements.at(0).sql, expected);
        QCOMPARE(!t.statements.at(0).sqlWithoutRanges.isEmpty(), variant);
        // Parameters are numbered from 1, as in ?1.
        QCOMPARE(t.statements.at(0).rangedParameters, variant ? QList<int>{1} : QList<int>{});
        if (variant)
            QVERIFY(!t.statements.at(0).sqlWithoutRanges.contains(u"ORA_LIKE_"_s));
    }

    void rangeOfAPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("ceiling");   // "<none>": above every text

        const char32_t beforeSurrogates = U'\uD7FF';
        // The floor is the text before the first wildcard, and the ceiling is the floor with its
        // last character raised by one. Whatever starts with ABC is at least ABC and below ABD.
        QTest::newRow("plain") << u"ABC%"_s << u"ABC"_s << u"ABD"_s;
        QTest::newRow("underscore ends the start") << u"AB_C"_s << u"AB"_s << u"AC"_s;
        QTest::newRow("no wildcard") << u"ABC"_s << u"ABC"_s << u"ABD"_s;
        QTest::newRow("no start") << u"%ABC"_s << QString() << u"<none>"_s;
        // U+D800 to U+DFFF are surrogates, not characters, so the one after U+D7FF is U+E000.
        QTest::newRow("past the surrogates") << QString::fromUcs4(&beforeSurrogates, 1) + u"%"_s
                                             << QString::fromUcs4(&beforeSurrogates, 1) << QString(QChar(0xE000));
        // The last character cannot be raised, so it is dropped and the A before it becomes B.
        QTest::newRow("last code point carries") << u"A"_s + QString::fromUcs4(&kLastCodePoint, 1) + u"%"_s
                                                 << u"A"_s + QString::fromUcs4(&kLastCodePoint, 1) << u"B"_s;
        // Once it is dropped nothing remains to raise, so there is no ceiling.
        QTest::newRow("only the last code point")
            << QString::fromUcs4(&kLastCodePoint, 1) << QString::fromUcs4(&kLastCodePoint, 1) << u"<none>"_s;
        // Raised as one code point, U+1F600 to U+1F601, although it is stored as two units.
        QTest::newRow("outside the basic plane") << u"😀"_s << u"😀"_s << u"😁"_s;
    }

    void rangeOfAPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, floor);
        QFETCH(QString, ceiling);
        const QString prefix = data::sqlite::likePrefix(pattern);
        QCOMPARE(prefix, floor);
        const std::optional<QString> above = data::sqlite::likeCeiling(prefix);
        // An empty optional means no upper bound; the marker lets it share the text column.
        QCOMPARE(above.value_or(u"<none>"_s), ceiling);
    }
};

QTEST_GUILESS_MAIN(TestLikeRange)
#include "tst_like_range.moc"
