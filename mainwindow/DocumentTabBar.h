#pragma once
// The strip of document tabs. The toolkit lays out every tab again whenever
// one is added or renamed, asking each one for its size: the sizes are kept
// here by the tab's text until the font or the style changes, so that a new
// tab costs the same however many tabs there are.

#include <QHash>
#include <QSize>
#include <QTabBar>

class DocumentTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void changeEvent(QEvent *event) override;

private:
    mutable QHash<QString, QSize> m_sizes;
    mutable QHash<QString, QSize> m_minimumSizes;
};
