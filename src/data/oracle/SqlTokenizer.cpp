/*
 * Cuts an SQL text into tokens in one pass from left to right, without changing or dropping a
 * character. tokenize() builds a Scanner for one text; run() calls next() until pos_ reaches the
 * end, and next() chooses a token kind from the first character or two, moves pos_ past the token
 * and lets make() copy the stretch between. A quote or block comment left open ends the pass with
 * a DatabaseError, so no partial list comes out. The Token methods then compare and normalise the
 * kept text without altering it.
 */
#include "SqlTokenizer.h"

#include "data/Errors.h"

#include <array>

namespace data::oracle {

using namespace Qt::StringLiterals;

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Entries must be two characters long, because next() compares them with a two-character slice.
// They are tried before single characters, so "<=" does not fall apart into "<" and "=".
constexpr std::array twoCharOperators = {u"||", u"<=", u">=", u"<>", u"!=", u"^=",
                                         u"~=", u":=", u"::", u"=>", u"**", u".."};

class Scanner {
public:
    explicit Scanner(const QString& sql) : sql_(sql) {}

    std::vector<Token> run()
    {
        while (pos_ < sql_.size())
            tokens_.push_back(next());
        return std::move(tokens_);
    }

private:
    // Beyond the end this gives a null character, which is neither a digit, a quote nor a name
    // part, so lookahead needs no bounds check of its own.
    QChar at(qsizetype i) const { return i < sql_.size() ? sql_[i] : QChar(); }

    Token make(TokenKind kind, qsizetype start) const { return Token{kind, sql_.mid(start, pos_ - start), start}; }

    [[noreturn]] void fail(const QString& what, qsizetype start) const
    {
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Comando SQL inválido: %1 (posição %2)").arg(what).arg(start + 1), QString(),
                            sql_);
    }

    // Reads up to the closing quote; a doubled quote is part of the text.
    void quoted(QChar quote, qsizetype start, const QString& what)
    {
        ++pos_;
        for (;;) {
            if (pos_ >= sql_.size())
                fail(what, start);
            if (sql_[pos_] == quote) {
                // In 'a''b' the scan meets the quote at offset 2, sees another at 3 and jumps to
                // 4; the quote at 5 has no partner and ends the token at 6.
                if (at(pos_ + 1) == quote) {
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return;
            }
            ++pos_;
        }
    }

    void digits()
    {
        while (isDigit(at(pos_)))
            ++pos_;
    }

    Token next()
    {
        const qsizetype start = pos_;
        const QChar c = sql_[pos_];

        if (c.isSpace()) {
            while (pos_ < sql_.size() && sql_[pos_].isSpace())
                ++pos_;
            return make(TokenKind::WhiteSpace, start);
        }
        if (c == u'-' && at(pos_ + 1) == u'-') {
            while (pos_ < sql_.size() && sql_[pos_] != u'\n' && sql_[pos_] != u'\r')
                ++pos_;
            return make(TokenKind::Comment, start);
        }
        if (c == u'/' && at(pos_ + 1) == u'*') {
            const qsizetype end = sql_.indexOf(u"*/", pos_ + 2);
            if (end < 0)
                fail(QStringLiteral("comentário sem \"*/\""), start);
            pos_ = end + 2;
            return make(TokenKind::Comment, start);
        }
        if (c == u'\'') {
            quoted(c, start, QStringLiteral("texto sem aspas de fechamento"));
            return make(TokenKind::String, start);
        }
        if (c == u'"') {
            quoted(c, start, QStringLiteral("identificador sem aspas de fechamento"));
            return make(TokenKind::QuotedIdentifier, start);
        }
        if (isIdentifierStart(c)) {
            while (pos_ < sql_.size() && isIdentifierPart(sql_[pos_]))
                ++pos_;
            return make(TokenKind::Identifier, start);
        }
        if (isDigit(c) || (c == u'.' && isDigit(at(pos_ + 1)))) {
            digits();
            // "1..5" is not a decimal point: leave ".." to the operator.
            if (at(pos_) == u'.' && at(pos_ + 1) != u'.') {
                ++pos_;
                digits();
            }
            if ((at(pos_) == u'e' || at(pos_) == u'E')) {
                // An exponent counts only if a digit follows: "1e-3" is one number, but in "1em"
                // pos_ stays on the "e" and the number is "1".
                qsizetype e = pos_ + 1;
                if (at(e) == u'+' || at(e) == u'-')
                    ++e;
                if (isDigit(at(e))) {
                    pos_ = e;
                    digits();
                }
            }
            return make(TokenKind::Number, start);
        }
        if (c == u':' && isIdentifierPart(at(pos_ + 1))) {
            ++pos_;
            while (pos_ < sql_.size() && isIdentifierPart(sql_[pos_]))
                ++pos_;
            return make(TokenKind::Parameter, start);
        }
        // At the last character the slice is one long and matches no operator in the table.
        const QStringView rest = QStringView(sql_).mid(pos_, 2);
        for (const char16_t* op : twoCharOperators) {
            if (rest == QStringView(op)) {
                pos_ += 2;
                return make(TokenKind::Operator, start);
            }
        }
        ++pos_;
        if (QStringView(u"(),;.:").contains(c))
            return make(TokenKind::Punctuation, start);
        if (QStringView(u"+-*/=<>!^~%&|").contains(c))
            return make(TokenKind::Operator, start);
        // A character outside the BMP stays whole.
        if (c.isHighSurrogate() && at(pos_).isLowSurrogate())
            ++pos_;
        return make(TokenKind::Other, start);
    }

    // Held by reference: the text must outlive the scanner. The tokens own copies of their parts.
    const QString& sql_;
    qsizetype pos_ = 0;
    std::vector<Token> tokens_;
};

}   // namespace

bool Token::isWord(QStringView upperWord) const
{
    return kind == TokenKind::Identifier && text.compare(upperWord, Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(QStringView symbol) const
{
    return (kind == TokenKind::Operator || kind == TokenKind::Punctuation) && text == symbol;
}

QString Token::name() const
{
    switch (kind) {
    case TokenKind::Identifier:
        return text.toUpper();
    case TokenKind::Parameter:
        return text.mid(1).toUpper();
    case TokenKind::QuotedIdentifier:
        // The outer quotes go first, then doubled ones are halved: "a""b" gives a"b.
        return text.mid(1, text.size() - 2).replace(u"\"\""_s, u"\""_s);
    case TokenKind::String:
        return text.mid(1, text.size() - 2).replace(u"''"_s, u"'"_s);
    default:
        return text;
    }
}

std::vector<Token> tokenize(const QString& sql)
{
    return Scanner(sql).run();
}

}   // namespace data::oracle
