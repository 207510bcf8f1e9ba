/*
 * Supplies the fixed texts of the about box and the ordered program names that are searched for on
 * PATH.
 */
#include "AboutText.h"

QString aboutVersionText(int major, int minor, int patch)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(patch);
}

QString aboutAuthorAndDisclaimer()
{
    // The lines are split by CR LF; frmAbout passes this text through toBoxText before showing it.
    return QStringLiteral("Tagloom was written by Velmor.\r\n\r\n"
                          "Tagloom is provided as it is, without any warranty: its author is not "
                          "liable for any damage or loss of data that may come from using it. "
                          "Keep copies of the pages you care about.");
}

QString aboutDisclaimerLine()
{
    return QStringLiteral("Use this program at your own risk.");
}

QStringList systemInfoCandidates()
{
    return {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"), QStringLiteral("lshw-gtk")};
}
