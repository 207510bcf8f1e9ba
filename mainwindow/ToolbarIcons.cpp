/*
 * Gives every toolbar button its icon, chosen by toolbarIcon in a fixed order. A button named in
 * themeNames gets that theme icon if the current theme has it. Otherwise the button gets a picture
 * drawn on a 16-by-16 grid, from the drawings table or, for two buttons, from CompanionIcons.h.
 * Failing both, it gets a badge with the tooltip's first letter. Buttons are named "toolbar.key"
 * by buttonName, which is also how the tables are keyed. Drawn pictures go through
 * DrawnIconEngine, which paints a size only when first asked for and keeps the result.
 */
#include "ToolbarIcons.h"

#include "CompanionIcons.h"
#include "WindowLook.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>
#include <functional>

namespace {

// A picture painted on a grid of 16 by 16 when a size is first asked for:
// the window starts without painting some forty pictures in six sizes.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(std::function<void(QPainter &)> paint) : m_paint(std::move(paint)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Only the smaller side counts, so a 24-by-16 request is painted and cached as 16 by 16.
        const int side = qMin(size.width(), size.height());
        // The side sits above the eight bits the mode needs: 22 pixels in Disabled mode (1) give
        // 22 << 8 | 1 = 5633.
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto cached = m_pixmaps.constFind(key); cached != m_pixmaps.constEnd())
            return *cached;
        QPixmap picture = paintedPixmap(m_paint, side);
        // Normal and Active share one painting. Disabled and Selected are derived from it by the
        // style's own look for that mode.
        if (mode != QIcon::Normal && mode != QIcon::Active) {
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        // The state is ignored, so a checked button shows the same picture as an unchecked one.
        Q_UNUSED(state);
        // Nothing here removes entries, so the cache holds one pixmap per side and mode asked for.
        m_pixmaps.insert(key, picture);
        return picture;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Painting goes through pixmap, so it uses and fills the same cache.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        // Matches the square side that pixmap paints.
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // These are sizes a style may pick from; any other size is still painted on request.
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }
    // A copy shares the painting function but starts with an empty cache.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_paint); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    std::function<void(QPainter &)> m_paint;
    QHash<quint64, QPixmap> m_pixmaps;
};

QIcon drawnIcon(std::function<void(QPainter &)> paint)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(std::move(paint)));
}

QString buttonName(const QString &toolbar, const QString &key)
{
    // "Toolbar1" and "Save As" give "Toolbar1.Save As", with the space kept, and that is how the
    // tables below are keyed.
    return toolbar + QLatin1Char('.') + key;
}

const QHash<QString, QString> &themeNames()
{
    // Icon theme names passed to QIcon::fromTheme. A key must match the button name exactly,
    // spaces and letter case included.
    static const QHash<QString, QString> names = {
        {QStringLiteral("Toolbar1.New"), QStringLiteral("document-new")},
        {QStringLiteral("Toolbar1.Open"), QStringLiteral("document-open")},
        {QStringLiteral("Toolbar1.Save"), QStringLiteral("document-save")},
        {QStringLiteral("Toolbar1.Save As"), QStringLiteral("document-save-as")},
        {QStringLiteral("Toolbar1.Print"), QStringLiteral("document-print")},
        {QStringLiteral("Toolbar1.Find"), QStringLiteral("edit-find")},
        {QStringLiteral("Toolbar1.findReplace"), QStringLiteral("edit-find-replace")},
        {QStringLiteral("Toolbar1.Copy"), QStringLiteral("edit-copy")},
        {QStringLiteral("Toolbar1.Cut"), QStringLiteral("edit-cut")},
        {QStringLiteral("Toolbar1.Paste"), QStringLiteral("edit-paste")},
        {QStringLiteral("Toolbar1.Undo"), QStringLiteral("edit-undo")},
        {QStringLiteral("Toolbar1.Delete"), QStringLiteral("edit-delete")},
        {QStringLiteral("Toolbar1.Links"), QStringLiteral("insert-link")},
        {QStringLiteral("Toolbar1.Image"), QStringLiteral("insert-image")},
        {QStringLiteral("Toolbar1.Scripts"), QStringLiteral("text-x-script")},
        {QStringLiteral("Toolbar1.Special Chars"), QStringLiteral("accessories-character-map")},
        {QStringLiteral("Toolbar1.Format"), QStringLiteral("format-indent-more")},
        {QStringLiteral("Toolbar1.Quick Format"), QStringLiteral("preferences-desktop-font")},
        {QStringLiteral("Toolbar1.Center"), QStringLiteral("format-justify-center")},
        {QStringLiteral("Toolbar1.Right"), QStringLiteral("format-justify-right")},
        {QStringLiteral("Toolbar1.Bold"), QStringLiteral("format-text-bold")},
        {QStringLiteral("Toolbar1.Italics"), QStringLiteral("format-text-italic")},
        {QStringLiteral("Toolbar1.Underline"), QStringLiteral("format-text-underline")},
        {QStringLiteral("Toolbar1.About"), QStringLiteral("help-about")},
        {QStringLiteral("Toolbar1.Exit"), QStringLiteral("application-exit")},
        {QStringLiteral("Toolbar2.np"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("Toolbar2.calc"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("Toolbar2.exp"), QStringLiteral("system-file-manager")},
        {QStringLiteral("Toolbar2.quick_file"), QStringLiteral("folder")},
        {QStringLiteral("Toolbar4.Preview"), QStringLiteral("web-browser")},
    };
    return names;
}

// ---- Drawing, on a grid of 16 by 16 ----

const QColor kInk(0x2e, 0x34, 0x36);
// The colours of the drawings below, shared so that the pictures look alike.
const QColor kEdge(0x55, 0x57, 0x53);
const QColor kPaper(0xfc, 0xfc, 0xfb);
const QColor kBlue(0x34, 0x65, 0xa4);
const QColor kLightBlue(0xb6, 0xd0, 0xee);
const QColor kGreen(0x4e, 0x9a, 0x06);
const QColor kRed(0xcc, 0x00, 0x00);
const QColor kYellow(0xfc, 0xe9, 0x4f);
const QColor kFolder(0xe9, 0xb9, 0x6e);
const QColor kFolderEdge(0x8f, 0x59, 0x02);
const QColor kButtonFace(0xe4, 0xe4, 0xe0);

void box(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge = kEdge, qreal radius = 0)
{
    // A pen one unit wide on coordinates ending in .5 covers whole pixels at the 16-pixel size,
    // instead of spreading over two.
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
}

void line(QPainter &p, QPointF a, QPointF b, const QColor &color, qreal width = 1)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

void glyphs(QPainter &p, const QString &text, const QRectF &r, const QColor &color, int pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("Sans"));
    font.setBold(bold);
    // pixelSize is in the same grid units as the rectangles.
    font.setPixelSize(pixelSize);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // The text is centred by the bounds of its outline rather than by font metrics, so letters
    // without descenders still sit in the middle of r.
    path.translate(r.center() - bounds.center());
    // Only the outline is filled; a pen would thicken the small letters.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

void page(QPainter &p)
{
    p.setPen(QPen(kEdge, 1));
    p.setBrush(kPaper);
    // A page whose upper right corner is cut by a diagonal from (10.5, 0.5) to (13.5, 3.5).
    p.drawPolygon(QPolygonF({{2.5, 0.5}, {10.5, 0.5}, {13.5, 3.5}, {13.5, 15.5}, {2.5, 15.5}}));
}

void folder(QPainter &p)
{
    p.setPen(QPen(kFolderEdge, 1));
    p.setBrush(kFolder);
    // The folder's back, with its tab rising from x 0.5 to 5.5; the lighter front is drawn over
    // its lower part.
    p.drawPolygon(QPolygonF({{0.5, 3.5}, {5.5, 3.5}, {7, 5}, {13.5, 5}, {13.5, 13.5}, {0.5, 13.5}}));
    p.setBrush(kFolder.lighter(112));
    p.drawRect(QRectF(0.5, 6.5, 13, 7));
}

// A text box of a form: white, sunken edge.
void entryBox(QPainter &p, const QRectF &r)
{
    box(p, r, Qt::white, kEdge);
}

// A push button of a form.
void pushButton(QPainter &p, const QRectF &r)
{
    // Lit from above: white at the top edge, shading to the darkened face colour at the bottom.
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, kButtonFace.darker(108));
    p.setPen(QPen(kEdge, 1));
    p.setBrush(face);
    p.drawRoundedRect(r, 2, 2);
}

void arrowHead(QPainter &p, QPointF tip, QPointF back1, QPointF back2, const QColor &color)
{
    // The thin round-joined pen softens the triangle's corners in the same colour.
    p.setPen(QPen(color, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPolygon(QPolygonF({tip, back1, back2}));
}

const QHash<QString, std::function<void(QPainter &)>> &drawings()
{
    // Pictures keyed by button name; toolbarIcon uses one only for a button that has no theme
    // name.
    static const QHash<QString, std::function<void(QPainter &)>> paint = {
        {QStringLiteral("Toolbar1.Table"), [](QPainter &p) {
             box(p, QRectF(0.5, 1.5, 15, 13), kPaper);
             p.setPen(Qt::NoPen);
             p.setBrush(kLightBlue);
             // The header row, filled light blue beneath the grid lines.
             p.drawRect(QRectF(1, 2, 14, 3.5));
             p.setPen(QPen(kEdge, 1));
             // Two row lines and two column lines split the table into three by three cells.
             for (qreal y : {5.5, 9.5})
                 p.drawLine(QPointF(0.5, y), QPointF(15.5, y));
             for (qreal x : {5.5, 10.5})
                 p.drawLine(QPointF(x, 1.5), QPointF(x, 14.5));
         }},
        {QStringLiteral("Toolbar1.Tags"), [](QPainter &p) {
             box(p, QRectF(0.5, 2.5, 15, 11), QColor(0xfd, 0xf0, 0xd5), QColor(0xc4, 0x7a, 0x0d), 2);
             glyphs(p, QStringLiteral("<>"), QRectF(0, 2, 16, 12), kBlue, 11);
         }},
        {QStringLiteral("Toolbar1.BR"), [](QPainter &p) {
             // The return arrow: down the right, back to the left.
             p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(Qt::NoBrush);
             // The line ends at x 6, just inside the arrowhead's base at 6.5, so the two join
             // without a gap.
             p.drawPolyline(QPolygonF({{13, 2}, {13, 10}, {6, 10}}));
             arrowHead(p, {1.5, 10}, {6.5, 6}, {6.5, 14}, kBlue);
         }},
        {QStringLiteral("Toolbar1.para"), [](QPainter &p) {
             glyphs(p, QString(QChar(0x00B6)), QRectF(0, 0, 16, 16), kBlue, 16);
         }},
        {QStringLiteral("Toolbar1.color"), [](QPainter &p) {
             const QColor swatches[] = {kRed, QColor(0xf5, 0x79, 0x00), kGreen, kBlue};
             const QPointF places[] = {{1, 1}, {8.5, 1}, {1, 8.5}, {8.5, 8.5}};
             // Four 6.5-unit swatches in two rows, each edged in a darker shade of its own colour.
             for (int i = 0; i < 4; ++i)
                 box(p, QRectF(places[i], QSizeF(6.5, 6.5)), swatches[i], swatches[i].darker(150), 1);
         }},
        {QStringLiteral("Toolbar2.sp"), [](QPainter &p) {
             p.setPen(QPen(QColor(0xc4, 0xa0, 0x00), 1));
             p.setBrush(kYellow);
             p.drawPolygon(QPolygonF({{1.5, 1.5}, {14.5, 1.5}, {14.5, 10.5}, {10.5, 14.5}, {1.5, 14.5}}));
             p.setBrush(QColor(0xed, 0xd4, 0x00));
             p.drawPolygon(QPolygonF({{14.5, 10.5}, {10.5, 10.5}, {10.5, 14.5}}));
             // Three lines of writing. For y 11 the line stops at x 8.5, short of the folded
             // corner that starts at 10.5; y 5 and 8 run to 12.5.
             for (qreal y : {5.0, 8.0, 11.0})
                 line(p, {3.5, y}, {y < 10 ? 12.5 : 8.5, y}, QColor(0x8f, 0x75, 0x00));
         }},
        {QStringLiteral("Toolbar2.DocumentAssistant"), [](QPainter &p) {
             box(p, QRectF(0.5, 1.5, 15, 13), kPaper);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xd3, 0xd7, 0xcf));
             // A grey side strip holding a filled and an empty small box, beside three text lines.
             p.drawRect(QRectF(1, 2, 5, 12));
             box(p, QRectF(2, 3.5, 3, 3), kBlue, kBlue.darker(130));
             box(p, QRectF(2, 8.5, 3, 3), Qt::white);
             for (qreal y : {4.5, 7.5, 10.5})
                 line(p, {8, y}, {13.5, y}, QColor(0x88, 0x8a, 0x85));
         }},
        {QStringLiteral("Toolbar3.form_open"), [](QPainter &p) {
             page(p);
             // A page with two text boxes and a button.
             entryBox(p, QRectF(4.5, 3.5, 7, 2.5));
             entryBox(p, QRectF(4.5, 7.5, 7, 2.5));
             pushButton(p, QRectF(6.5, 11.5, 5, 2.5));
         }},
        {QStringLiteral("Toolbar3.form_text"), [](QPainter &p) {
             entryBox(p, QRectF(0.5, 4.5, 15, 7));
             glyphs(p, QStringLiteral("ab"), QRectF(1, 4.5, 8, 7), kInk, 8, false);
             // The vertical stroke after the text is a caret.
             line(p, {12, 6}, {12, 10}, kBlue);
         }},
        {QStringLiteral("Toolbar3.form_textarea"), [](QPainter &p) {
             entryBox(p, QRectF(0.5, 1.5, 15, 13));
             for (qreal y : {4.5, 7.5, 10.5})
                 line(p, {2.5, y}, {10, y}, QColor(0x88, 0x8a, 0x85));
             // A scroll bar: its track, then a darker thumb near the top.
             box(p, QRectF(12, 2, 3, 12), kButtonFace, kButtonFace.darker(130));
             box(p, QRectF(12.5, 3.5, 2, 4), QColor(0xa0, 0xa2, 0x9d), QColor(0xa0, 0xa2, 0x9d));
         }},
        {QStringLiteral("Toolbar3.form_check"), [](QPainter &p) {
             entryBox(p, QRectF(1.5, 1.5, 13, 13));
             p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(Qt::NoBrush);
             // A check mark from lower left to upper right.
             p.drawPolyline(QPolygonF({{4, 8}, {7, 11}, {12, 4.5}}));
         }},
        {QStringLiteral("Toolbar3.form_radio"), [](QPainter &p) {
             p.setPen(QPen(kEdge, 1));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(5, 5, 6, 6));
         }},
        {QStringLiteral("Toolbar3.form_select"), [](QPainter &p) {
             entryBox(p, QRectF(0.5, 4.5, 15, 7));
             line(p, {2.5, 8}, {8, 8}, QColor(0x88, 0x8a, 0x85));
             box(p, QRectF(10.5, 5, 4.5, 6), kButtonFace, kButtonFace.darker(130));
             // The tip (y 9.5) lies below the base (y 6.8), so the arrow points down.
             arrowHead(p, {12.75, 9.5}, {11.25, 6.8}, {14.25, 6.8}, kInk);
         }},
        {QStringLiteral("Toolbar3.form_image"), [](QPainter &p) {
             pushButton(p, QRectF(0.5, 1.5, 15, 13));
             p.setPen(Qt::NoPen);
             p.setBrush(kLightBlue);
             p.drawRect(QRectF(2.5, 3.5, 11, 9));
             p.setBrush(kYellow.darker(110));
             p.drawEllipse(QRectF(9.5, 4.5, 3, 3));
             p.setBrush(kGreen);
             // Green hills under a light blue sky, with a sun in the upper right.
             p.drawPolygon(QPolygonF({{2.5, 12.5}, {6, 7}, {9, 10.5}, {10.5, 9}, {13.5, 12.5}}));
         }},
        {QStringLiteral("Toolbar3.form_hidden"), [](QPainter &p) {
             // A dashed edge and pale text mark a field that is there but not seen.
             p.setPen(QPen(QColor(0x88, 0x8a, 0x85), 1, Qt::DashLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(0.5, 4.5, 15, 7));
             glyphs(p, QStringLiteral("ab"), QRectF(0.5, 4.5, 15, 7), QColor(0xba, 0xbd, 0xb6), 8, false);
         }},
        {QStringLiteral("Toolbar3.form_pw"), [](QPainter &p) {
             entryBox(p, QRectF(0.5, 4.5, 15, 7));
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             for (qreal x : {3.5, 8.0, 12.5})
                 p.drawEllipse(QPointF(x, 8), 1.5, 1.5);
         }},
        {QStringLiteral("Toolbar3.form_reset"), [](QPainter &p) {
             pushButton(p, QRectF(0.5, 2.5, 15, 11));
             p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
             // The arc starts at 100 degrees and runs 280, leaving an 80-degree gap at the top.
             p.drawArc(QRectF(4.5, 4.5, 7, 7), 100 * 16, 280 * 16);
             // The head sits at the arc's start: at 100 degrees on a circle of radius 3.5 around
             // (8, 8), about (7.4, 4.6), next to the tip.
             arrowHead(p, {7.3, 4.2}, {9.8, 2.8}, {9.8, 6.0}, kRed);
         }},
        {QStringLiteral("Toolbar3.form_button"), [](QPainter &p) {
             pushButton(p, QRectF(0.5, 3.5, 15, 9));
             glyphs(p, QStringLiteral("OK"), QRectF(0.5, 3.5, 15, 9), kInk, 7);
         }},
        {QStringLiteral("Toolbar3.form_submit"), [](QPainter &p) {
             pushButton(p, QRectF(0.5, 3.5, 15, 9));
             // A shaft and head pointing right.
             line(p, {3.5, 8}, {9.5, 8}, kGreen, 2);
             arrowHead(p, {13, 8}, {9, 5}, {9, 11}, kGreen);
         }},
        {QStringLiteral("Toolbar4.Source"), [](QPainter &p) {
             page(p);
             glyphs(p, QStringLiteral("<>"), QRectF(2.5, 3, 11, 10), kBlue, 8);
         }},
        {QStringLiteral("Toolbar4.NoVDir"), [](QPainter &p) {
             folder(p);
             p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
             // A red cross over the folder's lower right corner.
             p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
             p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
         }},
        {QStringLiteral("Toolbar4.VDir"), [](QPainter &p) {
             folder(p);
             // A green arrow leaving the folder to the right, its tip at the grid's edge.
             line(p, {8.5, 12}, {12, 12}, kGreen, 2);
             arrowHead(p, {15.5, 12}, {12, 9}, {12, 15}, kGreen);
         }},
    };
    return paint;
}

QIcon badge(const QString &tooltip)
{
    // The tooltip "Preview" gives "P"; an empty tooltip gives a badge with no letter.
    const QString letter = tooltip.left(1).toUpper();
    return drawnIcon([letter](QPainter &p) {
        box(p, QRectF(0.5, 0.5, 15, 15), QColor(0xd3, 0xd7, 0xcf), kEdge, 3);
        glyphs(p, letter, QRectF(0, 0, 16, 16), kInk, 11);
    });
}

} // namespace

QString toolbarThemeIconName(const QString &toolbar, const QString &key)
{
    // An empty string for a button not in the table.
    return themeNames().value(buttonName(toolbar, key));
}

QIcon drawnToolbarIcon(const QString &toolbar, const QString &key)
{
    const QString name = buttonName(toolbar, key);
    // These two buttons take their pictures from CompanionIcons.h instead of the drawings table.
    if (name == QLatin1String("Toolbar2.pathglass"))
        return pathglassIcon();
    if (name == QLatin1String("Toolbar2.letterfold"))
        return letterfoldIcon();
    const auto paint = drawings().value(name);
    // value() returns an empty function for an unknown name; that tests false and gives a null
    // icon.
    return paint ? drawnIcon(paint) : QIcon();
}

QIcon toolbarIcon(const QString &toolbar, const QString &key, const QString &tooltip)
{
    const QString theme = toolbarThemeIconName(toolbar, key);
    // A button whose theme name the current theme lacks gets a badge, and its drawing, if any, is
    // never tried.
    if (theme.isEmpty()) {
        const QIcon drawn = drawnToolbarIcon(toolbar, key);
        return drawn.isNull() ? badge(tooltip) : drawn;
    }
    return QIcon::hasThemeIcon(theme) ? QIcon::fromTheme(theme) : badge(tooltip);
}
