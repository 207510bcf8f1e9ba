/*
 * Tests window cycling. StandInMainWindow opens three documents into its MDI area, and
 * getMDIClient must return that area. nextWindow and previousWindow move the active document
 * forward and back in opening order, and going back from the first wraps around to the last. With
 * no main window, both getMDIClient and nextWindow throw RuntimeError.
 */
#include "DocumentWindows.h"
#include "editWindow.h"
#include "RuntimeError.h"
#include "StandInMainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

class TestHelpersWindows : public QObject {
    Q_OBJECT

private slots:
    void nextAndPreviousWindow()
    {
        StandInMainWindow link;
        link.show();
        CDocument *first = link.openText("1.html", "");
        CDocument *second = link.openText("2.html", "");
        CDocument *third = link.openText("3.html", "");
        QCOMPARE(::getMDIClient(), link.mdiArea());
        link.mdiArea()->setActiveSubWindow(first->SourceForm()->subWindow());
        nextWindow();
        QCOMPARE(link.activeDocument(), second);
        nextWindow();
        QCOMPARE(link.activeDocument(), third);
        previousWindow();
        QCOMPARE(link.activeDocument(), second);
        // From the second document, one step back reaches the first and the next step wraps to the
        // third.
        previousWindow();
        previousWindow();
        QCOMPARE(link.activeDocument(), third);   // round from the first to the last
    }

    void windowsWithoutMainWindow()
    {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ::getMDIClient());
        QVERIFY_THROWS_EXCEPTION(RuntimeError, nextWindow());
    }
};

QTEST_MAIN(TestHelpersWindows)
#include "test_helpers_windows.moc"
