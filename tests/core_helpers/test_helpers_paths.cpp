/*
 * Exercises the path, file, folder and program-start helpers with Qt Test, using one temporary
 * folder for settings, the program folder and every test file. initTestCase points the settings
 * store and the program folder at that temporary folder once. init then clears the User settings
 * section and restores PATH before each test, so a setting or PATH change made by one row never
 * reaches the next. ScopedScriptedUi sits between the helpers and the user: tests queue answers on
 * it for folder pickers, opens and starts. Afterwards they compare its messages, beeps, opened,
 * started and log records with what each helper should have asked for.
 */
#include "CommonPaths.h"
#include "Common.h"
#include "FakeMainWindow.h"
#include "FolderPicker.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "StandInMainWindowLink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Truncates and replaces any existing file at the path, because several tests rewrite the same
// file on every data row.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An executable file at the path.
void writeProgram(const QString &path)
{
    writeFile(path, "#!/bin/sh\nexit 0\n");
    // Adds owner execute permission so that helpers looking for runnable programs accept the
    // script.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace

class TestHelpersPaths : public QObject {
    Q_OBJECT

private:
    // Holds one temporary folder for the whole run. Every test path comes from path(), and
    // QTemporaryDir removes the folder when the test object is destroyed.
    QTemporaryDir m_dir;
    // Keeps PATH as it was at start. It is put back before each test and at the end, because
    // several tests replace PATH with a single folder.
    QByteArray m_savedPath;

    // Joins a name under the temporary folder. A name with slashes gives a nested path, whose
    // folders the caller must create first.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Sends saved settings to a file inside the temporary folder, so the User section that
        // tests write and delete is that file's.
        SettingsStore::setFilePath(path("settings/Tagloom.conf"));
        QDir().mkpath(path("program"));
        // Points the program folder at the temporary folder through this environment variable.
        // resetProgramFolder follows it, so helpers such as getTemplateNames look under program/
        // here.
        qputenv("TAGLOOM_PROGRAM_DIR", path("program").toLocal8Bit());
        resetProgramFolder();
        m_savedPath = qgetenv("PATH");
    }

    void init()
    {
        // Each test starts with no User settings, so rows that leave Slash, relPath and the like
        // unset see the defaults.
        SettingsStore::deleteSection("User");
        qputenv("PATH", m_savedPath);
    }

    void cleanupTestCase() { qputenv("PATH", m_savedPath); }

    // ---- makeRelativePath ----

    void makeRelativePath_data()
    {
        QTest::addColumn<QString>("slash");   // "" = not set
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        // Paths with drives, as users may type them.
        QTest::newRow("into a folder, Slash True")
            << "True" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img/a.gif";
        QTest::newRow("into a folder, Slash False")
            << "False" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img\\a.gif";
        QTest::newRow("into a folder, Slash not set")
            << "" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img\\a.gif";
        // Only the exact text True turns on forward slashes for drive-letter paths. False, unset
        // and lower-case true all keep backslashes.
        QTest::newRow("Slash must be exactly True")
            << "true" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img\\a.gif";
        QTest::newRow("up one folder") << "False" << "C:\\web\\sub\\page.html" << "C:\\web\\a.gif" << "..\\a.gif";
        QTest::newRow("up one folder, Slash True")
            << "True" << "C:\\web\\sub\\page.html" << "C:\\web\\a.gif" << "../a.gif";
        // Drive letters and folder names match without regard to case, but the part of the result
        // past the common folder is copied from the target as the user wrote it.
        QTest::newRow("drive and folders without case")
            << "False" << "C:\\web\\a.html" << "c:\\WEB\\b.html" << "b.html";
        QTest::newRow("target's own case written")
            << "False" << "C:\\web\\a.html" << "c:\\WEB\\Img\\B.html" << "Img\\B.html";
        // When document and target share no root (another drive, another server, or a mix of
        // drive, network and / paths), the target comes back unchanged.
        QTest::newRow("other drive unchanged")
            << "True" << "C:\\web\\a.html" << "D:\\web\\b.gif" << "D:\\web\\b.gif";
        QTest::newRow("network document, local target")
            << "True" << "\\\\srv\\share\\a.html" << "C:\\web\\b.gif" << "C:\\web\\b.gif";
        QTest::newRow("local document, network target")
            << "True" << "C:\\web\\a.html" << "\\\\srv\\share\\b.gif" << "\\\\srv\\share\\b.gif";
        // Server names also match without case, so \\srv and \\SRV are one root, and dir to img is
        // one folder up.
        QTest::newRow("both on one server")
            << "False" << "\\\\srv\\share\\dir\\a.html" << "\\\\SRV\\share\\img\\b.gif" << "..\\img\\b.gif";
        QTest::newRow("two servers") << "False" << "\\\\one\\s\\a.html" << "\\\\two\\s\\b.gif" << "\\\\two\\s\\b.gif";
        QTest::newRow("sibling folders, two up")
            << "False" << "C:\\a\\b\\c\\d.html" << "C:\\a\\x\\y\\z.gif" << "..\\..\\x\\y\\z.gif";
        // Forward slashes in a drive path are read as separators, yet with Slash False the result
        // is written with backslashes.
        QTest::newRow("drive path typed with /") << "False" << "C:/web/a.html" << "C:/web/img/b.gif" << "img\\b.gif";
        // Paths of this system.
        QTest::newRow("/ paths written with /, Slash False")
            << "False" << "/home/u/web/index.html" << "/home/u/web/img/a.gif" << "img/a.gif";
        // Paths of this system get / in the result with Slash False as well as True.
        QTest::newRow("/ paths up two")
            << "True" << "/home/u/web/sub/deep/p.html" << "/home/u/web/a.gif" << "../../a.gif";
        // Unlike drive paths, / paths compare with case: Web and web are different folders, so the
        // result climbs out of Web and into web.
        QTest::newRow("/ paths tell case apart")
            << "False" << "/home/u/Web/a.html" << "/home/u/web/b.gif" << "../web/b.gif";
        QTest::newRow("/ paths in the same folder") << "False" << "/a.html" << "/b.gif" << "b.gif";
        // In a / path a backslash is an ordinary name character, not a separator, so x\y.gif is
        // one file name.
        QTest::newRow("backslash is part of a / path's name")
            << "False" << "/web/a.html" << "/web/x\\y.gif" << "x\\y.gif";
        QTest::newRow("/ document, drive target") << "True" << "/web/a.html" << "C:\\web\\b.gif" << "C:\\web\\b.gif";
        QTest::newRow("drive document, / target") << "True" << "C:\\web\\a.html" << "/web/b.gif" << "/web/b.gif";
        // Nothing to make relative.
        QTest::newRow("untitled document") << "True" << "Untitled 1" << "/web/img/a.gif" << "/web/img/a.gif";
        // An untitled name, an empty document path, an address with a scheme, a bare name and a
        // drive letter with no separator after it all leave the target as given.
        QTest::newRow("no document path") << "True" << "" << "/web/img/a.gif" << "/web/img/a.gif";
        QTest::newRow("address") << "True" << "/web/a.html" << "http://example.com/a.gif"
                                 << "http://example.com/a.gif";
        QTest::newRow("bare name") << "True" << "/web/a.html" << "a.gif" << "a.gif";
        QTest::newRow("drive without separator") << "False" << "C:\\web\\a.html" << "C:a.gif" << "C:a.gif";
    }

    void makeRelativePath()
    {
        QFETCH(QString, slash);
        QFETCH(QString, document);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // An empty slash cell leaves the setting unset, since init has already removed the User
        // section.
        if (!slash.isEmpty())
            SettingsStore::saveSetting("User", "Slash", slash);
        // The leading :: calls the free helper rather than this test slot of the same name.
        QCOMPARE(::makeRelativePath(document, target), expected);
    }

    void makeRelativePathFollowsTheSelectedDocument()
    {
        // The document under the selected tab decides: when it is untitled,
        // the target stays whole whatever document path the caller passes.
        ScopedScriptedUi scripted;
        // Clears program-wide values and points the global objDocManager at a local manager,
        // through which the selected document is found.
        resetProgramWideValues();
        CDocumentManager manager;
        objDocManager = &manager;
        QDir().mkpath(path("web/img"));
        QDir().mkpath(path("program/Templates"));
        writeFile(path("web/page.html"), "<P>page</P>");
        // Writes the template under program/Templates for the untitled document. Opening it with
        // the true flag gives an untitled document, as IsUntitled confirms below.
        writeFile(path("program/Templates/Default Template.tpl"), "<HTML></HTML>");
        const QString target = path("web/img/a.gif");
        {
            // The main window lives only in this block. After the block, deferred deletions are
            // flushed and objDocManager is cleared before the local manager goes away.
            FakeMainWindow mainWindow;
            manager.setTLMDIForm(&mainWindow);
            mainWindow.show();
            CDocument *titled = openTestDocument(mainWindow, manager, path("web/page.html"));
            QVERIFY(titled);
            CDocument *untitled = openTestDocument(mainWindow, manager, path("program/Templates/Default Template.tpl"), true);
            QVERIFY(untitled);
            QVERIFY(untitled->IsUntitled());
            // Selects a tab by matching its stored data against the document's unique id.
            const auto select = [&mainWindow](CDocument *document) {
                for (int i = 0; i < mainWindow.tabStrip1->count(); ++i)
                    if (mainWindow.tabStrip1->tabData(i).toString() == document->StrUniqueID())
                        mainWindow.tabStrip1->setCurrentIndex(i);
            };
            select(untitled);
            // While the untitled document is selected, the titled document's own path is ignored
            // and the target stays whole.
            QCOMPARE(::makeRelativePath(titled->LongFileName(), target), target);
            select(titled);
            // The relative form uses / because these are / paths of this system.
            QCOMPARE(::makeRelativePath(titled->LongFileName(), target), QString("img/a.gif"));
            // Passing the untitled name while the titled document is selected still gives the
            // whole target, because an untitled name has no folder to start from.
            QCOMPARE(::makeRelativePath(untitled->LongFileName(), target), target);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        objDocManager = nullptr;
        // No message box may appear at any step of this test.
        QVERIFY(scripted->messages.isEmpty());
    }

    void useRelativePaths_data()
    {
        QTest::addColumn<QString>("stored");   // "-" = not set
        QTest::addColumn<bool>("expected");
        QTest::newRow("not set") << "-" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        // Unset defaults to on, but a stored value turns relative paths on only when it is exactly
        // True. Lower-case true reads as off.
        QTest::newRow("lower-case true") << "true" << false;
    }

    void useRelativePaths()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        if (stored != "-")
            SettingsStore::saveSetting("User", "relPath", stored);
        QCOMPARE(::useRelativePaths(), expected);
    }

    // ---- Files ----

    void readWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // The file is read as text: CR LF pairs become LF, and a file whose content is the word
        // error comes back as that text rather than as a failure.
        QTest::newRow("CR LF lines") << QByteArray("a\r\nb\r\n") << "a\nb\n";
        QTest::newRow("the text error is text") << QByteArray("error") << "error";
        // Byte 0x1A does not end the read; the rest of the file follows it in the result.
        QTest::newRow("end-of-file character read past")
            << QByteArray("before\x1A" "after") << QString("before\x1A" "after");
        // Both the single Latin-1 byte and the two-byte UTF-8 form of é are expected to read as
        // the same text.
        QTest::newRow("Latin-1") << QByteArray("caf\xE9") << QString::fromUtf8("café");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("café");
        // An empty file is a success holding an empty string, not a missing value.
        QTest::newRow("empty") << QByteArray() << "";
    }

    void readWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString file = path("read.txt");
        writeFile(file, bytes);
        const std::optional<QString> text = ::readWholeFile(file);
        // Every row here must produce a value; failing reads are covered by readWholeFileFailures.
        QVERIFY(text.has_value());
        QCOMPARE(*text, expected);
    }

    void readWholeFileFailures()
    {
        // A missing file, a folder and an empty path each give no value.
        QVERIFY(!::readWholeFile(path("missing.txt")).has_value());
        QVERIFY(!::readWholeFile(m_dir.path()).has_value());
        QVERIFY(!::readWholeFile(QString()).has_value());
        // Never read: a FIFO would wait for a writer, a device may never end.
        const QString fifo = path("unread.fifo");
        // mkfifo returns 0 on success, and the FIFO must exist for the refusal below to mean
        // anything.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!::readWholeFile(fifo).has_value());
        QVERIFY(!::readFileBytes(fifo).has_value());
        // Checks the byte reader as well as the text reader, on a character device too.
        QVERIFY(!::readFileBytes("/dev/zero").has_value());
    }

    void fileKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << "page.html" << int(FileKind::File);
        // Only regular files count as File. Folders, FIFOs and devices are Other, and a missing
        // path or one that runs through a file is Nothing.
        QTest::newRow("folder") << "folder" << int(FileKind::Other);
        QTest::newRow("FIFO") << "fifo" << int(FileKind::Other);
        QTest::newRow("device") << "/dev/null" << int(FileKind::Other);
        QTest::newRow("missing") << "nothere.html" << int(FileKind::Nothing);
        QTest::newRow("under a file") << "page.html/x" << int(FileKind::Nothing);
    }
    void fileKind()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        writeFile(path("page.html"), "x");
        QVERIFY(QDir().mkpath(path("folder")));
        // All rows share one folder, so the FIFO is made on the first row only; mkfifo fails on a
        // name that already exists.
        if (!QFileInfo::exists(path("fifo")))
            QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        ScopedScriptedUi scripted;
        // Absolute names such as /dev/null are used as given; others go under the temporary
        // folder.
        QCOMPARE(int(::fileKind(name.startsWith('/') ? name : path(name))), kind);
        // None of these cases may raise a message box.
        QVERIFY(scripted->messages.isEmpty());
    }

    void fileExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("file") << "exists/page.html" << true;
        QTest::newRow("hidden file") << "exists/.htaccess" << true;
        // A folder does not count as a file here.
        QTest::newRow("folder") << "exists" << false;
        QTest::newRow("missing file") << "exists/nothere.html" << false;
        QTest::newRow("missing folder") << "nofolder/page.html" << false;
        QTest::newRow("file as folder") << "exists/page.html/x" << false;
        // Wildcards are not expanded: * and ? match only a file with that exact name, as the
        // a*b.html row shows.
        QTest::newRow("star is no pattern") << "exists/*.html" << false;
        QTest::newRow("question mark is no pattern") << "exists/pag?.html" << false;
        QTest::newRow("star in a real name") << "exists/a*b.html" << true;
        // Links are followed: a link to a file exists, and a link to a missing file does not.
        QTest::newRow("link to a file") << "exists/link.html" << true;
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
        // QFile::link returns false without replacing an existing link, so later rows reuse the
        // links made on the first row.
        QFile::link(path("exists/page.html"), path("exists/link.html"));
        QFile::link(path("exists/gone.html"), path("exists/broken.html"));
        ScopedScriptedUi scripted;
        QCOMPARE(::fileExists(path(name)), expected);
        QVERIFY(scripted->messages.isEmpty());
        // An empty path is false as well; this is checked on every row.
        QCOMPARE(::fileExists(QString()), false);
    }

    void fileExistsReportsOtherFailures()
    {
        ScopedScriptedUi scripted;
        // A 300-character name is longer than the 255-byte name limit of usual Linux file systems.
        // The check therefore fails for a reason other than absence, and that failure is reported
        // instead of quietly answered false.
        QCOMPARE(::fileExists(path(QString(300, 'x') + ".html")), false);
        QCOMPARE(scripted->messages.size(), 1);
        QCOMPARE(scripted->lastMessage().title, QString("Application Error"));
        // The message carries the error number the helper reports, which the test expects to be
        // 52.
        QVERIFY(scripted->lastMessage().text.contains("Error number: 52"));
    }

    // ---- Folders ----

    void folders()
    {
        // The Windows and system folder helpers answer fixed folders on this system, and the
        // system folder must really exist.
        QCOMPARE(::getWindowsDir(), QString("/usr"));
        QCOMPARE(::getSystemDir(), QString("/usr/bin"));
        QVERIFY(QFileInfo(::getSystemDir()).isDir());
        const QString temp = ::getTempDir();
        // The temp folder ends in exactly one slash so a file name can be appended directly. It
        // must also resolve to the same place as Qt's temp path.
        QVERIFY(temp.endsWith('/'));
        QVERIFY(!temp.endsWith("//"));
        QCOMPARE(QDir(temp).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    }

    void getTemplateNames()
    {
        const QString templates = path("program/Templates");
        // Starts with no Templates folder at all, which must give an empty list rather than an
        // error.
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
        // Only files whose names end exactly in .tpl count; .TPL, .txt, .tplx and a folder named
        // folder.tpl are left out. Names lose the extension and come back sorted without case, so
        // basic comes before Default Template.
        QCOMPARE(::getTemplateNames(), QStringList({"basic", "Default Template", "Frames"}));
    }

    void getOSVersion()
    {
        OSVersionInfo record;
        QVERIFY(::getOSVersion(record));
        // The record is filled in the manner of the Windows version structure, and the size field
        // is checked against a fixed value.
        QCOMPARE(record.dwOSVersionInfoSize, quint32(148));
        QCOMPARE(record.dwPlatformId, OSPlatform::Linux);
        // The major version is the kernel's first number: a kernel version 6.5.0 gives 6.
        QCOMPARE(QString::number(record.dwMajorVersion), QSysInfo::kernelVersion().section('.', 0, 0));
        // szCSDVersion must end with a zero inside its array and hold some text.
        QCOMPARE(record.szCSDVersion[sizeof(record.szCSDVersion) - 1], '\0');
        QVERIFY(qstrlen(record.szCSDVersion) > 0);
    }

    // ---- Folder picker ----

    void folderPickerBuffer()
    {
        ScopedScriptedUi scripted;
        scripted->folderAnswers.push_back("/home/u/web");
        // The folder buffer is 256 null characters. GetFolder writes the chosen path into its
        // start and keeps the size.
        QString buffer = emptyFolderBuffer();
        QCOMPARE(buffer.size(), 256);
        QCOMPARE(buffer.count(QChar(0)), 256);
        QWidget owner;
        GetFolder(&owner, "Select the starting directory.", buffer);
        QCOMPARE(buffer.size(), 256);
        // /home/u/web has 11 characters, so the twelfth character is the terminating null.
        QCOMPARE(buffer.left(12), QString("/home/u/web") + QChar(0));
        // folderBufferText reads up to the first null.
        QCOMPARE(folderBufferText(buffer), QString("/home/u/web"));
        // The title passed to GetFolder reaches the picker unchanged.
        QCOMPARE(scripted->folderTitles, QStringList{"Select the starting directory."});
    }

    void folderPickerCancelled()
    {
        ScopedScriptedUi scripted;
        QString buffer = emptyFolderBuffer();
        GetFolder(nullptr, "Select a new script directory.", buffer);
        // With no queued answer the picker counts as cancelled, and the buffer is left exactly as
        // it was.
        QCOMPARE(buffer, emptyFolderBuffer());
        QCOMPARE(folderBufferText(buffer), QString());
    }

    void folderPickerLongPath()
    {
        // A path longer than the buffer comes back whole, never cut short.
        ScopedScriptedUi scripted;
        // The path is 301 characters, more than the buffer's 256.
        const QString longPath = "/" + QString(300, 'd');
        scripted->folderAnswers.push_back(longPath);
        QString buffer = emptyFolderBuffer();
        GetFolder(nullptr, "t", buffer);
        QCOMPARE(folderBufferText(buffer), longPath);
        // The buffer grows so that a null follows the path at index 301.
        QCOMPARE(buffer.at(longPath.size()), QChar(0));
    }

    void browseForFolder()
    {
        ScopedScriptedUi scripted;
        QWidget owner;
        scripted->folderAnswers.push_back("/srv/www");
        QCOMPARE(::browseForFolder("Select your preferred startup directory.", &owner), QString("/srv/www"));
        // The second call has no queued answer left, so it returns an empty string.
        QCOMPARE(::browseForFolder("Select the file system directory for this virtual directory mapping.", &owner),
                 QString());
        // The log records each picker title in call order.
        QCOMPARE(scripted->log, QStringList({"folder Select your preferred startup directory.",
                                             "folder Select the file system directory for this virtual "
                                             "directory mapping."}));
    }

    // ---- Opening and starting ----

    void openInBrowser()
    {
        ScopedScriptedUi scripted;
        ::openInBrowser("/web/index.html");
        // A local path is handed to the opener once, and no message appears.
        QCOMPARE(scripted->opened, QStringList{"/web/index.html"});
        QVERIFY(scripted->messages.isEmpty());
    }

    void openInBrowserFails()
    {
        ScopedScriptedUi scripted;
        // Makes the next open report failure.
        scripted->openResults.push_back(false);
        ::openInBrowser("https://example.com/");
        // A failed open beeps first and then shows the titled box, in that order.
        QCOMPARE(scripted->log, QStringList({"open https://example.com/", "beep", "msgbox No default browser found"}));
        const MessageRequest &box = scripted->lastMessage();
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.text, QString("An error occurred while trying to access your default browser.  Please ensure "
                                   "that you have a browser installed and try again."));
    }

    void runProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("commandLine");
        // With no arguments the command line still gets a trailing blank after the program path.
        QTest::newRow("no arguments: path and one blank") << QStringList{} << "%1 ";
        QTest::newRow("one argument") << QStringList{"/tmp/errorlog.txt"} << "%1 /tmp/errorlog.txt";
        // Arguments are joined with blanks for the command line but passed to the start as
        // separate items, so my file.txt stays one argument.
        QTest::newRow("arguments kept apart") << QStringList{"my file.txt", "-x"} << "%1 my file.txt -x";
    }

    void runProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, commandLine);
        const QString program = path("program/letterfold");
        writeProgram(program);
        ScopedScriptedUi scripted;
        // runProgram takes the command by reference and rewrites it into the full command line
        // that the comparison below checks.
        QString command = program;
        ::runProgram(command, arguments);
        QCOMPARE(command, commandLine.arg(program));
        QCOMPARE(scripted->started.size(), 1);
        QCOMPARE(scripted->started.at(0).program, program);
        QCOMPARE(scripted->started.at(0).arguments, arguments);
        QVERIFY(scripted->messages.isEmpty());
    }

    void runProgramOnPath()
    {
        const QString bin = path("bin");
        QDir().mkpath(bin);
        writeProgram(bin + "/mytool");
        // PATH holds only the test folder, so the bare name is found there and started with its
        // full path.
        qputenv("PATH", bin.toLocal8Bit());
        ScopedScriptedUi scripted;
        ::runProgram(QString("mytool"), {"a"});
        QCOMPARE(scripted->started.size(), 1);
        QCOMPARE(scripted->started.at(0).program, bin + "/mytool");
        QCOMPARE(scripted->started.at(0).arguments, QStringList{"a"});
    }

    void runProgramMissing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        // Missing paths, names not on PATH, folders and an empty command all give the same File
        // not found box. The shown command is the command, a blank, and the joined arguments.
        QTest::newRow("missing path") << path("program/pathglass") << QStringList{} << path("program/pathglass") + " ";
        QTest::newRow("missing name") << "no-such-program-here" << QStringList{"x y"} << "no-such-program-here x y";
        QTest::newRow("a folder is no program") << path("program") << QStringList{} << path("program") + " ";
        // An empty command shows just the blank.
        QTest::newRow("empty command") << "" << QStringList{} << " ";
    }

    void runProgramMissing()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        ScopedScriptedUi scripted;
        ::runProgram(command, arguments);
        QVERIFY(scripted->started.isEmpty());
        // The beep comes before the box, and nothing is started.
        QCOMPARE(scripted->log, QStringList({"beep", "msgbox File not found"}));
        const MessageRequest &box = scripted->lastMessage();
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.text, "The executable file required can not be found.\r\n\r\nFile: " + shown);
    }

    void runProgramNotExecutable()
    {
        // A plain file without execute permission gives an Application Error box rather than File
        // not found.
        const QString file = path("program/notes.txt");
        writeFile(file, "text");
        ScopedScriptedUi scripted;
        ::runProgram(file);
        QVERIFY(scripted->started.isEmpty());
        QCOMPARE(scripted->lastMessage().title, QString("Application Error"));
    }

    void runProgramStartFails()
    {
        const QString program = path("program/letterfold");
        writeProgram(program);
        ScopedScriptedUi scripted;
        // Makes the start itself fail. The start is still attempted once, and an Application Error
        // box follows.
        scripted->startResults.push_back(false);
        ::runProgram(program);
        QCOMPARE(scripted->started.size(), 1);
        QCOMPARE(scripted->lastMessage().title, QString("Application Error"));
    }

    void systemPrograms()
    {
        const QString bin = path("bin2");
        QDir().mkpath(bin);
        writeProgram(bin + "/kcalc");
        writeProgram(bin + "/xcalc");
        writeProgram(bin + "/mousepad");
        // Candidates are searched on PATH in list order. Two calculator candidates are present
        // here, and only the first in the list is started.
        writeProgram(bin + "/xdg-open");
        qputenv("PATH", bin.toLocal8Bit());
        ScopedScriptedUi scripted;
        startCalculator();
        startTextEditor();
        // With a file, the text editor call starts the opener program with the file as its
        // argument instead of an editor candidate.
        startTextEditor("/prog/errorlog.txt");
        // The file manager is reached through an open, not through a started program.
        startFileManager("/home/u/web");
        QCOMPARE(scripted->started.size(), 3);
        QCOMPARE(scripted->started.at(0).program, bin + "/kcalc");   // first of the list found
        QCOMPARE(scripted->started.at(0).arguments, QStringList{});
        QCOMPARE(scripted->started.at(1).program, bin + "/mousepad");
        QCOMPARE(scripted->started.at(2).program, bin + "/xdg-open");
        QCOMPARE(scripted->started.at(2).arguments, QStringList{"/prog/errorlog.txt"});
        QCOMPARE(scripted->opened, QStringList{"/home/u/web"});
        QVERIFY(scripted->messages.isEmpty());
    }

    void systemProgramsMissing()
    {
        const QString empty = path("emptybin");
        QDir().mkpath(empty);
        // An empty folder on PATH leaves every candidate missing.
        qputenv("PATH", empty.toLocal8Bit());
        ScopedScriptedUi scripted;
        // The file manager's open fails too, so all four calls report.
        scripted->openResults.push_back(false);
        startCalculator();
        startTextEditor();
        startTextEditor("/prog/errorlog.txt");
        startFileManager();
        QVERIFY(scripted->started.isEmpty());
        QCOMPARE(scripted->opened, QStringList{QDir::homePath()});
        QCOMPARE(scripted->messages.size(), 4);
        const QString lead = "The executable file required can not be found.\r\n\r\nFile: ";
        // Each box names the first candidate of its list followed by a blank; with a file, the
        // opener command and the file are named.
        QCOMPARE(scripted->messages.at(0).text, lead + calculatorCandidates().first() + " ");
        QCOMPARE(scripted->messages.at(1).text, lead + textEditorCandidates().first() + " ");
        QCOMPARE(scripted->messages.at(2).text, lead + "xdg-open /prog/errorlog.txt");
        // startFileManager with no folder opens the home folder, and that path is what gets
        // reported.
        QCOMPARE(scripted->messages.at(3).text, lead + QDir::homePath() + " ");
        for (const MessageRequest &box : scripted->messages)
            QCOMPARE(box.title, QString("File not found"));
        // One beep is expected for each box.
        QCOMPARE(scripted->beeps, 4);
    }

    // ---- Document windows ----

    void nextAndPreviousWindow()
    {
        // Builds a main window whose MDI area holds three document windows, added in order.
        StandInMainWindowLink link;
        link.m_window.show();
        QPlainTextEdit *first = link.addDocument("/web/1.html");
        QPlainTextEdit *second = link.addDocument("/web/2.html");
        QPlainTextEdit *third = link.addDocument("/web/3.html");
        QCOMPARE(::getMDIClient(), link.mdiArea());
        // Activating the first window fixes the starting point for the steps below.
        link.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
        nextWindow();
        QCOMPARE(link.activeSourceBox(), second);
        nextWindow();
        QCOMPARE(link.activeSourceBox(), third);
        previousWindow();
        QCOMPARE(link.activeSourceBox(), second);
        previousWindow();
        // Two steps back from the second window pass the first and wrap round to the last.
        previousWindow();
        QCOMPARE(link.activeSourceBox(), third);   // round from the first to the last
    }

    void windowsWithoutMainWindow()
    {
        // With no main window linked, both getMDIClient and nextWindow throw RuntimeError.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ::getMDIClient());
        QVERIFY_THROWS_EXCEPTION(RuntimeError, nextWindow());
    }
};

QTEST_MAIN(TestHelpersPaths)
#include "test_helpers_paths.moc"
