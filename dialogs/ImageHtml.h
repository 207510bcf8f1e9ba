#pragma once
// What the Image Assistant computes apart from its widgets: the image tag
// from the dialog's values, the alignments it offers, the picture filter of
// its file dialog, and what a number box holds after a change of unit.

#include <QString>
#include <QStringList>

class CommonDialog;

// The values the tag is built from, as the boxes hold them.
struct ImageTagValues {
    bool formImage = false;  // INPUT TYPE="image" rather than IMG
    QString src;
    QString name;
    QString alt;
    QString width;
    bool widthPercent = false;
    QString height;
    bool heightPercent = false;
    QString hspace = QStringLiteral("0");
    QString vspace = QStringLiteral("0");
    QString border = QStringLiteral("0");
    QString value;  // form image only
    QString align;  // the alignment entry's text; entry 0 leaves ALIGN out
};

// The tag, ">" last; no line break and no closing tag follow.
QString imageTag(const ImageTagValues &values);

// The alignment entries, "- No Alignment -" first.
QStringList imageAlignments();

// The picture filter of the file dialogs that pick a picture, its
// descriptions as the user reads them; each pattern matches the extension
// in any letter case (".JPG" as well as ".jpg"). After BMP, GIF and JPG
// come PNG, JPEG (".jpeg"), SVG and WebP, and last "All Pictures": those
// and every other type in readable (extensions in lower case, as the
// picture reader names its formats).
QString imageFileFilter(const QStringList &readable);
// The same for the types the picture reader of this program reads.
QString imageFileFilter();
// The 1-based entry the dialogs open on: "All Pictures", so that no
// picture the program reads is hidden at first.
int imageFilterIndex();

// Sets the dialog up to pick one existing picture, titled "Select and
// image file", with the picture filter at imageFilterIndex; a cancel
// throws the cancel error. Its first folder is left as it is.
void setUpPictureDialog(CommonDialog &dialog);

// "*.jpg" as "*.[jJ][pP][gG]".
QString anyCasePattern(const QString &pattern);

// A size box's text when its unit option is chosen. Pixels: the picture's
// size in pixels ("0" before any picture). Percent: a number above 100
// becomes "100"; an empty box, a smaller number or a text that is no
// number stays as it is.
QString sizeForUnit(const QString &box, bool percent, int pictureSize);

// A size box's text after a picture was browsed: its size in pixels, or
// "100" in Percent mode (a picture's pixel count is no percentage).
QString sizeForPicture(bool percent, int pictureSize);
