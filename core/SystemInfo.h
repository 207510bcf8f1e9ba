#pragma once
// The system's folders and its version.

#include <QString>

// The nearest things here to the Windows and system folders: where the
// system's own files and its programs live ("/usr", "/usr/bin"), without a
// trailing "/".
QString getWindowsDir();
QString getSystemDir();
// The temporary folder with its trailing "/".
QString getTempDir();

// The platform's version record: the layout of the platform's published
// version-information record, filled from the running system here.
struct OSVersionInfo {
    quint32 dwOSVersionInfoSize = 0;
    quint32 dwMajorVersion = 0;
    quint32 dwMinorVersion = 0;
    quint32 dwBuildNumber = 0;
    quint32 dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVersionInfo) == 148, "the version record is 148 bytes");

// Platform identifiers of dwPlatformId.
namespace OSPlatform {
constexpr quint32 Win9x = 1;
constexpr quint32 NT = 2;
constexpr quint32 Linux = 3;
}

// Sets the size field, then fills the record: kernel major, minor and patch
// version, OSPlatform::Linux, and the system's name as the service-pack text.
// True when the system answered.
bool getOSVersion(OSVersionInfo &record);
