/*
 * Checks that nextWindow and previousWindow step through the MDI area's document windows in the
 * order they were added, wrapping at the ends, and that getMDIClient returns that MDI area.
 * Without a linked main window, getMDIClient and nextWindow must throw RuntimeError.
 */
#include "DocumentWindows.h"
#include "RuntimeError.h"
#include "StandInMainWindowLink.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

class TestHelpersWindows : public QObject {
    Q_OBJECT

private slots:
    void nextAndPreviousWindow()
    {
        StandInMainWindowLink link;
        link.m_window.show();
        QPlainTextEdit *first = link.addDocument("/web/1.html");
        QPlainTextEdit *second = link.addDocument("/web/2.html");
        QPlainTextEdit *third = link.addDocument("/web/3.html");
        QCOMPARE(::getMDIClient(), link.mdiArea());
        link.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
        nextWindow();
        QCOMPARE(link.activeSourceBox(), second);
        nextWindow();
        QCOMPARE(link.activeSourceBox(), third);
        previousWindow();
        QCOMPARE(link.activeSourceBox(), second);
        previousWindow();
        // From the second window, one step back reaches the first, and the next wraps to the last.
        previousWindow();
        QCOMPARE(link.activeSourceBox(), third);   // round from the first to the last
    }

    void windowsWithoutMainWindow()
    {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ::getMDIClient());
        QVERIFY_THROWS_EXCEPTION(RuntimeError, nextWindow());
    }
};

QTEST_MAIN(TestHelpersWindows)
#include "test_helpers_windows.moc"
