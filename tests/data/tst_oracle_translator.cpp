// The Oracle-dialect translator: the text it produces for awkward statements,
// and the translated statements running on a real SQLite database with the
// Oracle functions registered.

#include "data/Errors.h"
#include "data/oracle/SqlTokenizer.h"
#include "data/oracle/Translator.h"
#include "data/sqlite/OracleFunctions.h"

#include <QDateTime>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using namespace data;
using namespace data::oracle;
using namespace Qt::StringLiterals;

namespace {

// Dialect shared by the tests: SQLite as target, then the schema names and the schema-qualified
// packages. Some entries are deliberately in small or mixed letters, while the expected texts have
// ORVEK_FIS__ in capitals, so the lists must match names whatever their case.
Dialect plantDialect()
{
    return Dialect{Dialect::Target::SQLite,
                   {u"ORVEK"_s, u"ORVEK_MAT"_s, u"ORVEK_VEN"_s, u"orvek_fis"_s, u"ORVEK_GER"_s, u"ORVEK_RH"_s},
                   {u"ORVEK.PKG_ORVEK"_s, u"ORVEK.PKG_ERRO"_s, u"Orvek_Fis.Pkg_Inconsistencia_Contabil"_s}};
}

// Spells a token kind the way the expected lists of tokenizes_data do, as in "Identifier a". A
// kind added to the enumeration needs a case here, or its tokens show up with an empty kind name.
QString kindName(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Identifier:
        return u"Identifier"_s;
    case TokenKind::QuotedIdentifier:
        return u"QuotedIdentifier"_s;
    case TokenKind::String:
        return u"String"_s;
    case TokenKind::Number:
        return u"Number"_s;
    case TokenKind::Parameter:
        return u"Parameter"_s;
    case TokenKind::Operator:
        return u"Operator"_s;
    case TokenKind::Punctuation:
        return u"Punctuation"_s;
    case TokenKind::WhiteSpace:
        return u"WhiteSpace"_s;
    case TokenKind::Comment:
        return u"Comment"_s;
    case TokenKind::Other:
        return u"Other"_s;
    }
    // Reached only for a value outside the cases above; the switch has no default, so a compiler
    // can warn about an enumerator left out.
    return {};
}

// Parameters of each statement: "A,B|B" for [A, B] then [B].
QString parameterList(const Translation& t)
{
    // A statement without parameters still adds an empty entry, so the bars keep the position of
    // each statement: three statements of which only the last uses :e give "||E".
    QStringList perStatement;
    for (const TranslatedStatement& s : t.statements)
        perStatement.append(s.parameterNames.join(u','));
    return perStatement.join(u'|');
}

// Day count from 30 December 1899, the scale on which the tests expect dates from SQLite: 5 March
// 2024 is 45356. It is a double because sameValue also compares types and dates come back as
// floating point.
double dayNumber(int year, int month, int day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// A raw SQLite connection as the driver will hold it.
class Database {
public:
    // Each object opens an in-memory database of its own, so nothing written by one test is seen
    // by another. A constructor has no result to return, hence the abort on failure.
    Database()
    {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
            qFatal("cannot open SQLite");
        // SQLite registers functions per connection, so this must come before any translated
        // statement is prepared. The user name is given in small letters; the USER test expects
        // OPERADOR.
        data::sqlite::registerOracleFunctions(db_, u"operador"_s);
    }
    // sqlite3_close refuses while statements are still open, which is why run() finalizes each
    // statement before it returns.
    ~Database() { sqlite3_close(db_); }

    // Rows read before a failing step stay in the list, so a caller must look at error first.
    struct Result {
        QString error;   // empty when the statement ran
        QList<QVariantList> rows;
    };

    // Prepares, binds by position, collects all rows and finalizes. Only the first statement of
    // the text is compiled, since no tail pointer is asked for. Parameters beyond the given values
    // stay unbound, which SQLite reads as NULL.
    Result run(const QString& sql, const QVariantList& values = {}) const
    {
        Result result;
        sqlite3_stmt* stmt = nullptr;
        // The length passed below counts bytes, not characters, so it must come from the UTF-8
        // array and not from the QString: 'ação' has four characters but six bytes.
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
            // After a failed prepare SQLite leaves stmt null, so there is nothing to finalize on
            // this way out.
            result.error = QString::fromUtf8(sqlite3_errmsg(db_));
            return result;
        }
        // SQLite numbers parameters from 1, the list from 0: values[0] goes to ?1.
        for (int i = 0; i < values.size(); ++i)
            bind(stmt, i + 1, values[i]);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row.append(column(stmt, c));
            result.rows.append(row);
        }
        // A loop that ends with anything but SQLITE_DONE has failed. The message is copied before
        // finalizing, because later calls on the connection may replace it.
        if (rc != SQLITE_DONE)
            result.error = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return result;
    }

    // A translated statement with its parameters taken by name.
    Result run(const TranslatedStatement& s, const QVariantMap& params = {}) const
    {
        QVariantList values;
        // The translator reports these names in capitals, so the keys of params must be in
        // capitals too: :cod is looked up as "COD". A name missing from the map yields an invalid
        // QVariant and is bound as NULL.
        for (const QString& name : s.parameterNames)
            values.append(params.value(name));
        return run(s.sql, values);
    }

    // For set-up statements whose failure makes the test meaningless: it ends the whole program
    // instead of failing one test. Rows are discarded.
    void exec(const QString& sql) const
    {
        const Result r = run(sql);
        if (!r.error.isEmpty())
            qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
    }

private:
    // Chooses the SQLite type from the type held by the QVariant. This matters because SQLite does
    // not treat the text '1' and the number 1 as equal unless an affinity or a cast converts one
    // of them.
    static void bind(sqlite3_stmt* stmt, int index, const QVariant& v)
    {
        switch (v.typeId()) {
        // An invalid QVariant stands for NULL, the same convention column() uses on the way back.
        case QMetaType::UnknownType:
            sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        // Whatever is not listed above travels as text, including a bool, which becomes "true" or
        // "false".
        default: {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes; the array is destroyed at the end of
            // this block, before the statement is stepped.
            sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }

    // Goes by the type of the value in the current row, not by the declared type of the column, so
    // a test can tell the integer 7 from the floating-point 7.0.
    static QVariant column(sqlite3_stmt* stmt, int c)
    {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            // The cast fixes the QVariant type to qlonglong, the type the expected rows are
            // written with.
            return qlonglong(sqlite3_column_int64(stmt, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, c);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
        // NULL ends up here, and so would a blob, which these tests do not use.
        default:
            return QVariant();
        }
    }

    // Owned by this object from the constructor to the destructor.
    sqlite3* db_ = nullptr;
};

// Stricter than QVariant's own comparison, which converts between number types and would accept 7
// for 7.0. Two invalid values, meaning NULL, are the same.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.typeId() == b.typeId() && a == b;
}

}   // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data first
// to fill the table for its namesake. The early tests compare only the translated text; those
// after init() and cleanup() in the list run it on db_. Both helpers surround every test and every
// data row, the text tests included.
class TestOracleTranslator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tokenizes_data();
    void tokenizes();
    void translatesStatements_data();
    void translatesStatements();
    void translatesBlocks_data();
    void translatesBlocks();
    void keepsCaseOfQuotedResultNames();
    void rejectsUntranslatable_data();
    void rejectsUntranslatable();
    void reportsTheStatementInErrors();
    void translatesForPostgresql_data();
    void translatesForPostgresql();
    void translatesFromSeveralThreads();
    void setRolePasswordTravelsBound();

    // Qt Test recognises init and cleanup by name; renaming either would turn it into an ordinary
    // test and leave db_ unmanaged.
    void init();
    void cleanup();
    void evaluatesOracleExpressions_data();
    void evaluatesOracleExpressions();
    void sysdateIsNowInWholeSeconds();
    void toDateRejectsBadText_data();
    void toDateRejectsBadText();
    void nextvalGivesConsecutiveValues();
    void nextvalOfMissingSequenceFails_data();
    void nextvalOfMissingSequenceFails();
    void runsQueryWithSchemasNullsAndConcatenation();
    void blockRunsAtomically_data();
    void blockRunsAtomically();

private:
    Translation translate(const QString& oracle) const { return translator_.translate(oracle); }

    // One translator serves all SQLite tests, so a translation must not depend on the ones before
    // it.
    Translator translator_{plantDialect()};
    // Replaced by init() before each data row and empty between rows.
    std::unique_ptr<Database> db_;
};

// ---- text --------------------------------------------------------------------

void TestOracleTranslator::tokenizes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("tokens");   // without white space

    // The longest operator wins: in x:=:y the first colon joins the equals sign and the second
    // starts the parameter :y. A colon followed by a blank is mere punctuation. Names may contain
    // $, # and _, and digits alone also make a parameter.
    QTest::newRow("double colon, assignment and parameters")
        << u"a::b x:=:y :1 :a$#_2 : z"_s
        << QStringList{u"Identifier a"_s,  u"Operator ::"_s,  u"Identifier b"_s, u"Identifier x"_s,
                       u"Operator :="_s,   u"Parameter :y"_s, u"Parameter :1"_s, u"Parameter :a$#_2"_s,
                       u"Punctuation :"_s, u"Identifier z"_s};
    // A doubled quote does not end the token, and the token keeps its quotes exactly as written.
    // Two single quotes on their own are an empty string.
    QTest::newRow("quotes doubled inside")
        << u"'it''s' \"a\"\"b\"''"_s
        << QStringList{u"String 'it''s'"_s, u"QuotedIdentifier \"a\"\"b\""_s, u"String ''"_s};
    // In 1..2 the dots form a range operator and are not taken as a decimal point of 1. In 3e no
    // digits follow the e, so the number ends at 3 and e starts a name.
    QTest::newRow("numbers") << u"1.5e-3 .5 1..2 3e"_s
                             << QStringList{u"Number 1.5e-3"_s, u"Number .5"_s, u"Number 1"_s,    u"Operator .."_s,
                                            u"Number 2"_s,      u"Number 3"_s,  u"Identifier e"_s};
    // Operators of two characters must come out whole; splitting <= into < and = would change what
    // the translator sees.
    QTest::newRow("operators") << u"a||b<=c<>d!=e^=f-g/h"_s
                               << QStringList{u"Identifier a"_s, u"Operator ||"_s, u"Identifier b"_s, u"Operator <="_s,
                                              u"Identifier c"_s, u"Operator <>"_s, u"Identifier d"_s, u"Operator !="_s,
                                              u"Identifier e"_s, u"Operator ^="_s, u"Identifier f"_s, u"Operator -"_s,
                                              u"Identifier g"_s, u"Operator /"_s,  u"Identifier h"_s};
    QTest::newRow("comments end where they should")
        << u"a-- x 'y\r\nb/* 'z' -- */c"_s
        << QStringList{u"Identifier a"_s, u"Comment -- x 'y"_s, u"Identifier b"_s, u"Comment /* 'z' -- */"_s,
                       u"Identifier c"_s};
    // The tokenizer accepts ? and @ as Other without failing. Refusing them is left to the
    // translator, as the question mark and database link rows of rejectsUntranslatable show.
    QTest::newRow("accented names and foreign characters")
        << u"ação_1 ? @x"_s << QStringList{u"Identifier ação_1"_s, u"Other ?"_s, u"Other @"_s, u"Identifier x"_s};
}

void TestOracleTranslator::tokenizes()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, tokens);
    QStringList actual;
    QString rebuilt;
    for (const Token& t : tokenize(sql)) {
        // White space is skipped in the list but kept here: the tokens joined together must give
        // back the source character by character, so no kind of token may drop or normalise text.
        rebuilt += t.text;
        if (t.kind != TokenKind::WhiteSpace)
            actual.append(kindName(t.kind) + u' ' + t.text);
    }
    QCOMPARE(actual, tokens);
    QCOMPARE(rebuilt, sql);
}

void TestOracleTranslator::translatesStatements_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("expected");
    // Names in the form produced by parameterList, for a single statement without any bar.
    QTest::addColumn<QString>("parameters");

    // Input and output are identical: strings and quoted names are opaque, so neither the :p nor
    // the function names inside them may be touched.
    QTest::newRow("keywords inside quotes stay")
        << uR"(SELECT 'SYSDATE FROM DUAL', "user", 'x || NVL(a,b) :p -- /*' FROM T WHERE A = 'DELETE T')"_s
        << uR"(SELECT 'SYSDATE FROM DUAL', "user", 'x || NVL(a,b) :p -- /*' FROM T WHERE A = 'DELETE T')"_s
        << QString();
    // Comments survive word for word, even with :x or WHERE inside them, and do not hide the
    // clause that follows. The :x in the comment takes no number, so :b becomes ?1.
    QTest::newRow("comments and markers stay")
        << u"SELECT A -- SYSDATE :x\nFROM T /*PRG #8257*/ /* Clausula WHERE */ WHERE B = :b "
           "/* Clausula ORDER BY */ ORDER BY A"_s
        << u"SELECT A -- SYSDATE :x\nFROM T /*PRG #8257*/ /* Clausula WHERE */ WHERE B = ?1 "
           "/* Clausula ORDER BY */ ORDER BY A NULLS LAST"_s
        << u"B"_s;
    // A name gets its number at its first appearance, ignoring case, and keeps it: :1 is ?1, :Cod
    // and :COD are both ?2, and the last :1 is ?1 again. The list therefore has two names for four
    // places.
    QTest::newRow(":1 and a name used twice")
        << u"SELECT * FROM T WHERE A = :1 AND B = :Cod OR C = :COD AND D = :1"_s
        << u"SELECT * FROM T WHERE A = ?1 AND B = ?2 OR C = ?2 AND D = ?1"_s << u"1,COD"_s;
    QTest::newRow("a name tested for null and compared is one parameter")
        << u"SELECT 1 FROM T WHERE :a IS NULL OR A = :a OR :a IS NOT NULL"_s
        << u"SELECT 1 FROM T WHERE ?1 IS NULL OR A = ?1 OR ?1 IS NOT NULL"_s << u"A"_s;
    QTest::newRow(":: is not a parameter") << u"SELECT X::INT, :x FROM T"_s << u"SELECT X::INT, ?1 FROM T"_s << u"X"_s;
    // Only schemas listed in the dialect are joined to the object name with two underscores, and
    // the joined name is written in capitals. P is an alias and OUTRO is not listed, so both keep
    // their dot.
    QTest::newRow("schema names, aliases untouched")
        << u"SELECT P.CODIGO_MATERIAL, ORVEK_MAT.PRODUTO.CODIGO FROM Orvek_Mat.v_Almoxarifado A, "
           "ORVEK_MAT.PRODUTO P, OUTRO.TABELA O"_s
        << u"SELECT P.CODIGO_MATERIAL, ORVEK_MAT__PRODUTO.CODIGO FROM ORVEK_MAT__V_ALMOXARIFADO A, "
           "ORVEK_MAT__PRODUTO P, OUTRO.TABELA O"_s
        << QString();
    // SQLite does not accept # in a bare name. The schema and table are joined first and quoted as
    // one name, while the column after the dot is left alone.
    QTest::newRow("names with # are quoted") << u"SELECT NUM#, ORVEK.T#.A FROM ORVEK.T#"_s
                                             << uR"(SELECT "NUM#", "ORVEK__T#".A FROM "ORVEK__T#")"_s << QString();
    QTest::newRow("schema function") << u"SELECT orvek.fn_saldo(:p, 1) FROM T"_s
                                     << u"SELECT ORVEK__FN_SALDO(?1, 1) FROM T"_s << u"P"_s;
    // A listed package makes a three-part name a function call. Parentheses are added where the
    // source has none, as SQLite would otherwise take the name for a column; a call that already
    // has them, even after a blank, gets no second pair.
    QTest::newRow("package member with and without parentheses")
        << u"SELECT NVL(orvek.pkg_orvek.get_NO_INSERT,0), ORVEK.PKG_ERRO.TEXTO (:c) FROM T "
           "WHERE CODIGO_EMPRESA = ORVEK.PKG_ORVEK.GET_EMPRESA"_s
        << u"SELECT IFNULL(ORVEK__PKG_ORVEK__GET_NO_INSERT(),0), ORVEK__PKG_ERRO__TEXTO (?1) FROM T "
           "WHERE CODIGO_EMPRESA = ORVEK__PKG_ORVEK__GET_EMPRESA()"_s
        << u"C"_s;
    // The sequence becomes a string argument in capitals that keeps its schema dot, unlike table
    // names. It must match NAME in ORA_SEQUENCES, which init() fills in that form. Removing FROM
    // DUAL leaves the blank before it.
    QTest::newRow("sequences")
        << u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL, sq_lote.nextval FROM DUAL"_s
        << u"SELECT ORA_NEXTVAL('ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE') SEQUENCIAL, ORA_NEXTVAL('SQ_LOTE') "_s
        << QString();
    // The quoted "USER" is a result name and USER_ID a longer word; neither may be taken for the
    // USER function.
    QTest::newRow("user and sysdate")
        << uR"(select user "USER", sysdate, trunc(sysdate) - 1, USER_ID from dual)"_s
        << uR"(select ORA_USER() "USER", ORA_SYSDATE(), ORA_TRUNC(ORA_SYSDATE()) - 1, USER_ID )"_s << QString();
    // Only the FROM DUAL goes; the condition must stay, or a query meant to give no row would give
    // one.
    QTest::newRow("from dual keeps its where")
        << u"select 1 from dual where 1 = 0"_s << u"select 1 where 1 = 0"_s << QString();
    QTest::newRow("functions renamed")
        << u"SELECT UPPER(a), lower(b), RPAD(c, 5), substr(d, 0, 2), To_Date(:d, 'DD/MM/YYYY'), TRUNC (x) FROM T"_s
        << u"SELECT ORA_UPPER(a), ORA_LOWER(b), ORA_RPAD(c, 5), ORA_SUBSTR(d, 0, 2), ORA_TO_DATE(?1, 'DD/MM/YYYY'), "
           "ORA_TRUNC (x) FROM T"_s
        << u"D"_s;
    // Each DECODE becomes a CASE that compares with IS, because = would not let NULL match NULL.
    // With six arguments the first is compared, two pairs follow and the last is the default. A
    // numeric search value casts the compared expression, so that the text '0' can equal 0.
    QTest::newRow("decode with text and numbers")
        << u"SELECT DECODE(TIPO, 'E', 'Entrada', 'S', 'Saída', 'Outro'), DECODE(:q, 0, NULL, 1) FROM T"_s
        << u"SELECT CASE WHEN (TIPO) IS ('E') THEN 'Entrada' WHEN (TIPO) IS ('S') THEN 'Saída' ELSE 'Outro' END, "
           "CASE WHEN CAST((?1) AS NUMERIC) IS (0) THEN NULL ELSE 1 END FROM T"_s
        << u"Q"_s;
    // The line break after the comment has to stay in the argument; without it the closing
    // parenthesis would become part of the comment. Both DECODE calls have an odd number of
    // arguments, so there is no default and no ELSE.
    QTest::newRow("decode nested, argument ending in a line comment")
        << u"SELECT NVL(DECODE(A, 1 -- um\n, DECODE(B, 2, 'x')), '-') FROM T"_s
        << u"SELECT IFNULL(CASE WHEN (A) IS (1 -- um\n) THEN CASE WHEN CAST((B) AS NUMERIC) IS (2) THEN 'x' END END, '-') FROM T"_s
        << QString();
    // In SQLite one NULL operand makes the whole concatenation NULL, hence IFNULL around every
    // operand that is not a literal. The empty literal stays '' here, although in a comparison it
    // is turned into NULL. A CASE or a parenthesised expression is wrapped as one operand.
    QTest::newRow("concatenation reads NULL as empty")
        << u"SELECT A || ' - ' || NVL(B, 'x') || :p || (C) || '' || T.D||CASE WHEN E = 1 THEN 'y' END FROM T"_s
        << u"SELECT IFNULL(A,'') || ' - ' || IFNULL(IFNULL(B, 'x'),'') || IFNULL(?1,'') || IFNULL((C),'') || '' "
           "|| IFNULL(T.D,'')||IFNULL(CASE WHEN E = 1 THEN 'y' END,'') FROM T"_s
        << u"P"_s;
    // SQLite sorts NULL as the smallest value, Oracle as the largest. So an ascending key gets
    // NULLS LAST and a descending one NULLS FIRST, at each level of nesting and for each key. A
    // clause already written is respected, and the addition must go before FOR UPDATE.
    QTest::newRow("nested inline views with ORDER BY")
        << u"SELECT * FROM (SELECT * FROM (SELECT A, B FROM ORVEK_MAT.PRODUTO ORDER BY B DESC, A) X "
           "ORDER BY A NULLS FIRST) WHERE A > 0 ORDER BY 1 ASC FOR UPDATE"_s
        << u"SELECT * FROM (SELECT * FROM (SELECT A, B FROM ORVEK_MAT__PRODUTO ORDER BY B DESC NULLS FIRST, "
           "A NULLS LAST) X ORDER BY A NULLS FIRST) WHERE A > 0 ORDER BY 1 ASC NULLS LAST FOR UPDATE"_s
        << QString();
    // The ORDER BY inside OVER gets the same treatment, while PARTITION BY, which does not sort
    // the result, gets nothing.
    QTest::newRow("analytic ORDER BY")
        << u"SELECT ROW_NUMBER() OVER (PARTITION BY A ORDER BY B DESC) RN FROM T"_s
        << u"SELECT ROW_NUMBER() OVER (PARTITION BY A ORDER BY B DESC NULLS FIRST) RN FROM T"_s << QString();
    QTest::newRow("passes through LIKE, ROWID, UNION ALL, DISTINCT")
        << u"SELECT DISTINCT ROWID FROM T WHERE A LIKE 'AB%_C' ESCAPE '\\' UNION ALL SELECT ROWID FROM U"_s
        << u"SELECT DISTINCT ROWID FROM T WHERE A LIKE 'AB%_C' ESCAPE '\\' UNION ALL SELECT ROWID FROM U"_s
        << QString();
    // SQLite divides integers without a fraction, so the left side is first multiplied by 1.0: 5 /
    // 2 becomes 5 * 1.0 / 2 and gives 2.5. The empty string compared becomes NULL, which makes the
    // condition unknown for every row, as in Oracle.
    QTest::newRow("division, empty text, MINUS, ^=")
        << u"SELECT A/2, (B + 1) / :n FROM T WHERE B ^= '' MINUS SELECT 1, 2 FROM DUAL"_s
        << u"SELECT A* 1.0 /2, (B + 1) * 1.0 / ?1 FROM T WHERE B <> NULL EXCEPT SELECT 1, 2 "_s << u"N"_s;
    QTest::newRow("date literal") << u"SELECT * FROM T WHERE D >= DATE '2024-03-05'"_s
                                  << u"SELECT * FROM T WHERE D >= ORA_TO_DATE('2024-03-05', 'YYYY-MM-DD')"_s
                                  << QString();
    QTest::newRow("delete without FROM") << u"DELETE ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE ID = :id"_s
                                         << u"DELETE FROM ORVEK_FIS__INCONSISTENCIA_CONTABILIZACAO WHERE ID = ?1"_s
                                         << u"ID"_s;
    // The missing FROM is supplied only where DELETE begins a statement; here the word belongs to
    // a foreign key action.
    QTest::newRow("DELETE inside a statement stays")
        << u"CREATE TABLE T (A INT REFERENCES U ON DELETE CASCADE)"_s
        << u"CREATE TABLE T (A INT REFERENCES U ON DELETE CASCADE)"_s << QString();
    QTest::newRow("delete with FROM") << u"delete from t where a = 1"_s << u"delete from t where a = 1"_s << QString();
    // The password written into the text travels bound (see setRolePasswordIsBound).
    QTest::newRow("set role") << u"set role r_orvek identified by Segredo1"_s << u"SELECT ORA_SET_ROLE('R_ORVEK', ?1)"_s
                              << u"SET ROLE PASSWORD"_s;
    // A quoted role keeps its case where a bare one is put in capitals. The password appears
    // neither in the expected text nor under a name from the source, but under the fixed name SET
    // ROLE PASSWORD.
    QTest::newRow("set role, quoted password") << uR"(SET ROLE "R_Orvek" IDENTIFIED BY "p'w""d";)"_s
                                               << uR"(SELECT ORA_SET_ROLE('R_Orvek', ?1))"_s << u"SET ROLE PASSWORD"_s;
    // A password that is already a parameter keeps its own name, so the caller supplies it like
    // any other value.
    QTest::newRow("set role, bound password")
        << u"SET ROLE ORVEK_USER IDENTIFIED BY :senha"_s << u"SELECT ORA_SET_ROLE('ORVEK_USER', ?1)"_s << u"SENHA"_s;
    // The doubled backslash is C++ spelling; the pattern holds a single one. SQLite's LIKE gives
    // it no special meaning without ESCAPE, so the pattern passes unchanged, and only the
    // concatenated parameter is wrapped.
    QTest::newRow("LIKE keeps its pattern: no escape character on SQLite")
        << u"SELECT 1 FROM T WHERE A LIKE 'a\\b%' AND B NOT LIKE :p || '%'"_s
        << u"SELECT 1 FROM T WHERE A LIKE 'a\\b%' AND B NOT LIKE IFNULL(?1,'') || '%'"_s << u"P"_s;
    // The semicolon and the comment after it are dropped together.
    QTest::newRow("trailing semicolon") << u"SELECT 1 FROM T; -- fim"_s << u"SELECT 1 FROM T"_s << QString();
}

void TestOracleTranslator::translatesStatements()
{
    QFETCH(QString, oracle);
    QFETCH(QString, expected);
    QFETCH(QString, parameters);
    const Translation t = translate(oracle);
    QVERIFY(!t.isBlock);
    // Checked before statements[0] is read; QCOMPARE leaves the function on failure.
    QCOMPARE(t.statements.size(), size_t(1));
    QCOMPARE(t.statements[0].sql, expected);
    QCOMPARE(parameterList(t), parameters);
}

void TestOracleTranslator::translatesBlocks_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("parameters");

    // A procedure call standing alone becomes a SELECT of the function. The lone bar means two
    // statements, neither with parameters.
    QTest::newRow("call without parentheses, DELETE without FROM")
        << u"BEGIN  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;  "
           "DELETE ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"_s
        << QStringList{u"SELECT ORVEK_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()"_s,
                       u"DELETE FROM ORVEK_FIS__INCONSISTENCIA_CONTABILIZACAO"_s}
        << u"|"_s;
    // Numbering starts again in each statement: :b is ?2 in the UPDATE and ?1 in the INSERT. The
    // statements are run separately, so each needs its own list.
    QTest::newRow("one line, parameters numbered per statement")
        << u"begin update t set a=:a where b=:b;insert into u(x) values(:b);end;"_s
        << QStringList{u"update t set a=?1 where b=?2"_s, u"insert into u(x) values(?1)"_s} << u"A,B|B"_s;
    // The semicolon inside 'x;y' does not split the call, and the comment ahead of the first call
    // moves behind the added SELECT. NULL does nothing and yields no statement, leaving three of
    // four, the middle one without parameters.
    QTest::newRow("calls with arguments, comments, NULL")
        << u"Begin\n  /* grava */ ORVEK.PKG_ERRO.REGISTRA(:cod, 'x;y');\n  ORVEK.PROC_X;\n  NULL;\n"
           "  Grava_Log(:cod) ;\nEnd;"_s
        << QStringList{u"SELECT /* grava */ ORVEK__PKG_ERRO__REGISTRA(?1, 'x;y')"_s, u"SELECT ORVEK__PROC_X()"_s,
                       u"SELECT GRAVA_LOG(?1)"_s}
        << u"COD||COD"_s;
    // The END of the CASE must not be taken for the end of the block. The block's own END is
    // accepted without a semicolon.
    QTest::newRow("END without semicolon, CASE ... END inside")
        << u"BEGIN\tUPDATE T SET A = CASE WHEN B = 1 THEN 2 END; END"_s
        << QStringList{u"UPDATE T SET A = CASE WHEN B = 1 THEN 2 END"_s} << QString();
}

void TestOracleTranslator::translatesBlocks()
{
    QFETCH(QString, oracle);
    QFETCH(QStringList, expected);
    QFETCH(QString, parameters);
    const Translation t = translate(oracle);
    QVERIFY(t.isBlock);
    QStringList actual;
    for (const TranslatedStatement& s : t.statements)
        actual.append(s.sql);
    QCOMPARE(actual, expected);
    QCOMPARE(parameterList(t), parameters);
}

// Only names that become result columns count: an alias with or without AS, or a quoted column
// that is itself the select item. "Z" merely qualifies C, so it is absent.
void TestOracleTranslator::keepsCaseOfQuotedResultNames()
{
    const Translation t = translate(uR"(SELECT A "Código", B AS "Data", X."Valor", "Z".C, user "USER" FROM T X)"_s);
    // The outer parentheses keep the commas of the braces from being read as macro arguments.
    QCOMPARE(t.keepCaseNames, (QSet<QString>{u"Código"_s, u"Data"_s, u"Valor"_s, u"USER"_s}));
}

// Each row must make translate() throw; passing such text on to the server unchanged would be the
// wrong result.
void TestOracleTranslator::rejectsUntranslatable_data()
{
    QTest::addColumn<QString>("oracle");

    QTest::newRow("unterminated text") << u"SELECT 'abc FROM DUAL"_s;
    QTest::newRow("unterminated quoted name") << u"SELECT \"abc FROM DUAL"_s;
    QTest::newRow("unterminated comment") << u"SELECT 1 /* x FROM DUAL"_s;
    QTest::newRow("unclosed parenthesis") << u"SELECT (1 FROM DUAL"_s;
    QTest::newRow("unopened parenthesis") << u"SELECT 1) FROM DUAL"_s;
    // Parameters are written with a colon and a name, so a bare question mark has no name to
    // report in parameterNames.
    QTest::newRow("question mark") << u"SELECT * FROM T WHERE A = ?"_s;
    QTest::newRow("database link") << u"SELECT * FROM T@LINK"_s;
    QTest::newRow("old outer join") << u"SELECT * FROM A, B WHERE A.X = B.X (+)"_s;
    // One semicolon at the end is allowed, as in the trailing semicolon row, but not a second
    // statement outside a block.
    QTest::newRow("two statements") << u"DELETE T; DELETE U"_s;
    QTest::newRow("empty") << u"  -- nada\n"_s;
    // DECODE needs at least three arguments: the expression, one search value and its result.
    QTest::newRow("decode with two arguments") << u"SELECT DECODE(A, 1) FROM T"_s;
    QTest::newRow("set role with two roles") << u"SET ROLE A, B"_s;
    // From here on the rows mark the limits of blocks: calls, plain DML and NULL are translated,
    // while variables, conditions, transaction control and named arguments are refused.
    QTest::newRow("assignment in block") << u"BEGIN x := 1; END;"_s;
    QTest::newRow("named arguments") << u"BEGIN ORVEK.PKG_ERRO.REGISTRA(p => 1); END;"_s;
    QTest::newRow("DECLARE") << u"DECLARE x NUMBER; BEGIN NULL; END;"_s;
    QTest::newRow("IF in block") << u"BEGIN IF :a = 1 THEN DELETE T; END IF; END;"_s;
    QTest::newRow("COMMIT in block") << u"BEGIN DELETE T; COMMIT; END;"_s;
    QTest::newRow("block without END") << u"BEGIN DELETE T;"_s;
    // The DELETE without its semicolon must not swallow the END as though it were part of the
    // statement.
    QTest::newRow("missing semicolon before END") << u"BEGIN DELETE T END;"_s;
    // After the closing parenthesis of a call only the semicolon may follow.
    QTest::newRow("expression as block statement") << u"BEGIN ORVEK.P.X(1) + 1; END;"_s;
}

void TestOracleTranslator::rejectsUntranslatable()
{
    QFETCH(QString, oracle);
    // Fails both when nothing is thrown and when the exception is of another type.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, translate(oracle));
}

void TestOracleTranslator::reportsTheStatementInErrors()
{
    const QString oracle = u"SELECT DECODE(A) FROM T"_s;
    try {
        translate(oracle);
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        // The error carries the source text as it was given, not a partly translated form, so that
        // whoever reads it can find the statement.
        QCOMPARE(e.sql(), oracle);
        QVERIFY(e.message().contains(u"DECODE"));
    }
}

void TestOracleTranslator::translatesForPostgresql_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("parameters");

    // Unlike on SQLite, each place gets a number of its own and its name is listed again: :x twice
    // and :y once give $1, $2, $3 and "X,X,Y". The quoted "USER" is put in small letters, as
    // PostgreSQL does with unquoted names.
    QTest::newRow("sysdate, dual, nvl, parameters")
        << u"SELECT NVL(A, :x), SYSDATE, user \"USER\" FROM DUAL WHERE B = :x OR C = :y"_s
        << QStringList{u"SELECT COALESCE(A, $1), ORA_SYSDATE(), UPPER(SESSION_USER) \"user\" WHERE B = $2 OR C = $3"_s}
        << u"X,X,Y"_s;
    // The server types each placeholder once, from all of its places.
    QTest::newRow("each place of a name has a placeholder of its own")
        << u"INSERT INTO ITEM (ID, NOME, UF, OBS) VALUES (:1, :t, :T, :t || '!')"_s
        << QStringList{u"INSERT INTO ITEM (ID, NOME, UF, OBS) VALUES ($1, $2, $3, COALESCE(ORA_TEXT($4),'') || '!')"_s}
        << u"1,T,T,T"_s;
    // Beside IS NULL alone, $1 gives the server nothing to infer a type from, so it is cast to
    // text. The :a compared with A needs no cast, nor do :c and :d, which are inside larger
    // expressions.
    QTest::newRow("a parameter alone before IS NULL is read as text")
        << u"SELECT 1 FROM T WHERE :a IS NULL OR A = :a OR :b IS NOT NULL OR 'x' || :c IS NULL OR NVL(:d, 1) IS NULL"_s
        << QStringList{u"SELECT 1 FROM T WHERE CAST($1 AS TEXT) IS NULL OR A = $2 OR CAST($3 AS TEXT) IS NOT NULL "
                       u"OR 'x' || COALESCE(ORA_TEXT($4),'') IS NULL OR COALESCE($5, 1) IS NULL"_s}
        << u"A,A,B,C,D"_s;
    // DECODE writes its first argument once per search value: still one place.
    QTest::newRow("decode's repeated expression is one place")
        << u"SELECT DECODE(:q, 1, 'a', 2, 'b') FROM T WHERE A = DECODE(:p, 0, A, :p)"_s
        << QStringList{u"SELECT CASE WHEN CAST(($1) AS NUMERIC) IS NOT DISTINCT FROM (1) THEN 'a' "
                       u"WHEN CAST(($1) AS NUMERIC) IS NOT DISTINCT FROM (2) THEN 'b' END FROM T "
                       u"WHERE A = CASE WHEN CAST(($2) AS NUMERIC) IS NOT DISTINCT FROM (0) THEN A ELSE $3 END"_s}
        << u"Q,P,P"_s;
    // IS NOT DISTINCT FROM does here what IS does on SQLite, letting NULL match NULL. The cast
    // again depends on the search value: 0 brings it in, 'E' does not.
    QTest::newRow("decode compares NULL with NULL, as a number after a number")
        << u"SELECT DECODE(TIPO, 'E', 'Entrada', 'Outro'), DECODE(:q, 0, NULL, 1) FROM T"_s
        << QStringList{u"SELECT CASE WHEN (TIPO) IS NOT DISTINCT FROM ('E') THEN 'Entrada' ELSE 'Outro' END, "
                       u"CASE WHEN CAST(($1) AS NUMERIC) IS NOT DISTINCT FROM (0) THEN NULL ELSE 1 END FROM T"_s}
        << u"Q"_s;
    QTest::newRow("trunc, date plus days, to_date, date literal")
        << u"SELECT * FROM T WHERE D BETWEEN TRUNC(:ini) AND (TRUNC(:fim)+0.99999) "
           "AND E >= TO_DATE('01/01/2000', 'DD-MM-YYYY') AND F < DATE '2024-03-05'"_s
        << QStringList{u"SELECT * FROM T WHERE D BETWEEN ORA_TRUNC($1) AND (ORA_TRUNC($2)+0.99999) "
                       u"AND E >= ORA_TO_DATE('01/01/2000', 'DD-MM-YYYY') AND F < CAST('2024-03-05' AS TIMESTAMP)"_s}
        << u"INI,FIM"_s;
    // Here the database's own nextval is called, so no sequence table is involved; the name is
    // still passed as a string in capitals.
    QTest::newRow("sequences are the server's")
        << u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL, sq_lote.nextval FROM DUAL"_s
        << QStringList{u"SELECT nextval('ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE') SEQUENCIAL, nextval('SQ_LOTE') "_s}
        << QString();
    // PostgreSQL has schemas, so their dot stays. Only the package and its member are joined,
    // giving ORVEK.PKG_ERRO__TEXTO where SQLite gets ORVEK__PKG_ERRO__TEXTO.
    QTest::newRow("schemas stay schemas, package members become functions")
        << u"SELECT NVL(orvek.pkg_orvek.get_NO_INSERT,0), ORVEK.PKG_ERRO.TEXTO (:c), orvek.fn_x(1) "
           "FROM Orvek_Mat.Produto P WHERE P.CODIGO_EMPRESA = ORVEK.PKG_ORVEK.GET_EMPRESA"_s
        << QStringList{u"SELECT COALESCE(ORVEK.PKG_ORVEK__GET_NO_INSERT(),0), ORVEK.PKG_ERRO__TEXTO ($1), ORVEK.FN_X(1) "
                       u"FROM ORVEK_MAT.PRODUTO P WHERE P.CODIGO_EMPRESA = ORVEK.PKG_ORVEK__GET_EMPRESA()"_s}
        << u"C"_s;
    // "DATA_SALDO" is all capitals, which in Oracle equals the unquoted name; PostgreSQL folds
    // unquoted names to small letters, so the quoted one must follow. "Código" has mixed case and
    // stays. Each use has to change alike, or the ORDER BY would not find the column.
    QTest::newRow("quoted Oracle names in small letters, others as spelled")
        << u"SELECT * FROM (SELECT A \"Código\", B \"DATA_SALDO\" FROM T) ORDER BY \"DATA_SALDO\" DESC, \"Código\""_s
        << QStringList{u"SELECT * FROM (SELECT A \"Código\", B \"data_saldo\" FROM T) ORA_V1 ORDER BY \"data_saldo\" DESC, "
                       u"\"Código\""_s}
        << QString();
    // The alias goes right after the closing parenthesis, before any comment. Its number grows
    // within the statement: the first view gets ORA_V1, the second already has X and takes no
    // number, the third gets ORA_V2.
    QTest::newRow("inline views get an alias only when they have none")
        << u"SELECT * FROM( SELECT 1 A FROM DUAL ) /* Clausula WHERE */ WHERE A = 1 UNION ALL "
           "SELECT X.* FROM (SELECT 2 A FROM DUAL) X JOIN (SELECT 3 B FROM DUAL) ON 1 = 1"_s
        << QStringList{u"SELECT * FROM( SELECT 1 A ) ORA_V1 /* Clausula WHERE */ WHERE A = 1 UNION ALL "
                       u"SELECT X.* FROM (SELECT 2 A ) X JOIN (SELECT 3 B ) ORA_V2 ON 1 = 1"_s}
        << QString();
    QTest::newRow("no NULLS clauses: the server orders NULL as Oracle does")
        << u"SELECT A FROM T ORDER BY A, B DESC"_s << QStringList{u"SELECT A FROM T ORDER BY A, B DESC"_s} << QString();
    QTest::newRow("concatenation reads NULL as empty, numbers without trailing zeros")
        << u"SELECT C.CODIGO ||' - '|| C.NOME, substr(D, 1, 250), rpad(' ', 2) FROM T C"_s
        << QStringList{u"SELECT COALESCE(ORA_TEXT(C.CODIGO),'') ||' - '|| COALESCE(ORA_TEXT(C.NOME),''), "
                       u"ORA_SUBSTR(D, 1, 250), ORA_RPAD(' ', 2) FROM T C"_s}
        << QString();
    // As a select item without an alias the cast is given the name ROWID, so the result column can
    // still be found; with the alias R, or in WHERE and ORDER BY, no name may be added. DISTINCT_X
    // checks that a name beginning like a keyword is left whole.
    QTest::newRow("ROWID is the row's address as text, named so as a select item")
        << u"SELECT P.ROWID, P.ROWID R, DISTINCT_X FROM T P WHERE ROWID = :r ORDER BY P.ROWID, 1"_s
        << QStringList{u"SELECT CAST(P.ctid AS VARCHAR(18)) AS ROWID, CAST(P.ctid AS VARCHAR(18)) R, DISTINCT_X FROM T P "
                       u"WHERE CAST(ctid AS VARCHAR(18)) = $1 ORDER BY CAST(P.ctid AS VARCHAR(18)), 1"_s}
        << u"R"_s;
    // DISTINCT ahead of the item does not stop it from being a select item, and the same rule
    // holds inside the subquery.
    QTest::newRow("ROWID alone and in a subquery")
        << u"SELECT DISTINCT ROWID FROM T WHERE A IN (SELECT ROWID FROM U)"_s
        << QStringList{u"SELECT DISTINCT CAST(ctid AS VARCHAR(18)) AS ROWID FROM T WHERE A IN "
                       u"(SELECT CAST(ctid AS VARCHAR(18)) AS ROWID FROM U)"_s}
        << QString();
    // The function name is matched in any case, and a quoted column as argument keeps its
    // spelling.
    QTest::newRow("Upper and Lower take numbers and dates as Oracle does")
        << u"SELECT Upper(CODIGO), lower(NOME) FROM T WHERE Upper(\"Código\") LIKE :p"_s
        << QStringList{u"SELECT ORA_UPPER(CODIGO), ORA_LOWER(NOME) FROM T WHERE ORA_UPPER(\"Código\") LIKE $1 ESCAPE ''"_s}
        << u"P"_s;
    // The word delete keeps the writer's small letters; only the inserted FROM and the schema
    // names are in capitals.
    QTest::newRow("delete without FROM")
        << u"delete orvek.orvek_session where name like '*BDE*%'"_s
        << QStringList{u"delete FROM ORVEK.ORVEK_SESSION where name like '*BDE*%' ESCAPE ''"_s} << QString();
    QTest::newRow("set role") << u"SET ROLE ORVEK_USER IDENTIFIED BY Segredo1"_s
                              << QStringList{u"SELECT ORA_SET_ROLE('ORVEK_USER', $1)"_s} << u"SET ROLE PASSWORD"_s;
    // PostgreSQL's LIKE escapes with a backslash unless told otherwise;
    // Oracle's has no escape character unless one is named.
    QTest::newRow("LIKE without an escape character")
        << u"SELECT 1 FROM T WHERE A LIKE 'a\\b' AND B NOT LIKE :p || '%' -- fim\n"
           "OR (C LIKE UPPER(:q)) OR CASE WHEN D LIKE 'x%' THEN 1 END = 1 ORDER BY 1"_s
        << QStringList{u"SELECT 1 FROM T WHERE A LIKE 'a\\b' ESCAPE '' AND B NOT LIKE COALESCE(ORA_TEXT($1),'') "
                       u"|| '%' ESCAPE '' -- fim\nOR (C LIKE ORA_UPPER($2) ESCAPE '') OR CASE WHEN D LIKE 'x%' ESCAPE '' "
                       u"THEN 1 END = 1 ORDER BY 1"_s}
        << u"P,Q"_s;
    // Decided for each LIKE separately: the first keeps its own '!', the second gets an empty
    // escape.
    QTest::newRow("LIKE with its own escape character")
        << u"SELECT 1 FROM T WHERE A LIKE '50!%' ESCAPE '!' AND B LIKE :b"_s
        << QStringList{u"SELECT 1 FROM T WHERE A LIKE '50!%' ESCAPE '!' AND B LIKE $1 ESCAPE ''"_s} << u"B"_s;
    QTest::newRow("block of calls and DML, one statement each")
        << u"BEGIN  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
           "DELETE ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO; ORVEK.PKG_ORVEK.SET_EMPRESA(:e); END;"_s
        << QStringList{u"SELECT ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()"_s,
                       u"DELETE FROM ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO"_s,
                       u"SELECT ORVEK.PKG_ORVEK__SET_EMPRESA($1)"_s}
        << u"||E"_s;
    // :x takes $1 and $2 in the UPDATE, then $1 again in the call, because each statement is sent
    // with its own list: X,X,Y and X.
    QTest::newRow("a block numbers the places of each statement from 1")
        << u"BEGIN UPDATE T SET A = :x WHERE B = :x OR :y IS NULL; ORVEK.PKG_ORVEK.SET_EMPRESA(:x); END;"_s
        << QStringList{u"UPDATE T SET A = $1 WHERE B = $2 OR CAST($3 AS TEXT) IS NULL"_s,
                       u"SELECT ORVEK.PKG_ORVEK__SET_EMPRESA($1)"_s}
        << u"X,X,Y|X"_s;
}

void TestOracleTranslator::translatesForPostgresql()
{
    QFETCH(QString, oracle);
    QFETCH(QStringList, expected);
    QFETCH(QString, parameters);
    // plantDialect() returns a new value each time, so changing the target here does not affect
    // translator_.
    Dialect dialect = plantDialect();
    dialect.target = Dialect::Target::PostgreSQL;
    const Translation t = Translator(dialect).translate(oracle);
    QStringList actual;
    for (const TranslatedStatement& s : t.statements)
        actual.append(s.sql);
    QCOMPARE(actual, expected);
    QCOMPARE(parameterList(t), parameters);
}

// Checks that one const Translator can be used by several threads at once. The statements differ
// in kind, so that different paths of the translator overlap in time.
void TestOracleTranslator::translatesFromSeveralThreads()
{
    const QStringList statements = {
        u"SELECT NVL(A, :x) FROM ORVEK_MAT.PRODUTO"_s,
        u"BEGIN ORVEK.PKG_ORVEK.X(:a); DELETE T WHERE B = :b; END;"_s,
        u"SELECT DECODE(A, 1, 'x') || :y FROM T ORDER BY A"_s,
        u"SELECT SYSDATE FROM DUAL"_s,
    };
    const Translator reference(plantDialect());
    std::vector<QString> expected;
    // Only the last statement is compared, which for the block is the DELETE.
    for (const QString& s : statements)
        expected.push_back(reference.translate(s).statements.back().sql);

    // A second instance, not yet used, so that its first translations already happen side by side.
    // Expected texts come from the other one, worked out on this thread alone.
    const Translator shared(plantDialect());
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int n = 0; n < 6; ++n) {
        // The threads hold references to local variables, so they must be joined before this
        // function returns. In all 6 threads make 100 rounds of 4 statements, 2400 translations.
        threads.emplace_back([&] {
            for (int round = 0; round < 100; ++round) {
                for (qsizetype k = 0; k < statements.size(); ++k) {
                    // Differences are counted instead of compared with QCOMPARE, which on failure
                    // would only leave the lambda. The counter is atomic because all threads share
                    // it.
                    if (shared.translate(statements[k]).statements.back().sql != expected[size_t(k)])
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    QCOMPARE(mismatches.load(), 0);
}

void TestOracleTranslator::setRolePasswordTravelsBound()
{
    // Whatever the server logs of the statement, the password is not in it.
    const QString password = uR"(p'w"d\x)"_s;
    // Writes the password as an Oracle literal, doubling its quote: p'w"d\x becomes 'p''w"d\x'.
    // The copy is needed because replace() changes the string it is called on.
    const Translation t =
        translate(u"SET ROLE ORVEK_USER IDENTIFIED BY '"_s + QString(password).replace(u'\'', u"''"_s) + u'\'');
    QCOMPARE(t.statements.size(), size_t(1));
    const TranslatedStatement& s = t.statements.front();
    QVERIFY(!s.sql.contains(u"p'"_s) && !s.sql.contains(u"p''"_s));
    QCOMPARE(s.parameterNames, QStringList{u"SET ROLE PASSWORD"_s});
    // The value supplied is the password itself, with the doubling undone, since a bound value is
    // not parsed as a literal.
    QCOMPARE(s.suppliedTexts.value(u"SET ROLE PASSWORD"_s), password);
}

// ---- running on SQLite ---------------------------------------------------------

void TestOracleTranslator::init()
{
    // A new database for each data row, so sequences and tables start from the same state whatever
    // ran before.
    db_ = std::make_unique<Database>();
    // This is the table ORA_NEXTVAL depends on; the test without it expects the function to fail.
    // LAST_VALUE is the last number given out, so the first result is that plus INCREMENT_BY: 0 +
    // 1 = 1 and 100 + 10 = 110.
    db_->exec(u"CREATE TABLE ORA_SEQUENCES(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, "
              "INCREMENT_BY INTEGER NOT NULL DEFAULT 1)"_s);
    db_->exec(
        u"INSERT INTO ORA_SEQUENCES VALUES ('ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE', 0, 1), ('SQ_LOTE', 100, 10)"_s);
    // Set-up bypasses the translator, so tables are created under the joined names that translated
    // statements use. Product 2 has no group, which supplies the NULL for the sorting and
    // concatenation test.
    db_->exec(u"CREATE TABLE ORVEK_MAT__PRODUTO(CODIGO INTEGER PRIMARY KEY, DESCRICAO TEXT NOT NULL, GRUPO TEXT)"_s);
    db_->exec(u"INSERT INTO ORVEK_MAT__PRODUTO VALUES (1, 'Picanha', 'Bovinos'), (2, 'Costela', NULL), "
              "(3, 'Lombo', 'Suínos')"_s);
    db_->exec(u"CREATE TABLE ORVEK_FIS__INCONSISTENCIA_CONTABILIZACAO(ID INTEGER PRIMARY KEY, TEXTO TEXT NOT NULL)"_s);
}

void TestOracleTranslator::cleanup()
{
    // Closing the in-memory connection discards its data. Qt Test calls this even after a failed
    // test.
    db_.reset();
}

void TestOracleTranslator::evaluatesOracleExpressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    // An invalid QVariant, which is what column() returns for NULL.
    const QVariant null;
    QTest::newRow("decode null matches null") << u"DECODE(NULL, NULL, 'nulo', 'outro')"_s << QVariant(u"nulo"_s);
    QTest::newRow("decode second pair") << u"DECODE(2, 1, 'um', 2, 'dois')"_s << QVariant(u"dois"_s);
    // Works through the cast to NUMERIC; without it SQLite would find the text '0' different from
    // the number 0 and the result would be 'um'.
    QTest::newRow("decode text against a number") << u"DECODE('0', 0, 'todos', 'um')"_s << QVariant(u"todos"_s);
    QTest::newRow("decode without default") << u"DECODE(3, 1, 'um', 2, 'dois')"_s << null;
    QTest::newRow("concatenation with NULL") << u"'a' || NULL || 'b' || ''"_s << QVariant(u"ab"_s);
    QTest::newRow("empty text is NULL") << u"NVL('', 'vazio')"_s << QVariant(u"vazio"_s);
    QTest::newRow("division is exact") << u"5 / 2"_s << QVariant(2.5);
    QTest::newRow("user in capitals") << u"USER"_s << QVariant(u"OPERADOR"_s);

    // A start of 0 counts as 1, which SQLite's own substr does not do.
    QTest::newRow("substr from 0") << u"SUBSTR('abcdef', 0, 2)"_s << QVariant(u"ab"_s);
    QTest::newRow("substr to the end") << u"SUBSTR('abcdef', 3)"_s << QVariant(u"cdef"_s);
    // A negative start counts from the end: -2 in six characters is the fifth. With -7 it would
    // fall before the first, and the result is NULL instead of a shortened text.
    QTest::newRow("substr negative start") << u"SUBSTR('abcdef', -2)"_s << QVariant(u"ef"_s);
    QTest::newRow("substr past the end") << u"SUBSTR('abcdef', 7)"_s << null;
    QTest::newRow("substr before the start") << u"SUBSTR('abcdef', -7)"_s << null;
    QTest::newRow("substr length 0") << u"SUBSTR('abc', 2, 0)"_s << null;
    // Both numbers are cut, not rounded: 2.9 becomes 2, so two characters from the second on,
    // "bc".
    QTest::newRow("substr decimals dropped") << u"SUBSTR('abcdef', 2.9, 2.9)"_s << QVariant(u"bc"_s);
    QTest::newRow("substr counts characters") << u"SUBSTR('ação', 2, 2)"_s << QVariant(u"çã"_s);

    // The filler is repeated and cut to fit: five characters are missing, so xy gives xyxyx.
    QTest::newRow("rpad with text") << u"RPAD('ab', 7, 'xy')"_s << QVariant(u"abxyxyx"_s);
    QTest::newRow("rpad blanks") << u"RPAD('ab', 4)"_s << QVariant(u"ab  "_s);
    QTest::newRow("rpad cuts") << u"RPAD('abcdef', 3)"_s << QVariant(u"abc"_s);
    // Oracle has no empty text, so a result of length 0 is expected as NULL and not as ''.
    QTest::newRow("rpad length 0") << u"RPAD('ab', 0)"_s << null;
    QTest::newRow("rpad NULL") << u"RPAD(NULL, 3, 'x')"_s << null;
    QTest::newRow("rpad counts characters") << u"RPAD('ç', 3, 'ã')"_s << QVariant(u"çãã"_s);

    // Rounding down would give -3. The input is floating point and so is the result, whereas the
    // integer 7 below stays an integer.
    QTest::newRow("trunc toward zero") << u"TRUNC(-2.5)"_s << QVariant(-2.0);
    QTest::newRow("trunc integer") << u"TRUNC(7)"_s << QVariant(qlonglong(7));
    QTest::newRow("trunc decimals") << u"TRUNC(15.79, 1)"_s << QVariant(15.7);
    // Multiplying 1.15 by 100 in binary floating point gives slightly less than 115, so a plain
    // cut would return 1.14.
    QTest::newRow("trunc keeps exact decimals") << u"TRUNC(1.15, 2)"_s << QVariant(1.15);
    // Negative places clear digits left of the point: 1234 with -2 gives 1200, still an integer.
    QTest::newRow("trunc tens") << u"TRUNC(1234, -2)"_s << QVariant(qlonglong(1200));
    QTest::newRow("trunc date") << u"TRUNC(TO_DATE('05/03/2024 14:30:00', 'DD/MM/YYYY HH24:MI:SS'))"_s
                                << QVariant(dayNumber(2024, 3, 5));
    QTest::newRow("trunc month") << u"TRUNC(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'MM')"_s
                                 << QVariant(dayNumber(2024, 8, 1));
    QTest::newRow("trunc year") << u"TRUNC(TO_DATE('15/08/2024 10:00:00', 'DD/MM/YYYY HH24:MI:SS'), 'YYYY')"_s
                                << QVariant(dayNumber(2024, 1, 1));
    // ISO weeks begin on Monday; 15 August 2024 is a Thursday, so the result is the 12th.
    QTest::newRow("trunc ISO week") << u"TRUNC(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'IW')"_s
                                    << QVariant(dayNumber(2024, 8, 12));
    // August lies in the third quarter, which begins on 1 July.
    QTest::newRow("trunc quarter") << u"TRUNC(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'Q')"_s
                                   << QVariant(dayNumber(2024, 7, 1));

    QTest::newRow("to_date DD-MM-YYYY") << u"TO_DATE('05-03-2024', 'DD-MM-YYYY')"_s << QVariant(45356.0);
    QTest::newRow("to_date DD/MM/YYYY, short") << u"TO_DATE('5/3/2024', 'DD/MM/YYYY')"_s << QVariant(45356.0);
    QTest::newRow("to_date YYYY-MM-DD") << u"TO_DATE('2024-03-05', 'YYYY-MM-DD')"_s << QVariant(45356.0);
    // The time is a fraction of the day: 18 hours of 24 are 0.75. The 12-hour row reaches the same
    // value from 06:00 PM.
    QTest::newRow("to_date with time") << u"TO_DATE('05/03/2024 18:00:00', 'DD/MM/YYYY HH24:MI:SS')"_s
                                       << QVariant(45356.75);
    // Parts of the format that the text does not reach default to midnight, but only the time may
    // be missing; the no year row below is rejected.
    QTest::newRow("to_date time omitted") << u"TO_DATE('05/03/2024', 'DD/MM/YYYY HH24:MI:SS')"_s << QVariant(45356.0);
    QTest::newRow("to_date 12-hour") << u"TO_DATE('05/03/2024 06:00 PM', 'DD/MM/YYYY HH:MI AM')"_s
                                     << QVariant(45356.75);
    QTest::newRow("to_date NULL") << u"TO_DATE(NULL, 'DD/MM/YYYY')"_s << null;
    QTest::newRow("date literal") << u"DATE '2024-03-05' + 1"_s << QVariant(45357.0);

    QTest::newRow("upper") << u"UPPER('ção')"_s << QVariant(u"ÇÃO"_s);
    // Each letter maps to exactly one letter, so ß stays instead of growing into SS and the length
    // does not change.
    QTest::newRow("upper, one letter at a time") << u"UPPER('straße ǆ')"_s << QVariant(u"STRAßE Ǆ"_s);
    QTest::newRow("lower") << u"LOWER('AÇÃO')"_s << QVariant(u"ação"_s);
}

void TestOracleTranslator::evaluatesOracleExpressions()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    // Goes through the translator rather than naming ORA_ functions directly, so both the
    // rewriting and the function are tested.
    const Translation t = translate(u"SELECT "_s + expression + u" FROM DUAL"_s);
    const Database::Result r = db_->run(t.statements[0]);
    QVERIFY2(r.error.isEmpty(), qPrintable(t.statements[0].sql + u": "_s + r.error));
    QCOMPARE(r.rows.size(), qsizetype(1));
    const QVariant actual = r.rows[0][0];
    // The message includes the type, because a failure can consist of the type alone, with the
    // same number printed on both sides.
    QVERIFY2(sameValue(actual, expected), qPrintable(u"%1 gave %2 (%3)"_s.arg(t.statements[0].sql, actual.toString(),
                                                                              QString::fromLatin1(actual.typeName()))));
}

void TestOracleTranslator::sysdateIsNowInWholeSeconds()
{
    // The local time on the same scale as dayNumber, with the milliseconds of the day as a
    // fraction.
    auto now = [] {
        const QDateTime t = QDateTime::currentDateTime();
        return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86'400'000.0;
    };
    const double before = now();
    const Database::Result r = db_->run(translate(u"SELECT SYSDATE FROM DUAL"_s).statements[0]);
    const double after = now();
    QVERIFY(r.error.isEmpty());
    const double value = r.rows[0][0].toDouble();
    // SYSDATE drops the fraction of the second and may therefore lie up to one second, 1/86400 of
    // a day, before the first reading.
    QVERIFY(value >= before - 1.0 / 86'400 && value <= after);
    const double seconds = value * 86'400;
    // Most seconds are not exact as a fraction of a day, so the product is only close to a whole
    // number; the tolerance allows for that error but not for stray milliseconds.
    QVERIFY(qAbs(seconds - std::round(seconds)) < 1e-3);
}

void TestOracleTranslator::toDateRejectsBadText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");

    QTest::newRow("31 February") << u"31/02/2024"_s << u"DD/MM/YYYY"_s;
    QTest::newRow("month 13") << u"05/13/2024"_s << u"DD/MM/YYYY"_s;
    QTest::newRow("letters") << u"abc"_s << u"DD/MM/YYYY"_s;
    QTest::newRow("hour 25") << u"05/03/2024 25:00:00"_s << u"DD/MM/YYYY HH24:MI:SS"_s;
    QTest::newRow("text left over") << u"05/03/2024x"_s << u"DD/MM/YYYY"_s;
    QTest::newRow("no year") << u"05/03"_s << u"DD/MM/YYYY"_s;
    QTest::newRow("month names not supported") << u"05/MAR/2024"_s << u"DD/MON/YYYY"_s;
}

// Text and format are passed as parameters, so the check must happen when the function runs, not
// during translation.
void TestOracleTranslator::toDateRejectsBadText()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    const Translation t = translate(u"SELECT TO_DATE(:t, :f) FROM DUAL"_s);
    const Database::Result r = db_->run(t.statements[0], {{u"T"_s, text}, {u"F"_s, format}});
    // The message has to begin with the function's name. A missing function would also give an
    // error, but one starting differently.
    QVERIFY2(r.error.startsWith(u"ORA_TO_DATE"), qPrintable(r.error));
}

void TestOracleTranslator::nextvalGivesConsecutiveValues()
{
    const TranslatedStatement select =
        translate(u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL FROM DUAL"_s).statements[0];
    // The same translated statement is run twice: the value must be drawn at each run, not fixed
    // when the text is translated.
    QCOMPARE(db_->run(select).rows, (QList<QVariantList>{{qlonglong(1)}}));
    QCOMPARE(db_->run(select).rows, (QList<QVariantList>{{qlonglong(2)}}));

    const TranslatedStatement insert = translate(u"INSERT INTO ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO (ID, TEXTO) "
                                                 "VALUES (ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL, :t)"_s)
                                           .statements[0];
    QVERIFY(db_->run(insert, {{u"T"_s, u"x"_s}}).error.isEmpty());
    // The two SELECTs took 1 and 2, so the inserted row gets 3: queries and inserts draw from the
    // same counter.
    QCOMPARE(db_->run(u"SELECT ID FROM ORVEK_FIS__INCONSISTENCIA_CONTABILIZACAO"_s).rows,
             (QList<QVariantList>{{qlonglong(3)}}));

    const TranslatedStatement byTen = translate(u"SELECT sq_lote.nextval FROM dual"_s).statements[0];
    QCOMPARE(db_->run(byTen).rows, (QList<QVariantList>{{qlonglong(110)}}));
}

void TestOracleTranslator::nextvalOfMissingSequenceFails_data()
{
    QTest::addColumn<bool>("dropTable");
    QTest::newRow("unknown sequence") << false;
    QTest::newRow("no sequence table") << true;
}

// Both rows expect the same message, so a missing table looks to the caller like a missing
// sequence. The name is reported with its schema dot.
void TestOracleTranslator::nextvalOfMissingSequenceFails()
{
    QFETCH(bool, dropTable);
    if (dropTable)
        db_->exec(u"DROP TABLE ORA_SEQUENCES"_s);
    const Database::Result r = db_->run(translate(u"SELECT ORVEK.SQ_NADA.NEXTVAL FROM DUAL"_s).statements[0]);
    QCOMPARE(r.error, u"sequence ORVEK.SQ_NADA does not exist"_s);
}

void TestOracleTranslator::runsQueryWithSchemasNullsAndConcatenation()
{
    const Translation t =
        translate(u"SELECT P.CODIGO, P.DESCRICAO || ' / ' || P.GRUPO \"Descrição\" FROM Orvek_Mat.Produto P "
                  "WHERE P.CODIGO >= :cod /* Clausula ORDER BY */ ORDER BY P.GRUPO"_s);
    // The key is in capitals although the source says :cod. Every CODIGO is at least 1, so all
    // three products are returned and only their order is in question.
    const Database::Result r = db_->run(t.statements[0], {{u"COD"_s, 1}});
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // Oracle sorts NULL last in ascending order; the NULL group reads as empty text.
    QCOMPARE(r.rows, (QList<QVariantList>{{qlonglong(1), u"Picanha / Bovinos"_s},
                                          {qlonglong(3), u"Lombo / Suínos"_s},
                                          {qlonglong(2), u"Costela / "_s}}));
}

void TestOracleTranslator::blockRunsAtomically_data()
{
    QTest::addColumn<int>("newCode");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QList<QVariantList>>("rows");

    // Code 2 already exists, so the INSERT breaks the primary key after the UPDATE has run. The
    // expected rows still show Picanha, so the UPDATE has been undone, and the DELETE never ran.
    QTest::newRow("second statement violates the key")
        << 2 << false
        << QList<QVariantList>{{qlonglong(1), u"Picanha"_s}, {qlonglong(2), u"Costela"_s}, {qlonglong(3), u"Lombo"_s}};
    // Code 4 is free, so all three statements take effect: product 1 is renamed, 4 is added and 2
    // is deleted.
    QTest::newRow("all statements run") << 4 << true
                                        << QList<QVariantList>{{qlonglong(1), u"Alcatra"_s},
                                                               {qlonglong(3), u"Lombo"_s},
                                                               {qlonglong(4), u"Alcatra"_s}};
}

void TestOracleTranslator::blockRunsAtomically()
{
    QFETCH(int, newCode);
    QFETCH(bool, succeeds);
    QFETCH(QList<QVariantList>, rows);
    const Translation t = translate(u"BEGIN UPDATE ORVEK_MAT.PRODUTO SET DESCRICAO = :d WHERE CODIGO = 1;"
                                    "INSERT INTO ORVEK_MAT.PRODUTO (CODIGO, DESCRICAO) VALUES (:novo, :d); "
                                    "DELETE ORVEK_MAT.PRODUTO WHERE CODIGO = 2; END;"_s);
    QVERIFY(t.isBlock);
    QCOMPARE(t.statements.size(), size_t(3));

    // One map serves the whole block; run() picks from it the names each statement lists, so :d
    // can be used by two statements and by neither in the DELETE.
    const QVariantMap params{{u"D"_s, u"Alcatra"_s}, {u"NOVO"_s, newCode}};
    // The translator only splits the block into statements; making them succeed or fail together
    // is up to the caller, done here with a savepoint.
    db_->exec(u"SAVEPOINT block"_s);
    QString error;
    // Stops at the first error, since the statements after it must not run, and keeps that error
    // for the check below.
    for (const TranslatedStatement& s : t.statements) {
        error = db_->run(s, params).error;
        if (!error.isEmpty())
            break;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE that follows is
    // needed in both cases to end it.
    if (!error.isEmpty())
        db_->exec(u"ROLLBACK TO block"_s);
    db_->exec(u"RELEASE block"_s);

    QCOMPARE(error.isEmpty(), succeeds);
    QCOMPARE(db_->run(u"SELECT CODIGO, DESCRICAO FROM ORVEK_MAT__PRODUTO ORDER BY CODIGO"_s).rows, rows);
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestOracleTranslator)
#include "tst_oracle_translator.moc"
