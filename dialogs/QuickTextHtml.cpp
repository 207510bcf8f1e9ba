/*
 * Wraps the text from the inside out: first a FONT tag, then the alignment, then each chosen style
 * in bit order. Each new wrap encloses everything before it.
 */
#include "QuickTextHtml.h"

#include <QStringList>

namespace {

// Entry i belongs to style bit 1 << i, so this order has to match TextStyle.
const char *const styleTags[TextStyle::Count] = {"B", "I", "U", "BLINK", "SUP", "SUB", "BIG", "SMALL", "STRIKE"};

void appendAttribute(QString &tag, QLatin1String name, const QString &value)
{
    // An empty value writes nothing.
    if (!value.isEmpty())
        tag += QLatin1Char(' ') + name + QLatin1String("=\"") + value + QLatin1Char('"');
}

} // namespace

QString textStyleTag(int index)
{
    // The index must lie between 0 and 8, since it reads the table directly.
    return QString::fromLatin1(styleTags[index]);
}

QString formattedText(const QString &text, const QuickTextFormat &format)
{
    QString s = text;
    QString font = QStringLiteral("<FONT");
    appendAttribute(font, QLatin1String("COLOR"), format.color);
    appendAttribute(font, QLatin1String("SIZE"), format.size);
    appendAttribute(font, QLatin1String("FACE"), format.faces);
    // "<FONT" is five characters long, so any greater length means an attribute was added.
    if (font.size() > 5)
        s = font + QLatin1Char('>') + s + QLatin1String("</FONT>");

    // Left alignment adds nothing.
    if (format.align == TextAlign::Center)
        s = QLatin1String("<CENTER>") + s + QLatin1String("</CENTER>");
    else if (format.align == TextAlign::Right)
        s = QLatin1String("<DIV ALIGN=\"RIGHT\">") + s + QLatin1String("</DIV>");

    // Bold with Italic turns "x" into <I><B>x</B></I>.
    for (int i = 0; i < TextStyle::Count; ++i)
        if (format.styles & (1u << i))
            s = QLatin1Char('<') + textStyleTag(i) + QLatin1Char('>') + s + QLatin1String("</") + textStyleTag(i)
                + QLatin1Char('>');
    return s;
}
