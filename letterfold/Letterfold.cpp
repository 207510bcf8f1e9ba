#include "Letterfold.h"

#include "BrowserLauncher.h"
#include "ErrorReporter.h"
#include "WindowLook.h"

#include <QPainter>
#include <QPainterPath>

namespace letterfold {

void reportError(const QString &number, const QString &description)
{
    static const ErrorReportStyle style{QStringLiteral("An application error has occured:"), false};
    ::reportError(style, number, description);
}

void openInBrowser(const QString &target, QWidget *owner)
{
    companion::openInBrowser(target, owner);
}

void guard(const std::function<void()> &body)
{
    ::guard(&reportError, body);
}

QIcon programIcon()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(QPen(QColor(0x1d, 0x5e, 0x4f), 0.8));
        p.setBrush(QColor(0x2e, 0x8b, 0x74));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font(QStringLiteral("Sans"));
        font.setBold(true);
        font.setPixelSize(11);
        QPainterPath letters;
        letters.addText(QPointF(1.3, 12.5), font, QStringLiteral("A"));
        font.setPixelSize(8);
        letters.addText(QPointF(9.0, 12.5), font, QStringLiteral("a"));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(letters);
    });
}

} // namespace letterfold
