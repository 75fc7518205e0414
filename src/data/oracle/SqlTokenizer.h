#pragma once
// Splits Oracle SQL text into tokens. Every token keeps its text exactly as
// written, so joining the texts of all tokens gives back the statement.
//
//   "SELECT a||'x' /* c */ FROM t WHERE k = :Cod"
//   -> Identifier "SELECT", WhiteSpace " ", Identifier "a", Operator "||",
//      String "'x'", WhiteSpace, Comment "/* c */", ..., Parameter ":Cod"
//
// Rules:
//   - identifiers: a letter or "_", then letters, digits, "_", "$", "#";
//   - "quoted identifiers" with "" inside; 'strings' with '' inside;
//   - numbers: 12, 1.5, .5, 1e-3;
//   - parameters: ":" then letters, digits, "_", "$", "#" (":1" included);
//     "::" and ":=" are operators, a lone ":" is punctuation;
//   - comments "-- ..." (up to, not including, the line break) and "/* */";
//   - operators: || <= >= <> != ^= ~= := :: => ** .. and single characters
//     + - * / = < > ! ^ ~ % & |;  punctuation: ( ) , ; . :
//   - anything else (?, @, [, $ at the start of a word ...) is a token of
//     kind Other; the translator decides what to do with it.
// An unterminated string, quoted identifier or block comment throws
// DatabaseError.

#include <QString>
#include <QStringView>
#include <vector>

namespace data::oracle {

enum class TokenKind {
    Identifier,
    QuotedIdentifier,
    String,
    Number,
    Parameter,
    Operator,
    Punctuation,
    WhiteSpace,
    Comment,
    Other,
};

struct Token {
    TokenKind kind;
    QString text;         // exactly as written
    qsizetype position;   // offset of the first character in the statement

    bool isTrivia() const { return kind == TokenKind::WhiteSpace || kind == TokenKind::Comment; }
    bool isLineComment() const { return kind == TokenKind::Comment && text.startsWith(u"--"); }
    // An unquoted identifier equal to word, whatever its case.
    bool isWord(QStringView upperWord) const;
    // An operator or punctuation token with exactly this text.
    bool isSymbol(QStringView symbol) const;
    // The name the token stands for: an identifier in capitals, a quoted
    // identifier's content as spelled (quotes removed, "" made "), a
    // parameter's name in capitals without the colon, a string's content.
    QString name() const;
};

std::vector<Token> tokenize(const QString& sql);

}   // namespace data::oracle
