/*
 * Builds IMG or image-type INPUT tags from dialog values and prepares the file dialog that picks
 * the picture. It supplies a filter string of case-blind patterns, the index of its All Pictures
 * entry, and the size text to write once a picture is picked.
 */
#include "ImageHtml.h"

#include "CommonDialog.h"

#include <QImageReader>

#include <iterator>
#include <utility>

namespace {

// With percent the closing quote follows a "%": ("WIDTH", "50", true) gives ` WIDTH="50%"`.
QString attribute(const char *name, const QString &value, bool percent = false)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value
           + (percent ? QStringLiteral("%\"") : QStringLiteral("\""));
}

} // namespace

QString imageTag(const ImageTagValues &v)
{
    // SRC is always written, even when empty; formImage switches to INPUT TYPE="image".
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
    // BORDER is always written, even with an empty value.
    tag += attribute("BORDER", v.border);
    if (v.formImage && !v.value.isEmpty())
        tag += attribute("VALUE", v.value);
    // The first alignment entry stands for no ALIGN; the comparison is exact.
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
        // Each letter that has distinct cases becomes a bracket class, so "*.Gif" gives
        // "*.[gG][iI][fF]"; the star, the dot and digits pass through unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

namespace {

// The types with an entry of their own, in the order of their entries: the
// entries of old, then the pictures of web sites made on this desktop,
// which the picture box reads as well.
constexpr std::pair<const char *, const char *> kListedTypes[] = {
    {"BMP", "bmp"}, {"GIF", "gif"}, {"JPG", "jpg"}, {"PNG", "png"}, {"JPEG", "jpeg"}, {"SVG", "svg"}, {"WebP", "webp"}};

QString anyCaseEnding(const QString &type)
{
    return anyCasePattern(QStringLiteral("*.") + type);
}

} // namespace

QString imageFileFilter(const QStringList &readable)
{
    // Entries alternate description and pattern, separated by "|". The first entry covers only
    // bmp, gif and jpg.
    QString filter = QStringLiteral("All Files (*.bmp, *.gif, *.jpg)|") + anyCaseEnding(QStringLiteral("bmp"))
                     + QLatin1Char(';') + anyCaseEnding(QStringLiteral("gif")) + QLatin1Char(';')
                     + anyCaseEnding(QStringLiteral("jpg"));
    QStringList listed;
    for (const auto &[name, type] : kListedTypes) {
        listed << QLatin1String(type);
        // For example GIF adds "|GIF Files (*.gif)|*.[gG][iI][fF]".
        filter += QStringLiteral("|%1 Files (*.%2)|").arg(QLatin1String(name), QLatin1String(type))
                  + anyCaseEnding(QLatin1String(type));
    }
    QStringList others;
    // Readable types not already listed are added once each and sorted. In All Pictures they
    // follow the listed types, which stay there even if no reader supports them.
    for (const QString &type : readable)
        if (!listed.contains(type) && !others.contains(type))
            others << type;
    others.sort();
    QStringList all;
    for (const QString &type : listed + others)
        all << anyCaseEnding(type);
    return filter + QStringLiteral("|All Pictures|") + all.join(QLatin1Char(';'));
}

QString imageFileFilter()
{
    QStringList readable;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        readable << QString::fromLatin1(format).toLower();
    return imageFileFilter(readable);
}

int imageFilterIndex()
{
    // The last entry, after "All Files" and the types listed.
    return int(std::size(kListedTypes)) + 2;
}

void setUpPictureDialog(CommonDialog &dialog)
{
    dialog.DialogTitle = QStringLiteral("Select and image file");
    dialog.CancelError = true;
    dialog.Flags = CdlFlags::HideReadOnly | CdlFlags::FileMustExist;
    dialog.Filter = imageFileFilter();
    dialog.FilterIndex = imageFilterIndex();
    // Cleared so each opening starts without a file name.
    dialog.FileName.clear();
}

// In pixels the picture's own size is written. In percent the box text is kept, except that a
// number above 100 becomes "100": " 150 " gives "100", while "80" and "abc" stay as they are.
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
    // Percent gives "100", the full size; otherwise the size is given in pixels.
    return percent ? QStringLiteral("100") : QString::number(pictureSize);
}
