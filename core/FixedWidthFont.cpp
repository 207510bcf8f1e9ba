/*
 * Picks the font family for source text. The choice is kept apart from the fonts themselves:
 * chooseFixedPitchFamily takes a predicate, so it can be run against any list and test, and
 * fixedWidthFont supplies one that asks QFontInfo about a probe font, then keeps the result for
 * the rest of the run.
 */
#include "FixedWidthFont.h"

#include <QFontDatabase>
#include <QFontInfo>

QString chooseFixedPitchFamily(const QString &desktopFamily, const QStringList &installed,
                               const std::function<bool(const QString &)> &fixedPitch)
{
    // The desktop family wins whenever it passes, so the fallbacks are consulted only for a face
    // that is not of fixed pitch.
    if (fixedPitch(desktopFamily))
        return desktopFamily;
    static const QStringList usual = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                      QStringLiteral("Noto Mono"), QStringLiteral("Ubuntu Mono"),
                                      QStringLiteral("Nimbus Mono PS"), QStringLiteral("FreeMono"),
                                      QStringLiteral("Courier New")};
    // The name is matched case-insensitively against the installed list, and the predicate is
    // still applied, since an installed name may resolve to another face.
    for (const QString &family : usual)
        if (installed.contains(family, Qt::CaseInsensitive) && fixedPitch(family))
            return family;
    for (const QString &family : installed)
        if (fixedPitch(family))
            return family;
    // When no family passes, the desktop's is returned anyway rather than nothing.
    return desktopFamily;
}

QFont fixedWidthFont()
{
    // Static local: the lambda runs once per process, so a later change of the system font is not
    // seen.
    static const QFont chosen = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFont desktop = font;
        // What a family name resolves to on this machine, not what the
        // font database says of the name: an alias takes the face behind it.
        const auto fixedPitch = [&desktop](const QString &family) {
            // The probe copies the desktop font and changes only its family, so the face chosen
            // keeps the same size and style.
            QFont probe = desktop;
            probe.setFamily(family);
            return QFontInfo(probe).fixedPitch();
        };
        const QString family = chooseFixedPitchFamily(font.family(), QFontDatabase::families(), fixedPitch);
        if (family != font.family())
            font.setFamily(family);
        return font;
    }();
    return chosen;
}
