// The document windows inside the main window: their size when cascaded,
// tiled or maximised, where new ones open, a tab bringing its window into
// view, and the source box's font. (Ctrl+F4 is tested on X11, whose keys
// differ: test_on_x11.)

#include "CDocument.h"
#include "FixedWidthFont.h"
#include "MainWindowFixture.h"
#include "editWindow.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QRect visibleArea(const MDIForm1 &w)
{
    return w.MDIClient->viewport()->rect();
}

// The document window's controls fill its sub-window: no grey strip.
void verifyFilled(QMdiSubWindow *sub)
{
    auto *window = qobject_cast<editWindow *>(sub->widget());
    QVERIFY(window);
    QCOMPARE(window->geometry(), sub->contentsRect());
    QCOMPARE(window->Text1->geometry(), window->rect());
}

} // namespace

class TestDocumentWindows : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    MDIForm1 *&w = f.w;

    QMdiSubWindow *open(const QString &name) { return f.open(name, "<P>x</P>"); }
    void startMainWindow() { f.start(); }

private slots:
    void init() { f.prepare(); }
    void cleanup() { f.tearDown(); }

    // Each new window opens inside the visible area, one cascade step on
    // from the one before, and is wholly seen; the fourth, after a window
    // was moved to the far corner, starts again at the top left.
    void newWindowsOpenInsideTheVisibleArea()
    {
        startMainWindow();
        QList<QMdiSubWindow *> subs;
        for (const char *name : {"a.html", "b.html", "c.html"}) {
            subs << open(name);
            QVERIFY(subs.last());
        }
        const QRect area = visibleArea(*w);
        for (int i = 0; i < subs.size(); ++i) {
            QVERIFY2(area.contains(subs[i]->geometry()), qPrintable(QString::number(i)));
            QCOMPARE(subs[i]->size(), area.size() * 3 / 4);
            verifyFilled(subs[i]);
        }
        const QPoint step = subs[1]->pos() - subs[0]->pos();
        QCOMPARE(subs[0]->pos(), QPoint(0, 0));
        QVERIFY(step.x() > 10 && step.x() == step.y());
        QCOMPARE(subs[2]->pos() - subs[1]->pos(), step);

        // No scroll bars: nothing lies outside the area.
        QVERIFY(!w->MDIClient->horizontalScrollBar()->isVisible());
        QVERIFY(!w->MDIClient->verticalScrollBar()->isVisible());

        subs[2]->move(area.width() / 4, area.height() / 4);
        QMdiSubWindow *fourth = open("d.html");
        QCOMPARE(fourth->pos(), QPoint(0, 0));
        QVERIFY(area.contains(fourth->geometry()));
    }

    // While the window in front is maximised, a new one opens maximised.
    void newWindowAfterAMaximisedOneIsMaximised()
    {
        startMainWindow();
        QMdiSubWindow *first = open("a.html");
        first->showMaximized();
        QMdiSubWindow *second = open("b.html");
        QVERIFY(second->isMaximized());
        QCOMPARE(second->geometry(), visibleArea(*w));
        verifyFilled(second);
    }

    // The start-up document opens before the main window shows: it is
    // placed once the document area has its size.
    void startUpDocumentIsPlacedWhenTheAreaShows()
    {
        QDir(f.dir.path()).mkpath("Templates");
        f.write("Templates/Default Template.tpl", "<HTML></HTML>");
        SettingsStore::saveSetting("User", "newFile", "True");
        w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        QCOMPARE(w->MDIClient->subWindowList().size(), 1);
        w->resize(800, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QMdiSubWindow *sub = w->MDIClient->subWindowList().first();
        QTRY_VERIFY(visibleArea(*w).contains(sub->geometry()));
        QCOMPARE(sub->pos(), QPoint(0, 0));
        QCOMPARE(sub->size(), visibleArea(*w).size() * 3 / 4);
    }

    // The start-up document keeps the cascade size when the area settles
    // at another size after the window shows (a window manager maximising
    // it, a screen smaller than asked for).
    void startUpDocumentFollowsTheAreaToItsSize()
    {
        QDir(f.dir.path()).mkpath("Templates");
        f.write("Templates/Default Template.tpl", "<HTML></HTML>");
        SettingsStore::saveSetting("User", "newFile", "True");
        w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        w->resize(700, 520);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QMdiSubWindow *sub = w->MDIClient->subWindowList().first();
        w->resize(1200, 860);
        QCoreApplication::processEvents();
        QCOMPARE(sub->pos(), QPoint(0, 0));
        QCOMPARE(sub->size(), visibleArea(*w).size() * 3 / 4);
    }

    // Whatever makes the area larger or smaller, every window stays wholly
    // inside it: one still where the program put it keeps three quarters
    // of the area, one the user moved or sized keeps its size where it
    // fits and is moved in from the edge.
    void windowsFollowTheArea_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("change");
        QTest::newRow("quick-file pane shown") << "QuickFile=False" << "mnuView_QuickFile";
        QTest::newRow("quick-file pane hidden") << "QuickFile=True" << "mnuView_QuickFile";
        QTest::newRow("document assistant shown") << "DocumentAssistant=False" << "mnuView_DocumentAssistant";
        QTest::newRow("document assistant hidden") << "DocumentAssistant=True" << "mnuView_DocumentAssistant";
        QTest::newRow("form toolbar shown") << "QuickFile=False" << "mnuToolBars_forms";
        QTest::newRow("main window narrower") << "QuickFile=False" << "narrower";
        QTest::newRow("main window wider") << "QuickFile=False" << "wider";
    }
    void windowsFollowTheArea()
    {
        QFETCH(QString, setting);
        QFETCH(QString, change);
        SettingsStore::saveSetting("User", setting.section('=', 0, 0), setting.section('=', 1));
        startMainWindow();
        w->resize(1000, 760);
        QCoreApplication::processEvents();
        QMdiSubWindow *placed = open("a.html");
        QMdiSubWindow *moved = open("b.html");
        QCoreApplication::processEvents();
        const QRect before = visibleArea(*w);
        // The user's window: small, against the bottom right corner.
        moved->resize(300, 200);
        moved->move(before.width() - 300, before.height() - 200);
        QVERIFY(before.contains(moved->geometry()));

        if (change == QLatin1String("narrower"))
            w->resize(760, 760);
        else if (change == QLatin1String("wider"))
            w->resize(1200, 760);
        else
            w->action(change)->trigger();
        QCoreApplication::processEvents();

        const QRect area = visibleArea(*w);
        QVERIFY(area.size() != before.size());
        QVERIFY(!w->MDIClient->horizontalScrollBar()->isVisible());
        QVERIFY(!w->MDIClient->verticalScrollBar()->isVisible());
        for (QMdiSubWindow *sub : {placed, moved}) {
            QVERIFY(area.contains(sub->geometry()));
            verifyFilled(sub);
        }
        QCOMPARE(placed->pos(), QPoint(0, 0));
        QCOMPARE(placed->size(), area.size() * 3 / 4);
        QCOMPARE(moved->size(), QSize(300, 200));
        // Left where it was unless the area's edge came past it.
        if (area.contains(QRect(before.width() - 300, before.height() - 200, 300, 200)))
            QCOMPARE(moved->pos(), QPoint(before.width() - 300, before.height() - 200));
        else
            QVERIFY(moved->geometry().right() == area.right() || moved->geometry().bottom() == area.bottom());

        // A window opened now takes three quarters of the area as it is.
        QMdiSubWindow *third = open("c.html");
        QCOMPARE(third->size(), area.size() * 3 / 4);
        QVERIFY(area.contains(third->geometry()));
    }

    // Cascade and tile give every window a usable size, its source box
    // filling it; tiled windows share the whole area without gap or
    // overlap.
    void arrangedWindowsHaveUsableSizes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("windows");
        QTest::newRow("cascade 3") << "mnuWindow_Cascade" << 3;
        QTest::newRow("cascade 12") << "mnuWindow_Cascade" << 12;
        QTest::newRow("tile horizontal 3") << "mnuWindow_TileH" << 3;
        QTest::newRow("tile vertical 3") << "mnuWindow_TileV" << 3;
        QTest::newRow("tile vertical 7") << "mnuWindow_TileV" << 7;
    }
    void arrangedWindowsHaveUsableSizes()
    {
        QFETCH(QString, item);
        QFETCH(int, windows);
        startMainWindow();
        w->resize(1000, 760);
        QList<QMdiSubWindow *> subs;
        for (int i = 0; i < windows; ++i)
            subs << open(QStringLiteral("doc%1.html").arg(i));
        // Out of the way first: partly outside the area, one maximised.
        subs[0]->setGeometry(-50, -40, 90, 60);
        subs[1]->move(visibleArea(*w).bottomRight() - QPoint(40, 40));
        subs.last()->showMaximized();
        // The main window has laid itself out again around the tab strip.
        QCoreApplication::processEvents();

        w->action(item)->trigger();
        QCoreApplication::processEvents();
        const QRect area = visibleArea(*w);
        QVERIFY(!w->MDIClient->horizontalScrollBar()->isVisible());
        QVERIFY(!w->MDIClient->verticalScrollBar()->isVisible());
        const int titleBar = subs[0]->height() - subs[0]->contentsRect().height();
        long covered = 0;
        for (QMdiSubWindow *sub : subs) {
            QVERIFY(!sub->isMaximized());
            QVERIFY(area.contains(sub->geometry()));
            verifyFilled(sub);
            covered += long(sub->width()) * sub->height();
        }
        if (item == QLatin1String("mnuWindow_Cascade")) {
            for (QMdiSubWindow *sub : subs) {
                QCOMPARE(sub->size(), area.size() * 3 / 4);
                QVERIFY(sub->height() > 5 * titleBar);
            }
            // Every title bar can be seen: each window one step from the
            // one behind it, the one in front last.
            const QList<QMdiSubWindow *> stack = w->MDIClient->subWindowList(QMdiArea::StackingOrder);
            for (int i = 1; i < stack.size(); ++i) {
                const QPoint step = stack[i]->pos() - stack[i - 1]->pos();
                QVERIFY(stack[i]->pos() == QPoint(0, 0) || (step.x() > 0 && step.x() == step.y()));
            }
        } else {
            // No gap, no overlap: the windows' areas add up to the area.
            QCOMPARE(covered, long(area.width()) * area.height());
            QRect united;
            for (QMdiSubWindow *sub : subs)
                united |= sub->geometry();
            QCOMPARE(united, area);
            for (QMdiSubWindow *sub : subs)
                QVERIFY(sub->height() > 2 * titleBar);
        }
    }

    // A maximised document window and its source box fill the area.
    void maximisedWindowFillsTheArea()
    {
        startMainWindow();
        QMdiSubWindow *sub = open("a.html");
        sub->showMaximized();
        QCoreApplication::processEvents();
        QCOMPARE(sub->geometry(), visibleArea(*w));
        verifyFilled(sub);
    }

    // A click on a tab shows all of its window: moved back inside the
    // area, shrunk to it when larger, restored when minimised.
    void tabClickShowsTheWholeWindow_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("below right") << "below right";
        QTest::newRow("above left") << "above left";
        QTest::newRow("larger than the area") << "larger";
        QTest::newRow("minimised") << "minimised";
    }
    void tabClickShowsTheWholeWindow()
    {
        QFETCH(QString, state);
        startMainWindow();
        QMdiSubWindow *a = open("a.html");
        QMdiSubWindow *b = open("b.html");
        const QRect area = visibleArea(*w);
        if (state == QLatin1String("below right"))
            a->setGeometry(area.right() - 60, area.bottom() - 50, 300, 200);
        else if (state == QLatin1String("above left"))
            a->setGeometry(-250, -150, 300, 200);
        else if (state == QLatin1String("larger"))
            a->setGeometry(10, 10, area.width() + 300, area.height() + 200);
        else
            a->showMinimized();
        w->MDIClient->setActiveSubWindow(b);
        QCoreApplication::processEvents();

        QTabBar *strip = w->TabStrip1;
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(0).center());
        QCOMPARE(w->MDIClient->activeSubWindow(), a);
        QVERIFY(!a->isMinimized());
        QVERIFY(area.contains(a->geometry()));
        QVERIFY(a->width() >= qMin(300, area.width()));
        verifyFilled(a);

        // A window that is already in view stays where it is.
        const QRect before = b->geometry();
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(1).center());
        QCOMPARE(w->MDIClient->activeSubWindow(), b);
        QCOMPARE(b->geometry(), before);
    }

    // The source box shows the desktop's fixed-width font at its size.
    // The desktop's fixed-width font at its size, in a face truly of fixed
    // pitch: where "monospace" resolves to a face with wide glyphs beside
    // the narrow ones, an installed fixed-pitch family stands in.
    void sourceBoxUsesTheFixedWidthFont()
    {
        startMainWindow();
        open("a.html");
        QPlainTextEdit *box = w->activeSourceBox();
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(box->font().family(), fixedWidthFont().family());
        if (QFontInfo(fixed).fixedPitch())
            QCOMPARE(box->font().family(), fixed.family());
        QCOMPARE(box->font().pointSizeF(), fixed.pointSizeF());
        QVERIFY(QFontInfo(box->font()).fixedPitch());
        const QFontMetrics metrics(box->font());
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")));
    }

    // The choice, on machines with and without each kind of face.
    void fixedPitchFamilyChosen_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("fixed");  // the families of fixed pitch
        QTest::addColumn<QString>("chosen");
        QTest::newRow("desktop face of fixed pitch")
            << "monospace" << QStringList{"DejaVu Sans Mono", "DejaVu Sans"} << QStringList{"monospace", "DejaVu Sans Mono"}
            << "monospace";
        QTest::newRow("desktop face with wide glyphs, a usual one installed")
            << "monospace" << QStringList{"Aardvark Mono", "Noto Sans Mono", "Liberation Mono", "DejaVu Sans"}
            << QStringList{"Aardvark Mono", "Liberation Mono"} << "Liberation Mono";
        QTest::newRow("a usual one of another letter case")
            << "monospace" << QStringList{"dejavu sans mono"} << QStringList{"DejaVu Sans Mono"} << "DejaVu Sans Mono";
        QTest::newRow("only an unusual one") << "monospace" << QStringList{"DejaVu Sans", "Aardvark Mono"}
                                             << QStringList{"Aardvark Mono"} << "Aardvark Mono";
        QTest::newRow("none of fixed pitch") << "monospace" << QStringList{"Noto Sans Mono", "DejaVu Sans"}
                                             << QStringList{} << "monospace";
    }
    void fixedPitchFamilyChosen()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, fixed);
        QFETCH(QString, chosen);
        const auto fixedPitch = [&](const QString &family) { return fixed.contains(family, Qt::CaseInsensitive); };
        QCOMPARE(chooseFixedPitchFamily(desktop, installed, fixedPitch), chosen);
    }
};

QTEST_MAIN(TestDocumentWindows)
#include "test_document_windows.moc"
