/*
 * Decides whether an update statement has anything to send by stepping over blanks and comments
 * until other text or the end appears; empty text therefore counts as local.
 */
#include "UpdateSql.h"

namespace data {

bool isCommentOnly(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

bool UpdateSql::isLocal(UpdateKind kind) const
{
    // The line breaks matter: joined without them, a "--" comment would swallow the lines after
    // it.
    return isCommentOnly(sql(kind).join(QLatin1Char('\n')));
}

}   // namespace data
