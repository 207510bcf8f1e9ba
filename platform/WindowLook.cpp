#include "WindowLook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QHeaderView>
#include <QSpacerItem>
#include <QTreeView>

int titleBarWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Beside the title: the window's icon and up to three buttons, each
    // about a line and a half wide, and the bar's padding.
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

QSpacerItem *titleSpacer(const QString &title)
{
    return new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

void fitColumnsToHeaders(QTreeView *list)
{
    QHeaderView *header = list->header();
    for (int column = 0; column < header->count(); ++column) {
        // The hint is the header text at the header's font, plus the sort
        // arrow while the header shows one.
        const int needed = header->sectionSizeHint(column);
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
}

QPixmap paintedPixmap(const std::function<void(QPainter &)> &paint, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    paint(p);
    p.end();
    return pixmap;
}

QIcon paintedIcon(const std::function<void(QPainter &)> &paint)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(paintedPixmap(paint, size));
    return icon;
}
