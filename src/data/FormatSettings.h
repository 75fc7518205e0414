#pragma once
// The module's date and number format settings. The module sets them once at
// start-up; everything that turns a date or number into text, or reads one from
// text, without explicit settings uses formatSettings().

#include "DataEngineExport.h"

#include <QChar>
#include <QString>

namespace data {

struct DATAENGINE_EXPORT FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
};

// The process-wide settings (Brazilian by default). Not thread-safe: only the
// user-interface thread changes them.
DATAENGINE_EXPORT FormatSettings& formatSettings();

}   // namespace data
