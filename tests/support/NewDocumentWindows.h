#pragma once
// Calls back as each new window of a document area comes up (its first
// show), while the object lives: File > Open of several files activates
// only the last of its windows, so that a test or benchmark following such
// a run file by file watches the windows come up instead.

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <functional>

class NewDocumentWindows : public QObject {
public:
    NewDocumentWindows(QMdiArea *area, std::function<void(QMdiSubWindow *)> shown)
        : m_area(area), m_shown(std::move(shown))
    {
        for (QMdiSubWindow *sub : area->subWindowList())
            m_seen.insert(sub);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_area && watched->parent() == m_area->viewport()
            && !m_seen.contains(watched))
            if (auto *sub = qobject_cast<QMdiSubWindow *>(watched)) {
                m_seen.insert(watched);
                m_shown(sub);
            }
        return false;
    }

private:
    QPointer<QMdiArea> m_area;
    std::function<void(QMdiSubWindow *)> m_shown;
    QSet<const QObject *> m_seen;
};
