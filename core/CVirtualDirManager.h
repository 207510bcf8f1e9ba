#pragma once
// The one list of virtual-directory mappings of a run: read from VDirs.txt
// in the program folder at start-up and written back when the options are
// applied, the switch that makes previews go through the mapped address,
// and the rule that maps a document's path to its preview address.
//
// VDirs.txt holds one mapping a line, "folder|address"; it is read with
// CR LF or LF line ends and written with LF.

#include "TextCodec.h"
#include "VirtualDirectories.h"

#include <QObject>
#include <QString>

class CVirtualDirManager : public QObject {
    Q_OBJECT
public:
    explicit CVirtualDirManager(QObject *parent = nullptr) : QObject(parent) {}

    void setEnforceVDirs(bool enforce);
    bool EnforceVDirs() const { return m_enforceVDirs; }

    ::VirtualDirectories &VirtualDirectories() { return m_virtualDirectories; }

    void setVDirFilePath(const QString &path) { m_vdirFilePath = path; }
    QString VDirFilePath() const { return m_vdirFilePath; }

    // Adds the file's mappings to the list; a missing file is made empty.
    // A folder listed twice is warned about and its second line skipped. A
    // line that is no mapping (no "|", or empty) is skipped and the rest
    // still read; then, as when the file cannot be read at all, the answer
    // is False. Without a file path, reads nothing and answers True.
    bool ReadVDirs();
    // Writes the whole list through a temporary file beside the old one, or
    // deletes the file when the list is empty. False when that failed, or
    // when a mapping holds "|" or a line break, which no line of the file
    // can hold: the file is then left as it was.
    bool WriteVDirs();

    // The preview address of a file: the first mapping in list order whose
    // folder holds the file (the folder's whole name begins the path, up to
    // a "/") gives its address followed by the rest of the path, joined by
    // one "/". Folders compare with their letter case; a mapping without a
    // folder maps nothing. The path itself when no mapping holds it.
    QString GetVDirForPath(const QString &path) const;
    // The folder of that mapping, as the mapping names it; "" when no
    // mapping holds the file.
    QString FolderHolding(const QString &path) const;
    // Gives every open document the preview address of its file again.
    void ReSyncVDirs();

    // The warning that a folder has a mapping already.
    static void DuplicateMapping(const QString &folder);
    // The boxes of a failed read (at start-up) and a failed write.
    static void ReadVDirsFailed();
    static void WriteVDirsFailed();

signals:
    // The main window's view-mode bar follows the switch.
    void EnforceVDirsChanged(bool enforce);

private:
    QString m_vdirFilePath;
    ::VirtualDirectories m_virtualDirectories;
    bool m_enforceVDirs = false;
    // The mapping that holds the file and the rest of its path below the
    // mapping's folder; nullptr when none does.
    const CVDir *mappingHolding(const QString &path, QString *rest) const;
    // How the file was written, kept for writing it back (line ends apart).
    TextFormat m_fileFormat;
};

// Switches previews through the mapped addresses on or off: stores the
// choice (setting User/EnforceVDirs, "1" or "0") and tells objVDirManager.
void setEnforceVDirs(bool flag);
