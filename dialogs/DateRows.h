#pragma once
// The rows the Insert Date and Time dialog offers: a day in nine forms and
// the time of day in two, as the user's regional settings write them.

#include <QString>
#include <QStringList>

class QDate;
class QLocale;
class QTime;

// The eleven rows for a day and a time of day: the short date, "mm/dd/yyyy",
// "yy/mm/dd", "yyyy/mm/dd", "dd-mmm-yy", the long date, "mmmm dd, yyyy",
// "dddd, dd mmmm, yyyy", "dd mmmm, yyyy", the long time (without a time
// zone) and "hh:mm:ss" (24 hours). "/" and ":" stand for the locale's own
// separators; names are in its language.
QStringList dateRows(const QDate &day, const QTime &time, const QLocale &locale);

// The separator between the first two fields of a date or time format, when
// it is one mark (not a letter or digit); otherwise the fallback.
QString formatSeparator(const QString &format, const QString &fallback);
// The format without its time-zone field and the blanks around it.
QString withoutTimeZone(const QString &format);
