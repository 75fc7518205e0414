#pragma once
// The result of translating one Oracle statement for the engine actually used.
// Parameters are positional in the translated text: placeholder i + 1 ("?N" on
// SQLite, "$N" on PostgreSQL) takes the value of parameterNames[i]. On SQLite
// a name used several times in the original text is one placeholder, and
// parameterNames holds each name once. On PostgreSQL each place of a name is
// a placeholder of its own, so that the server types each place by itself:
// parameterNames then repeats the name, and every placeholder of a name is
// bound to the same value (look the name up once). Placeholders may appear
// out of their numbers' order, and one that the translation writes out more
// than once (DECODE's first argument) stands for one place.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace data::oracle {

struct TranslatedStatement {
    QString sql;
    QStringList parameterNames;   // upper case, without the colon; repeats on PostgreSQL
    // Parameters whose text the translation supplies itself (a password
    // written into SET ROLE): bound like the others, so the text never
    // reaches the server's statement text or its log. Their names hold a
    // blank, which no parameter of a statement can.
    QHash<QString, QString> suppliedTexts;
    // When sql bounds prefix searches by ranges (Translator.h): the 1-based
    // placeholders of their patterns, and the same statement without the
    // ranges, to run instead when a pattern bound to one of them has no fixed
    // start (nothing before its first % or _), where a range would cover the
    // whole index and only cost.
    QList<int> rangedParameters;
    QString sqlWithoutRanges;
};

struct Translation {
    // One statement for plain SQL; one per inner statement for an anonymous
    // block "BEGIN ...; ...; END;", which the driver runs atomically.
    std::vector<TranslatedStatement> statements;
    bool isBlock = false;
    // Result column names that keep their spelling (double-quoted aliases);
    // every other result column name is reported in capitals.
    QSet<QString> keepCaseNames;
};

}   // namespace data::oracle
