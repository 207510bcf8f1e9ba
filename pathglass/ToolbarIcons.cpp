/*
 * Gives each toolbar key its icon. toolbarIcon asks the desktop theme for the icon name that
 * themeName maps the key to, and falls back to the picture that paint draws for the same key,
 * which is passed to paintedIcon as a callback. The arrow shapes share one fill and one edge
 * colour through triangle and bar. programIcon hands on the companion icon shown by the program's
 * window.
 */
#include "ToolbarIcons.h"
#include "CompanionIcons.h"
#include "WindowLook.h"

#include <QPainter>
#include <QPolygonF>

namespace pathglass {

namespace {

const QColor kArrow(0x2a, 0x6f, 0xb5);
const QColor kArrowEdge(0x1b, 0x4a, 0x7a);

// Sets its own pen and brush on each call, so a shape drawn before it never leaves another colour
// behind.
void triangle(QPainter &p, QPointF a, QPointF b, QPointF c)
{
    p.setPen(QPen(kArrowEdge, 0.8));
    p.setBrush(kArrow);
    p.drawPolygon(QPolygonF({a, b, c}));
}

// An upright bar 2 wide, spanning y 3 to 13 like the triangles: "home" puts it left of a
// left-pointing triangle, "last" right of a right-pointing one.
void bar(QPainter &p, qreal x)
{
    p.setPen(QPen(kArrowEdge, 0.8));
    p.setBrush(kArrow);
    p.drawRect(QRectF(x, 3, 2, 10));
}

// Painted on a 16 by 16 grid, scaled to the size asked for.
void paint(QPainter &p, const QString &key)
{
    // A key matching none of the branches paints nothing.
    if (key == QLatin1String("open")) {
        p.setPen(QPen(QColor(0x8a, 0x6a, 0x1c), 1));
        p.setBrush(QColor(0xe8, 0xb9, 0x4a));
        p.drawPolygon(QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
        p.setBrush(QColor(0xf6, 0xd7, 0x80));
        p.drawRect(QRectF(1.5, 7, 13, 6.5));
    } else if (key == QLatin1String("home")) {
        bar(p, 3);
        triangle(p, {13, 3}, {13, 13}, {6, 8});
    } else if (key == QLatin1String("back")) {
        triangle(p, {11, 3}, {11, 13}, {4, 8});
    } else if (key == QLatin1String("next")) {
        triangle(p, {5, 3}, {5, 13}, {12, 8});
    } else if (key == QLatin1String("last")) {
        triangle(p, {3, 3}, {3, 13}, {10, 8});
        bar(p, 11);
    } else if (key == QLatin1String("about")) {
        p.setPen(QPen(kArrowEdge, 0.8));
        p.setBrush(kArrow);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        // The "i" has no outline: a white dot above a white stem.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 3.5, 2, 2));
        p.drawRect(QRectF(7, 7, 2, 5.5));
    }
}

// An unknown key gives an empty name, which matches no theme icon.
QString themeName(const QString &key)
{
    if (key == QLatin1String("open")) return QStringLiteral("document-open");
    if (key == QLatin1String("home")) return QStringLiteral("go-first");
    if (key == QLatin1String("back")) return QStringLiteral("go-previous");
    if (key == QLatin1String("next")) return QStringLiteral("go-next");
    if (key == QLatin1String("last")) return QStringLiteral("go-last");
    if (key == QLatin1String("about")) return QStringLiteral("help-about");
    return QString();
}

} // namespace

QIcon drawnIcon(const QString &key)
{
    return paintedIcon([&key](QPainter &p) { paint(p, key); });
}

QIcon programIcon()
{
    return pathglassIcon();
}

QIcon toolbarIcon(const QString &key)
{
    // The theme's icon comes first; the drawn fallback is built on every call, even when the theme
    // has the icon.
    return QIcon::fromTheme(themeName(key), drawnIcon(key));
}

} // namespace pathglass
