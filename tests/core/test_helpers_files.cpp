/*
 * Tests the file and folder helpers. They read whole files as text or bytes and classify paths
 * without ever reading FIFOs or devices. They check existence, where an unexpected error is
 * reported through a message box. They also return fixed system folders, list template names, fill
 * an OS version record and run a folder picker that works on a fixed-size buffer filled with NULs.
 * HelperTestFolder provides one scratch folder shared by all tests, and ScopedScriptedUi answers
 * folder dialogs from queued answers while recording messages and titles.
 */
#include "CommonFiles.h"
#include "FolderPicker.h"
#include "HelperTestFolder.h"
#include "ScriptedUi.h"
#include "SystemInfo.h"

#include <sys/stat.h>

class TestHelpersFiles : public QObject {
    Q_OBJECT

private:
    // Entries persist across tests and data rows, so setup code has to tolerate files and FIFOs
    // that already exist.
    HelperTestFolder m_folder;

    QString path(const QString &name) const { return m_folder.path(name); }

private slots:
    // ---- Files ----

    void readWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // CR LF line ends come back as LF.
        QTest::newRow("CR LF lines") << QByteArray("a\r\nb\r\n") << "a\nb\n";
        // A file whose content is the word "error" is read as ordinary text, not taken as a
        // failure.
        QTest::newRow("the text error is text") << QByteArray("error") << "error";
        // The byte 0x1A does not end the read; the text after it is kept.
        QTest::newRow("end-of-file character read past")
            << QByteArray("before\x1A" "after") << QString("before\x1A" "after");
        // Bytes that are not valid UTF-8 are read as Latin-1, while valid UTF-8 is decoded as
        // UTF-8; both rows give "café".
        QTest::newRow("Latin-1") << QByteArray("caf\xE9") << QString::fromUtf8("café");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("café");
        // An empty file still gives a value, the empty string, rather than nullopt.
        QTest::newRow("empty") << QByteArray() << "";
    }

    void readWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString file = path("read.txt");
        writeFile(file, bytes);
        const std::optional<QString> text = ::readWholeFile(file);
        QVERIFY(text.has_value());
        QCOMPARE(*text, expected);
    }

    // Every byte, whatever the size the system gives: a large file, and a
    // file that says it is empty but is not (as those under /proc).
    void readFileBytesReadsToTheEnd()
    {
        QByteArray large;
        // 300000 bytes whose values run 0 to 250 over and over, so a dropped or repeated chunk
        // changes the content.
        for (int i = 0; i < 300000; ++i)
            large += char(i % 251);
        const QString file = path("large.bin");
        writeFile(file, large);
        QCOMPARE(::readFileBytes(file).value_or(QByteArray()), large);
        // /proc reports a size of zero, so the reader has to read until end of file rather than
        // trust the reported size.
        QCOMPARE(QFileInfo("/proc/self/status").size(), qint64(0));
        const QByteArray status = ::readFileBytes("/proc/self/status").value_or(QByteArray());
        QVERIFY(status.startsWith("Name:"));
        QVERIFY(status.endsWith('\n'));
        QVERIFY(status.size() > 64);
    }

    void readWholeFileFailures()
    {
        QVERIFY(!::readWholeFile(path("missing.txt")).has_value());
        // A folder and an empty name both give nullopt.
        QVERIFY(!::readWholeFile(m_folder.root()).has_value());
        QVERIFY(!::readWholeFile(QString()).has_value());
        // Never read: a FIFO would wait for a writer, a device may never end.
        const QString fifo = path("unread.fifo");
        // mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!::readWholeFile(fifo).has_value());
        QVERIFY(!::readFileBytes(fifo).has_value());
        // /dev/zero never ends, so it is refused rather than read.
        QVERIFY(!::readFileBytes("/dev/zero").has_value());
    }

    void fileKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << "page.html" << int(FileKind::File);
        // Folders, FIFOs and devices are all Other; only regular files are File.
        QTest::newRow("folder") << "folder" << int(FileKind::Other);
        QTest::newRow("FIFO") << "fifo" << int(FileKind::Other);
        QTest::newRow("device") << "/dev/null" << int(FileKind::Other);
        QTest::newRow("missing") << "nothere.html" << int(FileKind::Nothing);
        // A path that runs through a regular file counts as Nothing, the same as a missing one.
        QTest::newRow("under a file") << "page.html/x" << int(FileKind::Nothing);
    }
    void fileKind()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        writeFile(path("page.html"), "x");
        QVERIFY(QDir().mkpath(path("folder")));
        if (!QFileInfo::exists(path("fifo")))
            QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        ScopedScriptedUi scripted;
        // Names that start with '/' are used as they are, and the rest are placed inside the
        // scratch folder.
        QCOMPARE(int(::fileKind(name.startsWith('/') ? name : path(name))), kind);
        QVERIFY(scripted->messages.isEmpty());
    }

    void fileExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("file") << "exists/page.html" << true;
        QTest::newRow("hidden file") << "exists/.htaccess" << true;
        QTest::newRow("folder") << "exists" << false;
        QTest::newRow("missing file") << "exists/nothere.html" << false;
        QTest::newRow("missing folder") << "nofolder/page.html" << false;
        QTest::newRow("file as folder") << "exists/page.html/x" << false;
        // "*" and "?" are taken literally, never as patterns; a file whose name really contains a
        // star is found.
        QTest::newRow("star is no pattern") << "exists/*.html" << false;
        QTest::newRow("question mark is no pattern") << "exists/pag?.html" << false;
        QTest::newRow("star in a real name") << "exists/a*b.html" << true;
        QTest::newRow("link to a file") << "exists/link.html" << true;
        // Links are followed: a link to a file counts, and a link to nothing does not.
        QTest::newRow("broken link") << "exists/broken.html" << false;
    }

    void fileExists()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QDir().mkpath(path("exists"));
        writeFile(path("exists/page.html"), "x");
        writeFile(path("exists/.htaccess"), "x");
        writeFile(path("exists/a*b.html"), "x");
        // On later rows these links already exist and QFile::link fails, which is ignored.
        QFile::link(path("exists/page.html"), path("exists/link.html"));
        QFile::link(path("exists/gone.html"), path("exists/broken.html"));
        ScopedScriptedUi scripted;
        QCOMPARE(::fileExists(path(name)), expected);
        QVERIFY(scripted->messages.isEmpty());
        // An empty name gives false without a message.
        QCOMPARE(::fileExists(QString()), false);
    }

    void fileExistsReportsOtherFailures()
    {
        ScopedScriptedUi scripted;
        // A name too long for the file system is not treated as simply missing: it gives false and
        // also shows one "Application Error" box that includes the error number.
        QCOMPARE(::fileExists(path(QString(300, 'x') + ".html")), false);
        QCOMPARE(scripted->messages.size(), 1);
        QCOMPARE(scripted->lastMessage().title, QString("Application Error"));
        QVERIFY(scripted->lastMessage().text.contains("Error number: 52"));
    }

    // ---- Folders ----

    void folders()
    {
        QCOMPARE(::getWindowsDir(), QString("/usr"));
        QCOMPARE(::getSystemDir(), QString("/usr/bin"));
        QVERIFY(QFileInfo(::getSystemDir()).isDir());
        const QString temp = ::getTempDir();
        // The temporary folder ends in exactly one slash and resolves to the same folder as
        // QDir::tempPath.
        QVERIFY(temp.endsWith('/'));
        QVERIFY(!temp.endsWith("//"));
        QCOMPARE(QDir(temp).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    }

    void getTemplateNames()
    {
        const QString templates = path("program/Templates");
        // Removed first because the scratch folder is shared, so an earlier run may have left
        // templates behind.
        QDir(templates).removeRecursively();
        QCOMPARE(::getTemplateNames(), QStringList{});   // no folder
        QDir().mkpath(templates);
        QCOMPARE(::getTemplateNames(), QStringList{});   // no templates
        writeFile(templates + "/Default Template.tpl", "x");
        writeFile(templates + "/basic.tpl", "x");
        writeFile(templates + "/Upper.TPL", "x");  // letter case counts: no template
        writeFile(templates + "/Frames.tpl", "x");
        writeFile(templates + "/notes.txt", "x");
        writeFile(templates + "/longer.tplx", "x");
        QDir().mkpath(templates + "/folder.tpl");
        // Only names ending in exactly ".tpl" count, so .txt, .tplx and the folder named
        // folder.tpl are left out. The names come back without the extension and sorted regardless
        // of case, so "basic" comes before "Default Template".
        QCOMPARE(::getTemplateNames(), QStringList({"basic", "Default Template", "Frames"}));
    }

    void getOSVersion()
    {
        OSVersionInfo record;
        QVERIFY(::getOSVersion(record));
        QCOMPARE(record.dwOSVersionInfoSize, quint32(148));
        QCOMPARE(record.dwPlatformId, OSPlatform::Linux);
        // The major version is the first dot-separated field of the kernel version.
        QCOMPARE(QString::number(record.dwMajorVersion), QSysInfo::kernelVersion().section('.', 0, 0));
        // The service-pack field is NUL-terminated within its array and not empty.
        QCOMPARE(record.szCSDVersion[sizeof(record.szCSDVersion) - 1], '\0');
        QVERIFY(qstrlen(record.szCSDVersion) > 0);
    }

    // ---- Folder picker ----

    void folderPickerBuffer()
    {
        ScopedScriptedUi scripted;
        scripted->folderAnswers.push_back("/home/u/web");
        // The buffer holds 256 NUL characters.
        QString buffer = emptyFolderBuffer();
        QCOMPARE(buffer.size(), 256);
        QCOMPARE(buffer.count(QChar(0)), 256);
        QWidget owner;
        GetFolder(&owner, "Select the starting directory.", buffer);
        QCOMPARE(buffer.size(), 256);
        // The answer is copied to the start of the buffer and followed by a NUL, and the buffer
        // keeps its 256 characters.
        QCOMPARE(buffer.left(12), QString("/home/u/web") + QChar(0));
        QCOMPARE(folderBufferText(buffer), QString("/home/u/web"));
        QCOMPARE(scripted->folderTitles, QStringList{"Select the starting directory."});
    }

    void folderPickerCancelled()
    {
        ScopedScriptedUi scripted;
        QString buffer = emptyFolderBuffer();
        // No answer is queued, so the picker is cancelled and the buffer stays all NUL.
        GetFolder(nullptr, "Select a new script directory.", buffer);
        QCOMPARE(buffer, emptyFolderBuffer());
        QCOMPARE(folderBufferText(buffer), QString());
    }

    void folderPickerLongPath()
    {
        // A path longer than the buffer comes back whole, never cut short.
        ScopedScriptedUi scripted;
        // A path of 301 characters is longer than the 256-character buffer, so the buffer grows to
        // hold it with a NUL after it.
        const QString longPath = "/" + QString(300, 'd');
        scripted->folderAnswers.push_back(longPath);
        QString buffer = emptyFolderBuffer();
        GetFolder(nullptr, "t", buffer);
        QCOMPARE(folderBufferText(buffer), longPath);
        QCOMPARE(buffer.at(longPath.size()), QChar(0));
    }

    void browseForFolder()
    {
        ScopedScriptedUi scripted;
        QWidget owner;
        scripted->folderAnswers.push_back("/srv/www");
        QCOMPARE(::browseForFolder("Select your preferred startup directory.", &owner), QString("/srv/www"));
        // The second call has no answer left and returns an empty string; the log records both
        // titles with a "folder " prefix.
        QCOMPARE(::browseForFolder("Select the file system directory for this virtual directory mapping.", &owner),
                 QString());
        QCOMPARE(scripted->log, QStringList({"folder Select your preferred startup directory.",
                                             "folder Select the file system directory for this virtual "
                                             "directory mapping."}));
    }
};

QTEST_MAIN(TestHelpersFiles)
#include "test_helpers_files.moc"
