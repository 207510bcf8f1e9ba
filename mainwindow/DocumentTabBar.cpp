/*
 * Keeps each tab's size and minimum size in two caches keyed by the tab's text, so a text is
 * measured by QTabBar only the first time it is asked for, and empties both caches when the font,
 * style or layout direction changes.
 */
#include "DocumentTabBar.h"

#include <QEvent>

namespace {

// The size kept for the text, or the one `measure` gives, kept from now on.
template <typename Measure>
QSize keptSize(QHash<QString, QSize> &sizes, const QString &text, Measure measure)
{
    const auto kept = sizes.constFind(text);
    if (kept != sizes.constEnd())
        return *kept;
    // Runs only on a miss; tabs with the same text share one entry.
    const QSize size = measure();
    sizes.insert(text, size);
    return size;
}

} // namespace

QSize DocumentTabBar::tabSizeHint(int index) const
{
    return keptSize(m_sizes, tabText(index), [&] { return QTabBar::tabSizeHint(index); });
}

QSize DocumentTabBar::minimumTabSizeHint(int index) const
{
    return keptSize(m_minimumSizes, tabText(index), [&] { return QTabBar::minimumTabSizeHint(index); });
}

void DocumentTabBar::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        m_sizes.clear();
        m_minimumSizes.clear();
        break;
    default:
        break;
    }
    // Called after clearing, so the relayout it triggers measures afresh.
    QTabBar::changeEvent(event);
}
