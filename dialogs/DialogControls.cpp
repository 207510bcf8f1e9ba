/*
 * Shared helpers for the dialogs. They build named buttons that Enter does not press, and they
 * turn line edits into digit-only number boxes and read their value. They attach up and down
 * arrows that step a box's number within a range by writing new text into it. For colours, they
 * open the main window's colour dialog and paint a box in a colour with readable text.
 */
#include "DialogControls.h"

#include "CommonDialog.h"
#include "CommonText.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"

#include <QColor>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

QPushButton *dialogButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// Every non-digit is dropped, and the cursor moves left once for each one dropped before it. For
// "1a2b3" with the cursor at 4, the result is "123" with the cursor at 2. Since it always answers
// Acceptable, nothing typed is ever refused outright.
QValidator::State DigitsOnlyValidator::validate(QString &input, int &pos) const
{
    QString digits;
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else if (i < pos)
            --newPos;
    }
    input = digits;
    pos = newPos;
    return Acceptable;
}

void acceptDigitsOnly(QLineEdit *box)
{
    box->setValidator(new DigitsOnlyValidator(box));
}

// Non-digits are skipped and the value is built in 64 bits. It returns INT_MAX as soon as that is
// passed, so very long digit strings cannot overflow.
int boxValue(const QLineEdit *box)
{
    qint64 value = 0;
    for (const QChar c : box->text()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        value = value * 10 + (c.unicode() - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return int(value);
}

// The arrows never take the focus and repeat while held down. Their heights split the box's
// height: for 23 the up arrow is 11 and the down arrow 12, together as tall as the box.
UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum)
{
    auto makeArrow = [this](Qt::ArrowType arrow, int step) {
        auto *b = new QToolButton(this);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        connect(b, &QToolButton::clicked, this, [this, step] { stepBy(step); });
        return b;
    };
    upButton = makeArrow(Qt::UpArrow, 1);
    downButton = makeArrow(Qt::DownArrow, -1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upButton);
    layout->addWidget(downButton);
    const int height = buddy->sizeHint().height();
    upButton->setFixedSize(height, height / 2);
    downButton->setFixedSize(height, height - height / 2);
}

QWidget *withArrows(QLineEdit *box, UpDown *arrows, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(box);
    layout->addWidget(arrows);
    // The stretch keeps the box and arrows at their own widths on the left of the row.
    layout->addStretch();
    return holder;
}

// The box's text is not clamped here; the new range applies from the next step.
void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void UpDown::stepBy(int steps)
{
    // The number the box begins with, whole part and fraction ("12.5");
    // the whole part moves and the fraction stays as typed. A box that
    // holds no number counts as 0.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([0-9]*)(?:\\.([0-9]*))?"));
    const QRegularExpressionMatch match = leadingNumber.match(m_buddy->text());
    qint64 whole = 0;
    for (const QChar c : match.captured(1))
        whole = qMin<qint64>(whole * 10 + (c.unicode() - '0'), INT_MAX);
    const QString fraction = match.captured(2);
    const bool partOfOne = std::any_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c != QLatin1Char('0'); });
    const qint64 value = whole + steps;
    if (value < m_minimum) {
        m_buddy->setText(QString::number(m_minimum));
        return;
    }
    // A nonzero fraction at the maximum would lie above it. With a maximum of 10, "9.5" up gives
    // "10", while "9.0" up gives "10.0". Below the minimum, the box gets the bare minimum with no
    // fraction.
    if (value > m_maximum || (value == m_maximum && partOfOne)) {
        m_buddy->setText(QString::number(m_maximum));
        return;
    }
    m_buddy->setText(QString::number(value) + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction));
}

QString chooseHexColor(QWidget *owner)
{
    MainWindowLink *link = mainWindowLink();
    // Without the main window link there is no colour dialog to show, so objectNotSet is thrown.
    if (!link)
        throw objectNotSet();
    CommonDialog &dialog = link->commonDialog();
    dialog.Flags = CdlFlags::ColorFullOpen;
    dialog.CancelError = true;
    dialog.ShowColor(owner);
    return QLatin1Char('#') + colorToHex(dialog.Color);
}

bool focusArrivesByMove(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    // A return from a pop-up menu or from another window does not count as a move.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

QColor textColorOn(const QColor &background)
{
    // The cut is at lightness 0.5: pure blue has exactly 0.5 and so gets black text.
    return background.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

void paintBox(QWidget *box, const QColor &color)
{
    // Both Base and Window are set, so edit fields and plain widgets alike show the colour.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    const QColor text = textColorOn(color);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    box->setPalette(palette);
}

void unpaintBox(QWidget *box)
{
    box->setPalette(QPalette());
}

bool isHexColor(const QString &text)
{
    // The anchors require exactly six digits, so "#FFF" and "#FFFFFF00" both fail.
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return pattern.match(text).hasMatch();
}
