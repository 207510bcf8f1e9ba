/*
 * Checks the pure geometry helpers in WindowPlacement.h: splitting an area into bands, stepping
 * cascaded windows, pulling a window inside an area, and refitting a window when the area changes.
 * Each test calls a helper with fixed rectangles and compares the result with exact QRects or
 * QPoints, so the rounding and edge rules are pinned to the pixel. No widgets are made, so every
 * case is plain arithmetic on the data rows.
 */
#include "WindowPlacement.h"

#include <QtTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void tileGeometries_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<QRect>>("expected");
        // The column holds the orientation as an int, and tileGeometries casts it back to
        // Qt::Orientation before the call.
        const int across = Qt::Horizontal;
        const int down = Qt::Vertical;
        QTest::newRow("one fills the area") << QRect(0, 0, 700, 500) << 1 << down << QList<QRect>{{0, 0, 700, 500}};
        // 701 / 3 is 233 with 2 left over: the first band gets 233 and the last two get 234 each,
        // so 233 + 234 + 234 covers all 701 rows and each band starts where the previous one ends.
        QTest::newRow("three down, 701 high: no pixel row lost")
            << QRect(0, 0, 640, 701) << 3 << down
            << QList<QRect>{{0, 0, 640, 233}, {0, 233, 640, 234}, {0, 467, 640, 234}};
        // The same split across the width: 800 / 3 is 266 with 2 left over, giving 266, 267 and
        // 267, so the extra pixels go to the later bands.
        QTest::newRow("three across, 800 wide")
            << QRect(0, 0, 800, 400) << 3 << across
            << QList<QRect>{{0, 0, 266, 400}, {266, 0, 267, 400}, {533, 0, 267, 400}};
        // The bands are offset by the area's own left and top, not placed from 0, 0.
        QTest::newRow("an area not at the origin")
            << QRect(10, 20, 100, 50) << 2 << across << QList<QRect>{{10, 20, 50, 50}, {60, 20, 50, 50}};
        // A count of zero gives an empty list, not a single band.
        QTest::newRow("none") << QRect(0, 0, 100, 100) << 0 << down << QList<QRect>{};
    }
    void tileGeometries()
    {
        QFETCH(QRect, area);
        QFETCH(int, count);
        QFETCH(int, orientation);
        QFETCH(QList<QRect>, expected);
        const QList<QRect> bands = ::tileGeometries(area, count, Qt::Orientation(orientation));
        QCOMPARE(bands, expected);
    }

    // Whatever the count, the bands meet edge to edge and end at the
    // area's far edge.
    void tileGeometriesLeaveNoGap()
    {
        // An odd width and height, so most counts from 1 to 40 do not divide evenly and the
        // leftover pixels must be handed out.
        const QRect area(0, 0, 997, 613);
        for (int count = 1; count <= 40; ++count) {
            for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
                const QList<QRect> bands = ::tileGeometries(area, count, orientation);
                QCOMPARE(bands.size(), count);
                // The bands fill the area with no gap or overlap when both hold: their summed
                // areas equal the area's, and their union is the area itself.
                long covered = 0;
                QRect united;
                for (int i = 0; i < count; ++i) {
                    covered += long(bands[i].width()) * bands[i].height();
                    united |= bands[i];
                    // QRect::right() is left + width - 1, so a band whose left is one past the
                    // previous band's right() touches it with no pixel shared.
                    if (i > 0 && orientation == Qt::Horizontal)
                        QCOMPARE(bands[i].left(), bands[i - 1].right() + 1);
                    if (i > 0 && orientation == Qt::Vertical)
                        QCOMPARE(bands[i].top(), bands[i - 1].bottom() + 1);
                }
                QCOMPARE(united, area);
                QCOMPARE(covered, long(area.width()) * area.height());
            }
        }
    }

    void nextCascadePosition_data()
    {
        QTest::addColumn<QPoint>("previous");
        QTest::addColumn<QPoint>("expected");
        // Area 800 x 600, windows 600 x 450, step 25.
        QTest::newRow("first step") << QPoint(0, 0) << QPoint(25, 25);
        // 175 + 600 = 775 is within 800, and 150 + 450 = 600 just reaches the bottom, so this step
        // still fits.
        QTest::newRow("last step that fits") << QPoint(150, 125) << QPoint(175, 150);
        // 126 + 25 = 151, and 151 + 450 = 601 passes the bottom edge, so the cascade starts again
        // at the area's top left.
        QTest::newRow("bottom edge reached") << QPoint(160, 126) << QPoint(0, 0);
        // 176 + 25 = 201, and 201 + 600 = 801 passes the right edge, so the cascade starts again
        // at the top left.
        QTest::newRow("right edge reached") << QPoint(176, 0) << QPoint(0, 0);
        // -100 + 25 = -75 is still above the area's top, so the position is reset rather than
        // kept.
        QTest::newRow("previous moved above the area") << QPoint(10, -100) << QPoint(0, 0);
    }
    void nextCascadePosition()
    {
        QFETCH(QPoint, previous);
        QFETCH(QPoint, expected);
        const QRect area(0, 0, 800, 600);
        // The cascade window is three quarters of the area on each axis: 800 * 3 / 4 = 600 and 600
        // * 3 / 4 = 450.
        const QSize size = cascadeWindowSize(area.size());
        QCOMPARE(size, QSize(600, 450));
        QCOMPARE(::nextCascadePosition(area, previous, size, 25), expected);
    }

    void fittedInside_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        // Area 800 x 600.
        QTest::newRow("inside stays") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        // 700 + 300 = 1000 passes 800, so the window moves left to 800 - 300 = 500; 550 + 200 =
        // 750 passes 600, so it moves up to 400. Its size stays.
        QTest::newRow("past the bottom right") << QRect(700, 550, 300, 200) << QRect(500, 400, 300, 200);
        QTest::newRow("above and left") << QRect(-250, -150, 300, 200) << QRect(0, 0, 300, 200);
        // A window larger than the area on both axes is cut down to the area and placed at its
        // origin.
        QTest::newRow("wider and taller") << QRect(40, 30, 1000, 900) << QRect(0, 0, 800, 600);
        // Only the width is cut, to 800, and x goes to 0; the height and y are left as they were.
        QTest::newRow("wider only") << QRect(-40, 100, 900, 200) << QRect(0, 100, 800, 200);
    }
    void fittedInside()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        QCOMPARE(::fittedInside(window, QRect(0, 0, 800, 600)), expected);
    }

    void followingArea_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QRect>("expected");
        // The area changes to 800 x 600 (three quarters: 600 x 450).
        QTest::newRow("placed, area grew") << QRect(0, 0, 450, 300) << true << QRect(0, 0, 600, 450);
        QTest::newRow("placed, area shrank") << QRect(0, 0, 900, 600) << true << QRect(0, 0, 600, 450);
        QTest::newRow("placed one step on") << QRect(25, 25, 900, 600) << true << QRect(25, 25, 600, 450);
        // At 300, 200 the new 600 x 450 size would reach 900 and 650, so the window moves back to
        // 200, 150 to end at the area's edges.
        QTest::newRow("placed near the far corner") << QRect(300, 200, 900, 600) << true << QRect(200, 150, 600, 450);
        // A window the user placed keeps its size and position when it already fits.
        QTest::newRow("user's, inside") << QRect(100, 50, 300, 200) << false << QRect(100, 50, 300, 200);
        // 700 + 300 passes 800, so the window moves to x = 500; its size stays.
        QTest::newRow("user's, past the right edge") << QRect(700, 50, 300, 200) << false << QRect(500, 50, 300, 200);
        // Wider than the area, so the width is cut to 800 and x becomes 0, as fittedInside does.
        QTest::newRow("user's, wider than the area") << QRect(100, 50, 1000, 200) << false << QRect(0, 50, 800, 200);
    }
    void followingArea()
    {
        QFETCH(QRect, window);
        QFETCH(bool, placed);
        QFETCH(QRect, expected);
        QCOMPARE(::followingArea(window, placed, QRect(0, 0, 800, 600)), expected);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
