#pragma once
// The font source text is shown in: the desktop's fixed-width font, unless
// the face it resolves to is not truly of fixed pitch (some desktops map
// "monospace" to a face with wide glyphs beside the narrow ones), when an
// installed fixed-pitch family takes its place at the same size.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

// The family to use: the desktop's when fixedPitch says it is; else the
// first of the usual fixed-pitch families that is installed and is; else
// the first installed family that is; else the desktop's all the same.
QString chooseFixedPitchFamily(const QString &desktopFamily, const QStringList &installed,
                               const std::function<bool(const QString &)> &fixedPitch);

// The font itself, chosen once per run.
QFont fixedWidthFont();
