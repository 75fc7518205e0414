#include "Secrets.h"

#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace data::Secrets {

namespace {

const QString mask = QStringLiteral("********");

struct Registry {
    std::mutex mutex;
    std::deque<QString> secrets;     // in the order they came, oldest first
    std::vector<QString> patterns;   // what redact replaces, longest first
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString doubled(const QString& text, QChar quote)
{
    return QString(text).replace(quote, QString(2, quote));
}

// Every form of every secret, longest first, so that a form that holds a
// shorter one is masked whole.
std::vector<QString> patternsOf(const std::deque<QString>& secrets)
{
    std::vector<QString> patterns;
    for (const QString& s : secrets) {
        for (QChar quote : {QChar(u'\''), QChar(u'"')}) {
            if (s.contains(quote)) {
                patterns.push_back(quote + doubled(s, quote) + quote);
                patterns.push_back(doubled(s, quote));
            }
        }
        patterns.push_back(s);
    }
    std::stable_sort(patterns.begin(), patterns.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    return patterns;
}

}   // namespace

void add(const QString& secret)
{
    if (secret.size() < minimumLength)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto known = std::find(r.secrets.begin(), r.secrets.end(), secret);
    if (known != r.secrets.end())
        r.secrets.erase(known);   // used again: the newest now
    else if (int(r.secrets.size()) >= capacity)
        r.secrets.pop_front();
    r.secrets.push_back(secret);
    r.patterns = patternsOf(r.secrets);
}

QString redact(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Case does not matter: servers echo identifiers and passwords in upper case.
        for (const QString& pattern : r.patterns)
            result.replace(pattern, mask, Qt::CaseInsensitive);
    }
    // The password of CREATE USER / ALTER USER / SET ROLE, quoted (inner
    // quotes doubled) or not.
    static const QRegularExpression identifiedBy(
        QStringLiteral(R"((\bIDENTIFIED\s+BY\s+)("(?:[^"]|"")*"?|'(?:[^']|'')*'?|[^\s;,]+))"),
        QRegularExpression::CaseInsensitiveOption);
    result.replace(identifiedBy, QStringLiteral("\\1") + mask);
    return result;
}

}   // namespace data::Secrets
