/*
 * Answers folder and version questions for the running system. The two folders are fixed under
 * /usr, the temporary path is Qt's own with a "/" added, and the version record is parsed from the
 * kernel's release string.
 */
#include "SystemInfo.h"

#include <QDir>
#include <QSysInfo>
#include <cstring>

QString getWindowsDir()
{
    return QStringLiteral("/usr");
}

QString getSystemDir()
{
    return QStringLiteral("/usr/bin");
}

QString getTempDir()
{
    QString dir = QDir::tempPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool getOSVersion(OSVersionInfo &record)
{
    record.dwOSVersionInfoSize = sizeof(OSVersionInfo);
    const QString kernel = QSysInfo::kernelVersion();   // "6.1.0-13-amd64"
    if (kernel.isEmpty())
        return false;
    // Only the text before the first "-" is split on dots, so "6.1.0-13-amd64" gives 6, 1 and 0; a
    // missing or non-numeric part reads as 0.
    const QStringList numbers = kernel.section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'));
    const auto number = [&numbers](int i) { return i < numbers.size() ? numbers.at(i).toUInt() : 0u; };
    record.dwMajorVersion = number(0);
    record.dwMinorVersion = number(1);
    record.dwBuildNumber = number(2);
    record.dwPlatformId = OSPlatform::Linux;
    // The name is cut one byte short of the field so that the zeroed last byte always ends the
    // text.
    const QByteArray name = QSysInfo::prettyProductName().toUtf8().left(sizeof(record.szCSDVersion) - 1);
    std::memset(record.szCSDVersion, 0, sizeof(record.szCSDVersion));
    std::memcpy(record.szCSDVersion, name.constData(), size_t(name.size()));
    return true;
}
