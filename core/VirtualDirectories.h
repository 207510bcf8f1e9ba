#pragma once
// The virtual-directory mappings: each says that a local folder is served
// by a web server at an address, so that a document in that folder can be
// previewed through the server.

#include <QList>
#include <QString>
#include <memory>
#include <vector>

// One mapping: a local folder and the address that serves it.
class CVDir {
public:
    CVDir(QString folder, QString address) : m_fileSystemPath(std::move(folder)), m_url(std::move(address)) {}

    void setURL(const QString &url) { m_url = url; }
    QString URL() const { return m_url; }
    void setFileSystemPath(const QString &path) { m_fileSystemPath = path; }
    QString FileSystemPath() const { return m_fileSystemPath; }

private:
    QString m_fileSystemPath;
    QString m_url;
};

// The mappings in the order they were added, each under an optional key.
// Keys compare with their letter case: two folders that differ only in case
// are two folders here.
class VirtualDirectories {
public:
    VirtualDirectories() = default;
    VirtualDirectories(const VirtualDirectories &) = delete;
    VirtualDirectories &operator=(const VirtualDirectories &) = delete;

    // Adds a mapping at the end; without a key (or with an empty one) it is
    // added unkeyed. A key already listed throws 457 and adds nothing. The
    // mapping stays where it is until it is removed.
    CVDir &Add(const QString &folder, const QString &address, const QString &key = QString());
    int Count() const { return int(m_entries.size()); }
    // Removes the mapping at a position (from 0) or under a key; throws 5
    // when there is none.
    void Remove(int index);
    void Remove(const QString &key);
    // The mappings in order: what every walk over the list goes through.
    QList<CVDir *> NewEnum() const;

private:
    struct Entry {
        QString key;
        std::unique_ptr<CVDir> dir;
    };
    std::vector<Entry> m_entries;
};
