#pragma once
// The texts of the about box, and how it finds the system information
// program.

#include <QString>
#include <QStringList>

// "Version 1.4.2": each part in decimal without leading zeros.
QString aboutVersionText(int major, int minor, int patch);
// The author line and the disclaimer of the box's text area, CR LF between
// their lines.
QString aboutAuthorAndDisclaimer();
// The one-line disclaimer under it.
QString aboutDisclaimerLine();

// The settings-store places of the system information program, named as on
// the platform the editor came from: a full path, and a folder.
constexpr char SysInfoPathKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr char SysInfoPathValue[] = "PATH";
// System information programs looked for on PATH when the store names none,
// in order.
QStringList systemInfoCandidates();
