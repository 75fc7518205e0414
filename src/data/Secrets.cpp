#include "Secrets.h"

#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <vector>

namespace data::Secrets {

namespace {

const QString mask = QStringLiteral("********");

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

std::vector<QString>& registry()
{
    static std::vector<QString> secrets;
    return secrets;
}

}  // namespace

void add(const QString& secret)
{
    if (secret.isEmpty())
        return;
    std::lock_guard lock(registryMutex());
    auto& secrets = registry();
    if (std::find(secrets.begin(), secrets.end(), secret) != secrets.end())
        return;
    secrets.push_back(secret);
    // Longest first, so a secret that contains a shorter one is masked whole.
    std::stable_sort(secrets.begin(), secrets.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QString redact(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    {
        std::lock_guard lock(registryMutex());
        // Case does not matter: servers echo identifiers and passwords in upper case.
        for (const QString& secret : registry())
            result.replace(secret, mask, Qt::CaseInsensitive);
    }
    // The password of CREATE USER / ALTER USER / SET ROLE, quoted or not.
    static const QRegularExpression identifiedBy(
        QStringLiteral(R"((\bIDENTIFIED\s+BY\s+)("[^"]*"?|'[^']*'?|[^\s;,]+))"),
        QRegularExpression::CaseInsensitiveOption);
    result.replace(identifiedBy, QStringLiteral("\\1") + mask);
    return result;
}

}  // namespace data::Secrets
