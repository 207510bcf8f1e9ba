/*
 * Draws the icons of the two companion programs by passing paintedIcon a lambda that paints each
 * one with QPainter. Neither function keeps state between calls.
 */
#include "CompanionIcons.h"

#include "WindowLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

QIcon letterfoldIcon()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(QPen(QColor(0x1d, 0x5e, 0x4f), 0.8));
        p.setBrush(QColor(0x2e, 0x8b, 0x74));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font(QStringLiteral("Sans"));
        font.setBold(true);
        font.setPixelSize(11);
        // The letters become a path that is filled, so they are white with no outline: the capital
        // at 11 pixels and the small letter at 8, on the same baseline, y 12.5.
        QPainterPath letters;
        letters.addText(QPointF(1.3, 12.5), font, QStringLiteral("A"));
        font.setPixelSize(8);
        letters.addText(QPointF(9.0, 12.5), font, QStringLiteral("a"));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(letters);
    });
}

QIcon pathglassIcon()
{
    return paintedIcon([](QPainter &p) {
        const QColor lensEdge(0x1b, 0x4a, 0x7a);
        p.setPen(QPen(QColor(0x6b, 0x6b, 0x6b), 0.8));
        p.setBrush(Qt::white);
        // The page, with its top right corner cut off.
        p.drawPolygon(QPolygonF({{1.5, 0.5}, {8.5, 0.5}, {11.5, 3.5}, {11.5, 14.5}, {1.5, 14.5}}));
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0.8));
        for (qreal y : {4.0, 6.0, 8.0})
            p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
        // The handle is drawn first, so the lens ring and its part-transparent fill (alpha 200)
        // cover its inner end.
        p.setPen(QPen(lensEdge, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.3, 12.3), QPointF(14.8, 14.8));
        p.setPen(QPen(lensEdge, 1.3));
        p.setBrush(QColor(0x9c, 0xc8, 0xf0, 200));
        p.drawEllipse(QPointF(9.5, 9.5), 3.8, 3.8);
    });
}
