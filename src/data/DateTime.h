#pragma once
// A moment as the plant's engine keeps it: a day number counted from
// 30 December 1899, the time of day as the fraction (0.5 = noon).
// Durations and clock differences are fractions of a day (0.125 = 3 hours).
// Valid days run from 01/01/0001 to 31/12/9999; outside them (and NaN), every
// function that needs the calendar throws ConversionError, except for the null
// date, which decodes as zeros, writes as "" and stays null.

#include "DataEngineExport.h"

#include <QDateTime>
#include <QString>

namespace data {

struct FormatSettings;

class DATAENGINE_EXPORT DateTime {
public:
    // The value an emptied date box stands for.
    static constexpr double NullDays = -700000.0;

    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : days_(days) {}

    static constexpr DateTime null() { return DateTime(NullDays); }
    // Throws ConversionError for a date that does not exist (31/02, month 13).
    static DateTime fromDate(int year, int month, int day);
    static DateTime fromDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
    // The date and time as the value shows them (no time-zone conversion);
    // an invalid QDateTime gives the null date.
    static DateTime fromQDateTime(const QDateTime& local);
    // Reads a date with an optional time ("5/3/2024", "05/03/2024 14:30:00") in
    // the order of the settings' short date format; throws ConversionError.
    // Without a year, the current one; a two-digit year falls within 50 years
    // of the current one ("24" is 2024).
    static DateTime parse(const QString& text, const FormatSettings& settings);
    static DateTime parse(const QString& text);   // with formatSettings()

    constexpr double days() const { return days_; }
    constexpr bool isNull() const { return days_ == NullDays; }

    void decodeDate(int& year, int& month, int& day) const;
    void decodeTime(int& hour, int& minute, int& second, int& msec) const;
    QDateTime toQDateTime() const;

    DateTime datePart() const;   // midnight of the same day (Oracle TRUNC)
    DateTime addDays(double days) const { return DateTime(days_ + days); }
    // Keeps the time of day; a day past the new month's end becomes its last day
    // (31/03 one month back is 28/02, or 29/02 in a leap year).
    DateTime addMonths(int months) const;

    // Delphi-style patterns: d dd m mm yy yyyy h hh n nn s ss z zzz, "/" the
    // date separator, ":" the time separator, quoted text kept ('...' or "...").
    // Also: "m" right after "h" is minutes; ddd dddd mmm mmmm Portuguese names;
    // ddddd the short date; t / tt short / long time; c the date-time string.
    QString toString(const QString& pattern, const FormatSettings& settings) const;
    QString toString(const QString& pattern) const;   // with formatSettings()
    QString toDateString() const;                     // short date format
    QString toDateTimeString() const;                 // short date, then the time when not midnight

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.days_ == b.days_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.days_ <=> b.days_; }

private:
    double days_ = 0.0;
};

}   // namespace data
