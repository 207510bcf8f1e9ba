// Writing files so that none is lost: many files rewritten together, each
// wholly old or wholly new after a kill at any moment; files written in
// place where their folder takes no new file, as an ordinary user sees it.

#include "EditorTestEnvironment.h"
#include "FileSizeLimit.h"
#include "MultiReplace.h"
#include "TextFileRewrite.h"
#include "WholeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString &path)
{
    struct stat info {};
    if (::stat(native(path).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return info;
}

// The permission bits of what the path names; 0 when it names nothing.
uint modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(native(path).constData(), &info) == 0 ? uint(info.st_mode & 07777) : 0u;
}

// Every name in the folder, hidden ones too, sorted.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The files under a folder (and its subfolders) holding exactly these bytes.
QStringList filesHolding(const QString &folder, const QByteArray &bytes)
{
    QStringList found;
    for (const QString &name : namesIn(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isDir())
            found << filesHolding(path, bytes);
        else if (readBytes(path) == bytes)
            found << path;
    }
    return found;
}

FileWriter writing(const QByteArray &bytes, const std::function<void()> &meanwhile = {})
{
    return [bytes, meanwhile](QIODevice &file) {
        if (meanwhile)
            meanwhile();
        return file.write(bytes) == bytes.size();
    };
}

// The user the child processes run as: root passes every permission check
// these tests are about, so as root they run as `nobody`.
const uid_t kNobody = 65534;
const gid_t kNoGroup = 65534;
uid_t childUser()
{
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

void giveToChildUser(const QString &path)
{
    if (::geteuid() == 0 && ::chown(native(path).constData(), kNobody, kNoGroup) != 0)
        qFatal("cannot give %s away", qPrintable(path));
}

struct ChildRun {
    QList<QByteArray> lines;  // what it printed, less its first line
    bool killed = false;
    int exitCode = -1;
};

// The text of a file before and after a rewrite of "old" to "new".
QByteArray oldPage(int i)
{
    QByteArray page;
    for (int line = 0; line < 4000; ++line)
        page += "<P>page " + QByteArray::number(i) + ", line " + QByteArray::number(line) + ": old text</P>\r\n";
    return page;
}

QByteArray newPage(int i)
{
    return oldPage(i).replace("old", "new");
}

// The pages a killed rewrite works on, and the steps it reports: each page
// read and written beside itself, one wait for the disk, each page renamed,
// the end.
const int kPages = 8;
const int kSteps = kPages + 1 + kPages + 1;

} // namespace

class TestFileRewrites : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache;
    // A folder everybody may enter, for the files the child works on.
    std::unique_ptr<QTemporaryDir> m_base;
    QString m_child;

    QString cacheCopies() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/old copies");
    }

    // Runs the child as the child user, with a cache folder of its own;
    // `killAfterLines`: the test kills it with SIGKILL once it has printed
    // that many lines, while it goes on.
    ChildRun runChild(const QStringList &args, rlim_t fileSizeLimit = RLIM_INFINITY, int killAfterLines = -1)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = m_base->filePath(QStringLiteral("home"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        child.setProcessEnvironment(environment);
        child.setChildProcessModifier([fileSizeLimit] {
            if (fileSizeLimit != RLIM_INFINITY) {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            }
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
                ::_exit(99);
        });
        child.start(m_child, args);
        if (!child.waitForStarted())
            qFatal("the child did not start: %s", qPrintable(child.errorString()));
        ChildRun run;
        QByteArray out;
        if (killAfterLines >= 0) {
            // Its first line names its user.
            while (out.count('\n') < killAfterLines + 1 && child.waitForReadyRead(30000))
                out += child.readAllStandardOutput();
            child.kill();
        }
        if (child.state() != QProcess::NotRunning && !child.waitForFinished(60000))
            qFatal("the child hangs");
        out += child.readAllStandardOutput();
        run.killed = child.exitStatus() == QProcess::CrashExit;
        run.exitCode = child.exitCode();
        run.lines = out.split('\n');
        if (run.lines.value(0) != "user " + QByteArray::number(childUser()))
            qFatal("the child ran as another user: %s", run.lines.value(0).constData());
        run.lines.removeFirst();
        if (!run.lines.isEmpty() && run.lines.last().isEmpty())
            run.lines.removeLast();
        return run;
    }

    // Fresh pages in a fresh folder, the child user's; their paths.
    QStringList writePages(const QString &folder, int count)
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        giveToChildUser(folder);
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << folder + QStringLiteral("/page%1.html").arg(i);
            writeBytes(paths.last(), oldPage(i));
            giveToChildUser(paths.last());
        }
        return paths;
    }

    // After a rewrite of "old" to "new" stopped anywhere: each page is
    // wholly old or wholly new, new where the child said so (and, when it
    // stopped itself, exactly there); no other name but the hidden
    // temporary files of the pages not yet done.
    void checkEachOldOrNew(const QStringList &paths, const ChildRun &run, bool stoppedItself)
    {
        for (int i = 0; i < paths.size(); ++i) {
            const QByteArray bytes = readBytes(paths[i]);
            QVERIFY2(bytes == oldPage(i) || bytes == newPage(i), qPrintable(paths[i]));
            const bool saidDone = run.lines.contains("done " + QByteArray::number(i + 1) + " written");
            if (saidDone)
                QVERIFY2(bytes == newPage(i), qPrintable(paths[i] + " said done"));
            if (stoppedItself && !saidDone && !run.lines.isEmpty() && run.lines.last().startsWith("done"))
                QVERIFY2(bytes == oldPage(i), qPrintable(paths[i] + " not yet done"));
        }
        const QString folder = QFileInfo(paths.first()).absolutePath();
        for (const QString &name : namesIn(folder))
            QVERIFY2(name.startsWith(QLatin1String("page")) || name.startsWith(QLatin1String(".page")),
                     qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
        m_base = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/file-rewrites-XXXXXX"));
        QVERIFY(m_base->isValid());
        QCOMPARE(::chmod(native(m_base->path()).constData(), 0755), 0);
        // As root the child runs as `nobody`, who may not enter the build
        // folder: it runs from a copy here, unless this folder may hold no
        // programs.
        m_child = QStringLiteral(FILE_REWRITE_CHILD);
        const QString copy = m_base->filePath(QStringLiteral("file_rewrite_child"));
        if (::geteuid() == 0 && QFile::copy(m_child, copy) && ::chmod(native(copy).constData(), 0755) == 0) {
            QProcess probe;
            probe.start(copy, {});
            if (probe.waitForStarted() && probe.waitForFinished())
                m_child = copy;
        }
        const QString home = m_base->filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        giveToChildUser(home);
    }

    void cleanupTestCase()
    {
        // Folders the tests closed: opened again so that they can go.
        for (const QString &name : namesIn(m_base->path()))
            ::chmod(native(m_base->filePath(name)).constData(), 0755);
    }

    // ---- Many files together ----

    // Staged files keep their old bytes (the new ones wait in hidden files
    // beside them) until the commit, which renames each in the order
    // staged, after one wait for the disk.
    void batch_filesChangeOnlyAtCommit()
    {
        QTemporaryDir dir;
        const QStringList paths = writePages(dir.filePath("pages"), 3);
        FileBatch batch;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(batch.stage(paths[i], writing(newPage(i)), fileStampOf(paths[i])), FileBatch::Staged::Staged);
        QCOMPARE(batch.count(), 3);
        QCOMPARE(batch.bytes(), qint64(newPage(0).size() + newPage(1).size() + newPage(2).size()));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(readBytes(paths[i]), oldPage(i));
            QVERIFY(batch.holds(paths[i]));
        }
        QCOMPARE(namesIn(dir.filePath("pages")).size(), 6);

        QStringList steps;
        batch.commit([&steps](const QString &path, bool written) {
            steps << QFileInfo(path).fileName() + (written ? " written" : " failed");
        }, [&steps] {
            if (steps.isEmpty())
                steps << "waiting";
        });
        QCOMPARE(steps, QStringList({"waiting", "page0.html written", "page1.html written", "page2.html written"}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(readBytes(paths[i]), newPage(i));
        QCOMPARE(namesIn(dir.filePath("pages")), QStringList({"page0.html", "page1.html", "page2.html"}));
        QCOMPARE(batch.count(), 0);
        QVERIFY(!batch.holds(paths[0]));
    }

    // A large file replaced by a save is let go of after the rename (the
    // blocks it frees are no part of the save): its new bytes are in place
    // at once, and no descriptor of the old file stays open for long.
    void save_largeOldFileLetGo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("large.html");
        writeBytes(path, QByteArray(3 << 20, 'o'));
        const QByteArray newBytes = QByteArray(2 << 20, 'n') + "</HTML>\n";
        const auto oldOnesOpen = [] {
            int open = 0;
            const QDir descriptors("/proc/self/fd");
            for (const QString &fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                char target[4096];
                const ssize_t size = ::readlink(native(descriptors.filePath(fd)).constData(), target, sizeof target);
                open += size > 0 && QByteArray(target, int(size)).contains("large.html");
            }
            return open;
        };
        for (int round = 0; round < 3; ++round) {
            QVERIFY(saveWholeFile(path, newBytes));
            QCOMPARE(readBytes(path), newBytes);
            QCOMPARE(namesIn(dir.path()), QStringList({"large.html"}));
        }
        QTRY_COMPARE(oldOnesOpen(), 0);
    }

    // A batch that goes without a commit leaves every file as it was and
    // nothing beside them.
    void batch_droppedWithoutCommit()
    {
        QTemporaryDir dir;
        const QStringList paths = writePages(dir.filePath("pages"), 2);
        {
            FileBatch batch;
            for (int i = 0; i < 2; ++i)
                QCOMPARE(batch.stage(paths[i], writing(newPage(i))), FileBatch::Staged::Staged);
        }
        QCOMPARE(readBytes(paths[0]), oldPage(0));
        QCOMPARE(readBytes(paths[1]), oldPage(1));
        QCOMPARE(namesIn(dir.filePath("pages")), QStringList({"page0.html", "page1.html"}));
    }

    // A file that another program wrote, or gave another mode, after it
    // was read keeps that program's change; a file changed before it is
    // staged is not staged.
    void batch_fileChangedSinceReadKeepsThatChange()
    {
        QTemporaryDir dir;
        const QStringList paths = writePages(dir.filePath("pages"), 3);
        FileBatch batch;
        std::vector<std::optional<FileStamp>> stamps;
        for (const QString &path : paths)
            stamps.push_back(fileStampOf(path));
        QCOMPARE(batch.stage(paths[0], writing(newPage(0)), stamps[0]), FileBatch::Staged::Staged);
        QCOMPARE(batch.stage(paths[1], writing(newPage(1)), stamps[1]), FileBatch::Staged::Staged);
        writeBytes(paths[0], "theirs");
        QCOMPARE(::chmod(native(paths[1]).constData(), 0600), 0);
        writeBytes(paths[2], "theirs too");
        QCOMPARE(batch.stage(paths[2], writing(newPage(2)), stamps[2]), FileBatch::Staged::Failed);

        QStringList steps;
        batch.commit([&steps](const QString &path, bool written) {
            steps << QFileInfo(path).fileName() + (written ? " written" : " failed");
        });
        QCOMPARE(steps, QStringList({"page0.html failed", "page1.html failed"}));
        QCOMPARE(readBytes(paths[0]), QByteArray("theirs"));
        QCOMPARE(readBytes(paths[1]), oldPage(1));
        QCOMPARE(readBytes(paths[2]), QByteArray("theirs too"));
        QCOMPARE(namesIn(dir.filePath("pages")), QStringList({"page0.html", "page1.html", "page2.html"}));
    }

    // Through a symbolic link the file it names takes the bytes and the
    // link stays; each new file has its old one's mode.
    void batch_followsLinksAndKeepsModes()
    {
        QTemporaryDir dir;
        const QStringList paths = writePages(dir.filePath("pages"), 2);
        QCOMPARE(::chmod(native(paths[0]).constData(), 0640), 0);
        QCOMPARE(::chmod(native(paths[1]).constData(), 02755), 0);
        const QString link = dir.filePath("link.html");
        QVERIFY(QFile::link(paths[0], link));
        FileBatch batch;
        QCOMPARE(batch.stage(link, writing(newPage(0))), FileBatch::Staged::Staged);
        QVERIFY(batch.holds(paths[0]));
        QCOMPARE(batch.stage(paths[1], writing(newPage(1))), FileBatch::Staged::Staged);
        QStringList written;
        batch.commit([&written](const QString &path, bool ok) {
            if (ok)
                written << path;
        });
        QCOMPARE(written, QStringList({link, paths[1]}));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(paths[0]), newPage(0));
        QCOMPARE(uint(statOf(paths[0]).st_mode & 07777), 0640u);
        QCOMPARE(uint(statOf(paths[1]).st_mode & 07777), 02755u);
    }

    // A file listed twice is changed twice: its first new bytes are in
    // place before it is read again.
    void rewrites_fileListedTwiceIsChangedTwice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        writeBytes(path, "a\r\n");
        const QString link = dir.filePath("link.html");
        QVERIFY(QFile::link(path, link));
        const QList<FindReplacePair> pairs{{"a", "aa"}};
        const TextChange change = [&pairs](QString &text) { return applyPairs(text, pairs, Qt::CaseSensitive); };
        QStringList done;
        TextFileRewrites rewrites([&done](const QString &p, bool written) {
            done << QFileInfo(p).fileName() + (written ? " written" : " failed");
        });
        QCOMPARE(rewrites.rewrite(path, change), RewriteOutcome::Written);
        QCOMPARE(rewrites.rewrite(path, change), RewriteOutcome::Written);
        QCOMPARE(rewrites.rewrite(link, change), RewriteOutcome::Written);
        QCOMPARE(done, QStringList({"page.html written", "page.html written"}));
        rewrites.commit();
        QCOMPARE(done, QStringList({"page.html written", "page.html written", "link.html written"}));
        QCOMPARE(readBytes(path), QByteArray("aaaaaaaa\r\n"));
    }

    // A file not written says why: changed by another program after it was
    // read, or refused by the system, in the system's words.
    void rewrites_sayWhyAFileWasNotWritten()
    {
        QTemporaryDir dir;
        const QString changed = dir.filePath("changed.html");
        writeBytes(changed, "a");
        const QString tooLong = dir.filePath(QString(250, QLatin1Char('n')) + ".html");
        writeBytes(tooLong, "a");
        const TextChange change = [](QString &text) {
            text += QLatin1Char('b');
            return true;
        };
        QStringList done;
        TextFileRewrites rewrites([&done, &rewrites](const QString &p, bool written) {
            done << QFileInfo(p).fileName() + (written ? QString(" written") : " failed: " + rewrites.whyNotWritten());
        });
        QString why = "?";
        QCOMPARE(rewrites.rewrite(changed, change, &why), RewriteOutcome::Written);
        QCOMPARE(why, QString());
        QCOMPARE(rewrites.rewrite(tooLong, change, &why), RewriteOutcome::Failed);
        QCOMPARE(why, "It could not be written: " + qt_error_string(ENAMETOOLONG) + ".");
        writeBytes(changed, "theirs");
        rewrites.commit();
        QCOMPARE(done, QStringList({"changed.html failed: Another program changed or removed it after it was read; "
                                    "its bytes are as that program left them."}));
        QCOMPARE(rewrites.whyNotWritten(), QString());
        QCOMPARE(readBytes(changed), QByteArray("theirs"));
        QCOMPARE(readBytes(tooLong), QByteArray("a"));
    }

    // A new file, made where a path names none (through a link that leads
    // nowhere yet, the link stays), has the mode the user's umask gives.
    void save_newFileTakesTheUsersMode_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("new file") << false;
        QTest::newRow("through a dangling link") << true;
    }
    void save_newFileTakesTheUsersMode()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString file = dir.filePath("new.html");
        const QString path = throughLink ? dir.filePath("link.html") : file;
        if (throughLink)
            QVERIFY(QFile::link(file, path));
        const mode_t umaskBefore = ::umask(027);
        const bool saved = saveWholeFile(path, QByteArray("<p>new</p>\r\n"));
        ::umask(umaskBefore);
        QVERIFY(saved);
        QCOMPARE(readBytes(file), QByteArray("<p>new</p>\r\n"));
        QCOMPARE(modeOf(file), 0640u);
        QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
        QCOMPARE(namesIn(dir.path()), throughLink ? QStringList({"link.html", "new.html"}) : QStringList{"new.html"});
    }

    // ---- Killed at any moment ----

    // The child rewriting eight pages stops itself with SIGKILL at each
    // of its steps in turn: every page is wholly old or wholly new, new
    // exactly when it was reported done, and a run afterwards finishes
    // the rest.
    void killedAtEveryStep()
    {
        const QString folder = m_base->filePath(QStringLiteral("killed"));
        const QStringList paths = writePages(folder, kPages);
        const ChildRun whole = runChild(QStringList{"rewrite", "old", "new", "-1"} + paths);
        QCOMPARE(whole.exitCode, 0);
        // Each page read and written beside, one wait, each page renamed.
        QCOMPARE(whole.lines.size(), kSteps);
        QCOMPARE(whole.lines.at(kPages), QByteArray("waiting"));
        QCOMPARE(whole.lines.last(), QByteArray("end"));
        checkEachOldOrNew(paths, whole, true);
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(readBytes(paths[i]), newPage(i));

        const int steps = int(whole.lines.size());
        for (int step = 1; step < steps; ++step) {
            writePages(folder, kPages);
            const ChildRun run = runChild(QStringList{"rewrite", "old", "new", QString::number(step)} + paths);
            QVERIFY2(run.killed, qPrintable(QString::number(step)));
            checkEachOldOrNew(paths, run, true);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("killed at step %1").arg(step)));
            const ChildRun rest = runChild(QStringList{"rewrite", "old", "new", "-1"} + paths);
            QCOMPARE(rest.exitCode, 0);
            for (int i = 0; i < paths.size(); ++i)
                QCOMPARE(readBytes(paths[i]), newPage(i));
        }
    }

    // The same, the kill coming from outside at moments the child does not
    // choose: after each line it prints, while it goes on.
    void killedFromOutside()
    {
        const QString folder = m_base->filePath(QStringLiteral("killed from outside"));
        const QStringList paths = writePages(folder, kPages);
        for (int lines = 0; lines < kSteps; ++lines) {
            writePages(folder, kPages);
            const ChildRun run = runChild(QStringList{"rewrite", "old", "new", "-1"} + paths, RLIM_INFINITY, lines);
            checkEachOldOrNew(paths, run, false);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("killed after %1 lines").arg(lines)));
        }
    }

    // ---- Written in place ----

    // While a file with another name is written in place, its old bytes
    // are on the disk under a name of their own: beside it, or where its
    // folder takes no new file (here: no room for a longer name), in the
    // user's cache folder, private to him. The copy goes once the new
    // bytes are written; a write that fails puts the old ones back.
    void inPlace_oldBytesKeptUnderANameWhileWriting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inCache");
        QTest::newRow("beside") << "page.html" << false;
        QTest::newRow("in the cache") << QString(250, QLatin1Char('p')) << true;
    }
    void inPlace_oldBytesKeptUnderANameWhileWriting()
    {
        QFETCH(QString, name);
        QFETCH(bool, inCache);
        QDir(cacheCopies()).removeRecursively();
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray old = oldPage(1);
        writeBytes(path, old);
        QCOMPARE(::link(native(path).constData(), native(dir.filePath("other")).constData()), 0);
        const ino_t inode = statOf(path).st_ino;

        QStringList copies;
        uint folderMode = 0;
        uint copyMode = 0;
        const auto lookForCopies = [&] {
            copies = filesHolding(inCache ? cacheCopies() : dir.path(), old);
            folderMode = modeOf(cacheCopies());
            copyMode = modeOf(copies.value(0));
        };
        QVERIFY(saveWholeFile(path, writing(newPage(1), lookForCopies)));
        if (inCache) {
            QCOMPARE(copies.size(), 1);
            QVERIFY(copies[0].startsWith(cacheCopies() + "/ppppp"));
            QCOMPARE(folderMode, 0700u);
            QCOMPARE(copyMode, 0600u);
        } else {
            // The file under both its names, not yet written, and the copy.
            QCOMPARE(copies.size(), 3);
            QVERIFY(QFileInfo(copies[0]).fileName().startsWith(".page.html."));
            QCOMPARE(copies.mid(1), QStringList({dir.filePath("other"), path}));
        }
        QCOMPARE(readBytes(path), newPage(1));
        QCOMPARE(readBytes(dir.filePath("other")), newPage(1));
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(namesIn(dir.path()), QStringList({"other", name}));
        QVERIFY(filesHolding(m_cache.path(), old).isEmpty());

        {
            FileSizeLimit full(newPage(1).size() + 2);
            QVERIFY(!saveWholeFile(path, writing(newPage(1) + "more")));
        }
        QCOMPARE(readBytes(path), newPage(1));
        QCOMPARE(namesIn(dir.path()), QStringList({"other", name}));
        QVERIFY(filesHolding(m_cache.path(), newPage(1)).isEmpty());
    }

    // A file the user may write, in a folder that takes no new file of his
    // (mode 555, another user's), or in a sticky folder where the file is
    // another user's: saved, rewritten by the tools one at a time and many
    // together, in place; a write that fails leaves the old bytes.
    void unwritableFolder_fileWrittenInPlace_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("sticky");
        for (const char *how : {"save", "rewrite-one", "rewrite"}) {
            QTest::addRow("%s", how) << how << false << false;
            QTest::addRow("%s, the disk full", how) << how << true << false;
            QTest::addRow("%s, sticky folder", how) << how << false << true;
        }
    }
    void unwritableFolder_fileWrittenInPlace()
    {
        QFETCH(QString, how);
        QFETCH(bool, fails);
        QFETCH(bool, sticky);
        if (sticky && ::geteuid() != 0)
            QSKIP("only root may make a file another user's");
        const QString site = m_base->filePath(QStringLiteral("site"));
        ::chmod(native(site).constData(), 0755);
        QDir(site).removeRecursively();
        QVERIFY(QDir().mkpath(site));
        const QString page = site + QStringLiteral("/page.html");
        writeBytes(page, oldPage(2));
        const uid_t owner = sticky ? 12345 : childUser();
        if (sticky)
            QCOMPARE(::chown(native(page).constData(), owner, 12345), 0);
        else
            giveToChildUser(page);
        QCOMPARE(::chmod(native(page).constData(), sticky ? 0666 : 0644), 0);
        QCOMPARE(::chmod(native(site).constData(), sticky ? 01777 : 0555), 0);
        const ino_t inode = statOf(page).st_ino;
        const QString cache = m_base->filePath(QStringLiteral("home/cache"));
        QDir(cache).removeRecursively();
        const QString copies = cache + QStringLiteral("/file_rewrite_child/old copies");
        // Longer than the old bytes, so that a limit can let the copy of the
        // old ones through and stop the new ones.
        const QByteArray newer = oldPage(2).replace("old", "newer");
        const QString newBytes = m_base->filePath(QStringLiteral("new bytes"));
        writeBytes(newBytes, newer);
        QCOMPARE(::chmod(native(newBytes).constData(), 0644), 0);

        const QStringList args = how == "save" ? QStringList{how, page, newBytes}
                                 : how == "rewrite-one" ? QStringList{how, "old", "newer", page}
                                                        : QStringList{how, "old", "newer", "-1", page};
        const ChildRun run = runChild(args, fails ? rlim_t(oldPage(2).size() + 10) : RLIM_INFINITY);
        QCOMPARE(run.exitCode, fails ? 1 : 0);
        QCOMPARE(readBytes(page), fails ? oldPage(2) : newer);
        QCOMPARE(statOf(page).st_ino, inode);
        QCOMPARE(statOf(page).st_uid, owner);
        QCOMPARE(namesIn(site), QStringList{"page.html"});
        // The copy of the old bytes waited beside the file where the folder
        // takes it, else in the child's cache, in a folder private to the
        // user; and went.
        QCOMPARE(namesIn(copies), QStringList());
        QCOMPARE(modeOf(copies), sticky ? 0u : 0700u);
    }
};

QTEST_MAIN(TestFileRewrites)
#include "test_file_rewrites.moc"
