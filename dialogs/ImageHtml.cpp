#include "ImageHtml.h"

#include <utility>

namespace {

QString attribute(const char *name, const QString &value, bool percent = false)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value
           + (percent ? QStringLiteral("%\"") : QStringLiteral("\""));
}

} // namespace

QString imageTag(const ImageTagValues &v)
{
    QString tag = (v.formImage ? QStringLiteral("<INPUT TYPE=\"image\" SRC=\"") : QStringLiteral("<IMG SRC=\""))
                  + v.src + QLatin1Char('"');
    if (!v.name.isEmpty())
        tag += attribute("NAME", v.name);
    if (!v.alt.isEmpty())
        tag += attribute("ALT", v.alt);
    if (!v.width.isEmpty())
        tag += attribute("WIDTH", v.width, v.widthPercent);
    if (!v.height.isEmpty())
        tag += attribute("HEIGHT", v.height, v.heightPercent);
    // An emptied spacing box still writes its attribute: only "0" means none.
    if (v.hspace != QLatin1String("0"))
        tag += attribute("HSPACE", v.hspace);
    if (v.vspace != QLatin1String("0"))
        tag += attribute("VSPACE", v.vspace);
    tag += attribute("BORDER", v.border);
    if (v.formImage && !v.value.isEmpty())
        tag += attribute("VALUE", v.value);
    if (!v.align.isEmpty() && v.align != imageAlignments().constFirst())
        tag += attribute("ALIGN", v.align);
    return tag + QLatin1Char('>');
}

QStringList imageAlignments()
{
    return {QStringLiteral("- No Alignment -"), QStringLiteral("ABSBOTTOM"), QStringLiteral("ABSMIDDLE"),
            QStringLiteral("BASELINE"),         QStringLiteral("BOTTOM"),    QStringLiteral("LEFT"),
            QStringLiteral("MIDDLE"),           QStringLiteral("RIGHT"),     QStringLiteral("TEXTTOP"),
            QStringLiteral("TOP")};
}

QString anyCasePattern(const QString &pattern)
{
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString imageFileFilter()
{
    const QString bmp = anyCasePattern(QStringLiteral("*.bmp"));
    const QString gif = anyCasePattern(QStringLiteral("*.gif"));
    const QString jpg = anyCasePattern(QStringLiteral("*.jpg"));
    QString filter = QStringLiteral("All Files (*.bmp, *.gif, *.jpg)|") + bmp + QLatin1Char(';') + gif
                     + QLatin1Char(';') + jpg + QStringLiteral("|BMP Files (*.bmp)|") + bmp
                     + QStringLiteral("|GIF Files (*.gif)|") + gif + QStringLiteral("|JPG Files (*.jpg)|") + jpg;
    // The pictures of web sites made on this desktop, which the picture
    // box reads as well.
    for (const auto &[name, pattern] : {std::pair{"PNG", "*.png"}, {"JPEG", "*.jpeg"}, {"SVG", "*.svg"},
                                        {"WebP", "*.webp"}})
        filter += QStringLiteral("|%1 Files (%2)|").arg(QLatin1String(name), QLatin1String(pattern))
                  + anyCasePattern(QLatin1String(pattern));
    return filter;
}

QString sizeForUnit(const QString &box, bool percent, int pictureSize)
{
    if (!percent)
        return QString::number(pictureSize);
    bool isNumber = false;
    const double number = box.trimmed().toDouble(&isNumber);
    if (isNumber && number > 100)
        return QStringLiteral("100");
    return box;
}

QString sizeForPicture(bool percent, int pictureSize)
{
    return percent ? QStringLiteral("100") : QString::number(pictureSize);
}
