#pragma once
// What Extended Find computes: the file-type filters it offers with the
// patterns each hands to the directory walker, how often a text occurs in
// a file (hits never overlap), and the order of its "Total items found"
// column.

#include <QByteArray>
#include <QByteArrayMatcher>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <optional>

struct FileFilter {
    QString entry;         // the text of the filter list
    QStringList patterns;  // walked in this order, one walk each
};

// The eleven filters, in list order.
const QList<FileFilter> &fileFilters();

// Hits of `what` in `text`, each search starting right after the previous
// hit; 0 for an empty `what`.
qsizetype countOccurrences(QStringView text, const QString &what, Qt::CaseSensitivity cs);

// Counts one text in many files. A file is counted on its bytes where that
// gives the count its decoded text (readWholeFile) would give: an ASCII
// text without line breaks occurs in the bytes exactly where it occurs in
// the text, whatever the file's encoding and line ends. Other texts are
// counted on the decoded text.
class OccurrenceCounter {
public:
    OccurrenceCounter(const QString &what, Qt::CaseSensitivity cs);
    qsizetype count(const QByteArray &fileBytes) const;
    // True when count() works on the bytes for this text (for the tests).
    bool countsBytes() const { return m_onBytes; }

private:
    bool needsDecoding(const QByteArray &bytes) const;

    QString m_what;
    Qt::CaseSensitivity m_cs;
    bool m_onBytes = false;
    QByteArray m_bytes;  // the text in ASCII, lower case when case is ignored
    QByteArrayMatcher m_matcher;
};

// The bytes with "A" to "Z" made small and every other byte as it was,
// eight bytes at a time: every file passes through here when case is
// ignored.
QByteArray asciiLowered(const QByteArray &bytes);

// The count column's order, smallest first: counts by value, and "Error"
// (or any text that is no count) below every count.
bool countTextLess(const QString &a, const QString &b);
