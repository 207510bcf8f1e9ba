// Writing files so that none is lost: many files rewritten together, each
// wholly old or wholly new after a kill at any moment; files written in
// place where their folder takes no new file, as an ordinary user sees it;
// what a kill leaves found and settled by the next start; a file's owner,
// group, access list and attributes kept by a save.

#include "EditorTestEnvironment.h"
#include "FileSizeLimit.h"
#include "MultiReplace.h"
#include "TextFileRewrite.h"
#include "WholeFileWrite.h"
#include "WriteJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// A page written in place and cut off halfway: the first half new, the rest
// old (both are as long).
QByteArray halfNewPage(int i)
{
    const qsizetype half = newPage(i).size() / 2;
    return newPage(i).left(half) + oldPage(i).mid(half);
}

// The access list and user attributes of a file, by name.
QMap<QByteArray, QByteArray> attributesOf(const QString &path)
{
    QMap<QByteArray, QByteArray> attributes;
    const QByteArray file = native(path);
    QByteArray names(65536, '\0');
    const ssize_t size = ::listxattr(file.constData(), names.data(), size_t(names.size()));
    if (size <= 0)
        return attributes;
    for (const QByteArray &name : names.left(size).split('\0')) {
        if (name != "system.posix_acl_access" && !name.startsWith("user."))
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got = ::getxattr(file.constData(), name.constData(), value.data(), size_t(value.size()));
        if (got >= 0)
            attributes.insert(name, value.left(got));
    }
    return attributes;
}

// Runs one of the attribute tools (setfacl, setfattr); its error output,
// or "<missing>" when it is not installed.
QString runTool(const QString &tool, const QStringList &args, bool *ok)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForStarted() || !process.waitForFinished()) {
        *ok = false;
        return QStringLiteral("<missing>");
    }
    *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
}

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

    // The child's cache folder, where its journal and its old copies are.
    QString childCache() const
    {
        return m_base->filePath(QStringLiteral("home/cache/file_rewrite_child"));
    }

    // Runs the child as the child user, with a cache folder of its own;
    // `killAfterLines`: the test kills it with SIGKILL once it has printed
    // that many lines, while it goes on. `environment`: more variables,
    // "NAME=value".
    ChildRun runChild(const QStringList &args, rlim_t fileSizeLimit = RLIM_INFINITY, int killAfterLines = -1,
                      const QStringList &more = {})
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = m_base->filePath(QStringLiteral("home"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        for (const QString &variable : more)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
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

    // The child saving the page with these new bytes, ended by SIGKILL at
    // the writer's step.
    ChildRun saveKilledAt(const QString &page, const QByteArray &bytes, const QString &step)
    {
        const QString newBytes = m_base->filePath(QStringLiteral("new bytes"));
        writeBytes(newBytes, bytes);
        ::chmod(native(newBytes).constData(), 0644);
        return runChild({QStringLiteral("save"), page, newBytes}, RLIM_INFINITY, -1,
                        {QStringLiteral("FILE_REWRITE_CHILD_KILL_AT=") + step});
    }

    // The next start, as the child user: the messages it showed, each as
    // "<icon> <title>: <text>" with its line breaks as "|".
    QStringList nextStart(const QStringList &answers = {})
    {
        const ChildRun run = runChild(QStringList{QStringLiteral("recover")} + answers);
        QStringList messages;
        for (const QByteArray &line : run.lines)
            if (line.startsWith("message "))
                messages << QString::fromLocal8Bit(line.mid(8));
        if (run.lines.value(run.lines.size() - 1) != "end")
            qFatal("the next start did not end");
        return messages;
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

    // A long name leaves less room beside it for the temporary's mark: the
    // temporary takes as much of the name as fits, and the file is saved
    // by a rename all the same, with nothing left beside it.
    void save_longNameTakesATemporaryCutShort()
    {
        QTemporaryDir dir;
        const QString name = QString(240, QLatin1Char('l')) + QStringLiteral(".html");
        const QString path = dir.filePath(name);
        writeBytes(path, oldPage(6));
        const ino_t inode = statOf(path).st_ino;
        QString temporary;
        setWriteStepHook([&](const char *step) {
            if (qstrcmp(step, "temporary written") == 0)
                temporary = namesIn(dir.path()).value(0);
            return true;
        });
        const bool saved = saveWholeFile(path, newPage(6));
        setWriteStepHook({});
        QVERIFY(saved);
        QCOMPARE(readBytes(path), newPage(6));
        QVERIFY(statOf(path).st_ino != inode);
        QCOMPARE(namesIn(dir.path()), QStringList{name});
        QCOMPARE(native(temporary).size(), 255);
        QVERIFY2(temporary.startsWith(QLatin1Char('.') + name.left(200)), qPrintable(temporary));
        QCOMPARE(WriteJournal::temporaryMaker(temporary), qint64(::getpid()));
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
            // The next start finds the temporaries of the run that was
            // killed and removes them, and nothing else.
            QCOMPARE(nextStart(), QStringList());
            QStringList pages;
            for (const QString &path : paths)
                pages << QFileInfo(path).fileName();
            pages.sort();
            QCOMPARE(namesIn(folder), pages);
            QCOMPARE(namesIn(childCache() + QStringLiteral("/journal")), QStringList());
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
            int error = 0;
            QVERIFY(!saveWholeFile(path, writing(newPage(1) + "more"), &error));
            QCOMPARE(error, EFBIG);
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

    // ---- What the next start finds ----

    // A save in place killed at each of its steps: the file with two names
    // (its copy waits beside it) or in a folder that takes no new file (the
    // copy waits in the cache). The next start says nothing where the file
    // holds its old or its new bytes whole, and removes what the kill left;
    // a file cut off halfway is offered its old bytes back, which go back
    // on Yes, and on No the file stays and the copy takes a visible name;
    // a file changed since the kill is never written, and its copy is kept.
    // Afterwards no entry, no temporary, no hidden copy is left.
    void inPlace_killedThenNextStart_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("noRights");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("meddle");
        QTest::addColumn<QString>("afterKill");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("afterStart");
        for (const bool noRights : {false, true}) {
            const char *where = noRights ? "folder takes no file" : "two names";
            QTest::addRow("%s: copy written", where) << "copy written" << noRights << "" << "" << "old" << "" << "old";
            QTest::addRow("%s: journal written", where)
                << "journal written" << noRights << "" << "" << "old" << "" << "old";
            QTest::addRow("%s: half written, put back", where)
                << "half written" << noRights << "Yes" << "" << "half" << "offer" << "old";
            QTest::addRow("%s: half written, kept", where)
                << "half written" << noRights << "No" << "" << "half" << "offer" << "half";
            QTest::addRow("%s: new written", where) << "new written" << noRights << "" << "" << "new" << "" << "new";
            QTest::addRow("%s: journal removed", where)
                << "journal removed" << noRights << "" << "" << "new" << "" << "new";
            QTest::addRow("%s: half written, then written by another", where)
                << "half written" << noRights << "Yes" << "appended" << "half" << "changed" << "theirs";
            QTest::addRow("%s: half written, then replaced", where)
                << "half written" << noRights << "Yes" << "replaced" << "half" << "changed" << "theirs";
        }
    }
    void inPlace_killedThenNextStart()
    {
        QFETCH(QString, step);
        QFETCH(bool, noRights);
        QFETCH(QString, answer);
        QFETCH(QString, meddle);
        QFETCH(QString, afterKill);
        QFETCH(QString, told);
        QFETCH(QString, afterStart);
        const QString folder = m_base->filePath(QStringLiteral("in place"));
        ::chmod(native(folder).constData(), 0755);
        QDir(folder).removeRecursively();
        QDir(m_base->filePath(QStringLiteral("home/cache"))).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        giveToChildUser(folder);
        const QString page = folder + QStringLiteral("/page.html");
        const QString other = folder + QStringLiteral("/other.html");
        writeBytes(page, oldPage(3));
        giveToChildUser(page);
        if (noRights)
            QCOMPARE(::chmod(native(folder).constData(), 0555), 0);
        else
            QCOMPARE(::link(native(page).constData(), native(other).constData()), 0);
        const QStringList names = noRights ? QStringList{"page.html"} : QStringList{"other.html", "page.html"};
        const QString copies = noRights ? childCache() + QStringLiteral("/old copies") : folder;
        const ino_t inode = statOf(page).st_ino;
        const QMap<QString, QByteArray> bytes{{"old", oldPage(3)}, {"new", newPage(3)}, {"half", halfNewPage(3)},
                                              {"theirs", halfNewPage(3) + "theirs"}};

        QVERIFY(saveKilledAt(page, newPage(3), step).killed);
        QCOMPARE(readBytes(page), bytes[afterKill]);
        // The copy of the old bytes, under the program's mark.
        QString copy;
        for (const QString &path : filesHolding(copies, oldPage(3)))
            if (WriteJournal::temporaryMaker(QFileInfo(path).fileName()) > 0)
                copy = path;
        QVERIFY(!copy.isEmpty());
        QCOMPARE(QFileInfo(copy).fileName().startsWith(QLatin1Char('.')), !noRights);

        if (meddle == "appended") {
            QFile file(page);
            QVERIFY(file.open(QIODevice::Append));
            file.write("theirs");
        } else if (meddle == "replaced") {
            ::chmod(native(folder).constData(), 0755);
            writeBytes(folder + QStringLiteral("/theirs"), bytes["theirs"]);
            QCOMPARE(::rename(native(folder + QStringLiteral("/theirs")).constData(), native(page).constData()), 0);
            if (noRights)
                ::chmod(native(folder).constData(), 0555);
        }

        const QStringList messages = nextStart(answer.isEmpty() ? QStringList() : QStringList{answer});
        const QString file = QFileInfo(page).canonicalFilePath();
        const QString visible = QFileInfo(copy).absolutePath() + QStringLiteral("/page (old copy).html");
        const QString cutOff = QStringLiteral("The last save of [") + file
                               + QStringLiteral("] did not finish: the file may hold part of its old text and part of "
                                                "the new.");
        if (told.isEmpty())
            QCOMPARE(messages, QStringList());
        else if (told == "offer")
            QCOMPARE(messages, QStringList{QStringLiteral("question Interrupted Save: ") + cutOff
                                           + QStringLiteral("||A copy of its old text was kept in [") + copy
                                           + QStringLiteral("].||Do you want to put the old text back into the file? "
                                                            "If you answer No, the file stays as it is and the copy "
                                                            "is kept as [")
                                           + visible + QStringLiteral("].")});
        else
            QCOMPARE(messages, QStringList{QStringLiteral("exclamation Interrupted Save: The last save of [") + file
                                           + QStringLiteral("] did not finish, and the file has been changed since: "
                                                            "its old text was not put back.||The copy of its old text "
                                                            "is kept as [")
                                           + visible + QStringLiteral("].")});

        QCOMPARE(readBytes(page), bytes[afterStart]);
        if (meddle != "replaced")
            QCOMPARE(statOf(page).st_ino, inode);
        if (!noRights && meddle != "replaced")
            QCOMPARE(readBytes(other), bytes[afterStart]);
        const bool copyKept = told == "changed" || answer == "No";
        if (copyKept)
            QCOMPARE(readBytes(visible), oldPage(3));
        QStringList expected = names;
        if (copyKept && !noRights)
            expected << QStringLiteral("page (old copy).html");
        expected.sort();
        QCOMPARE(namesIn(folder), expected);
        if (noRights)
            QCOMPARE(namesIn(copies), copyKept ? QStringList{"page (old copy).html"} : QStringList());
        QCOMPARE(namesIn(childCache() + QStringLiteral("/journal")), QStringList());
        // Nothing is offered twice.
        QCOMPARE(nextStart(), QStringList());
        QCOMPARE(readBytes(page), bytes[afterStart]);
    }

    // A save through a new file killed before its rename leaves the file
    // as it was and the new file hidden beside it; the next start removes
    // it, and so does a save into the folder before it makes its own.
    void renamed_killedThenNextStart_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("next");
        for (const char *step : {"attributes copied", "temporary written"}) {
            QTest::addRow("%s, the next start", step) << step << "start";
            QTest::addRow("%s, the next save", step) << step << "save";
        }
    }
    void renamed_killedThenNextStart()
    {
        QFETCH(QString, step);
        QFETCH(QString, next);
        const QString folder = m_base->filePath(QStringLiteral("renamed"));
        const QStringList pages = writePages(folder, 2);
        QDir(m_base->filePath(QStringLiteral("home/cache"))).removeRecursively();
        QVERIFY(saveKilledAt(pages[0], newPage(0), step).killed);
        QCOMPARE(readBytes(pages[0]), oldPage(0));
        const QStringList left = namesIn(folder);
        QCOMPARE(left.size(), 3);
        QVERIFY2(left[0].startsWith(QLatin1String(".page0.html.tagloom-")), qPrintable(left[0]));
        if (next == "start") {
            QCOMPARE(nextStart(), QStringList());
        } else {
            const QString newBytes = m_base->filePath(QStringLiteral("new bytes"));
            writeBytes(newBytes, newPage(1));
            QCOMPARE(runChild({QStringLiteral("save"), pages[1], newBytes}).exitCode, 0);
            QCOMPARE(readBytes(pages[1]), newPage(1));
        }
        QCOMPARE(namesIn(folder), QStringList({"page0.html", "page1.html"}));
        QCOMPARE(readBytes(pages[0]), oldPage(0));
    }

    // The next start removes only what processes now gone left: not the
    // temporaries of a process that runs, nor another user's, nor a name
    // that only looks like one; but one whose process id now belongs to a
    // process that started after it was written.
    void startUp_removesOnlyStaleTemporaries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("of the killed process") << "killed" << true;
        QTest::newRow("of a process that runs") << "running" << false;
        QTest::newRow("older than the process with its id") << "older" << true;
        QTest::newRow("another user's") << "another user's" << false;
        QTest::newRow("no mark of the program") << "unmarked" << false;
    }
    void startUp_removesOnlyStaleTemporaries()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        if (::geteuid() != 0 && (kind == "running" || kind == "older" || kind == "another user's"))
            QSKIP("only root runs a process as another user");
        const QString folder = m_base->filePath(QStringLiteral("stale"));
        const QStringList pages = writePages(folder, 1);
        QDir(m_base->filePath(QStringLiteral("home/cache"))).removeRecursively();
        // The killed save notes the folder for the next start.
        QVERIFY(saveKilledAt(pages[0], newPage(0), QStringLiteral("temporary written")).killed);
        const QString killed = folder + QLatin1Char('/') + namesIn(folder).value(0);
        QProcess sleeper;
        sleeper.setChildProcessModifier([] {
            if (::geteuid() == 0 && (::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
                ::_exit(99);
        });
        QString name;
        if (kind == "killed") {
            name = killed;
        } else {
            QVERIFY(QFile::remove(killed));
            sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            QVERIFY(sleeper.waitForStarted());
            // Another user's bears the id of the process that was killed.
            const qint64 pid = kind == "another user's" ? WriteJournal::temporaryMaker(QFileInfo(killed).fileName())
                                                        : sleeper.processId();
            name = folder + QStringLiteral("/.page0.html.tagloom-%1-%2").arg(pid).arg(kind == "unmarked" ? "abc" : "abcdef");
            writeBytes(name, "new bytes");
            if (kind != "another user's")
                giveToChildUser(name);
            if (kind == "older") {
                const struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
                QCOMPARE(::utimensat(AT_FDCWD, native(name).constData(), times, 0), 0);
            }
        }
        QCOMPARE(nextStart(), QStringList());
        QCOMPARE(QFileInfo::exists(name), !removed);
        if (sleeper.state() != QProcess::NotRunning) {
            sleeper.kill();
            sleeper.waitForFinished();
        }
        QCOMPARE(readBytes(pages[0]), oldPage(0));
    }

    // ---- Who may use a file ----

    // A save keeps the file's access list and user attributes (and gives it
    // no access list of its folder's that it lacked); where they cannot be
    // carried over to a new file, the file is written in place and keeps
    // them so.
    void save_keepsAccessListAndAttributes_data()
    {
        QTest::addColumn<QStringList>("setfattr");
        QTest::addColumn<QStringList>("setfacl");
        QTest::addColumn<QStringList>("folderAcl");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("refused");
        QTest::newRow("user attribute") << QStringList{"-n", "user.origin", "-v", "site"} << QStringList()
                                        << QStringList() << 0644u << false;
        QTest::newRow("access list") << QStringList() << QStringList{"-m", "u:nobody:rw"} << QStringList() << 0644u
                                     << false;
        QTest::newRow("both, mode 0640") << QStringList{"-n", "user.origin", "-v", "site"}
                                         << QStringList{"-m", "u:nobody:rw,g:nogroup:r"} << QStringList() << 0640u
                                         << false;
        QTest::newRow("none, the folder has a default list") << QStringList() << QStringList()
                                                             << QStringList{"-d", "-m", "u:nobody:rwx"} << 0644u << false;
        QTest::newRow("refused by the new file") << QStringList{"-n", "user.origin", "-v", "site"}
                                                 << QStringList{"-m", "u:nobody:rw"} << QStringList() << 0644u << true;
    }
    void save_keepsAccessListAndAttributes()
    {
        QFETCH(QStringList, setfattr);
        QFETCH(QStringList, setfacl);
        QFETCH(QStringList, folderAcl);
        QFETCH(uint, mode);
        QFETCH(bool, refused);
        // Not a memory file system: some kernels keep no user attributes there.
        QTemporaryDir dir(m_base->filePath(QStringLiteral("attributes-XXXXXX")));
        const QString page = dir.filePath(QStringLiteral("page.html"));
        writeBytes(page, oldPage(4));
        QCOMPARE(::chmod(native(page).constData(), mode), 0);
        bool ok = true;
        if (!setfattr.isEmpty()) {
            const QString error = runTool(QStringLiteral("setfattr"), setfattr + QStringList{page}, &ok);
            if (!ok)
                QSKIP(qPrintable(QStringLiteral("setfattr (package attr) failed on %1, a file system that may keep "
                                                "no user attributes: %2")
                                     .arg(dir.path(), error)));
        }
        for (const auto &[list, path] : {std::pair{setfacl, page}, std::pair{folderAcl, dir.path()}}) {
            if (list.isEmpty())
                continue;
            const QString error = runTool(QStringLiteral("setfacl"), list + QStringList{path}, &ok);
            if (!ok)
                QSKIP(qPrintable(QStringLiteral("setfacl (package acl) failed on %1, a file system that may keep no "
                                                "access lists: %2")
                                     .arg(dir.path(), error)));
        }
        const QMap<QByteArray, QByteArray> before = attributesOf(page);
        QCOMPARE(before.size(), qsizetype(!setfattr.isEmpty()) + qsizetype(!setfacl.isEmpty()));
        const struct stat old = statOf(page);

        QStringList steps;
        setWriteStepHook([&steps, refused](const char *step) {
            steps << QString::fromLatin1(step);
            return !(refused && qstrcmp(step, "attributes copied") == 0);
        });
        const bool saved = saveWholeFile(page, newPage(4));
        setWriteStepHook({});
        QVERIFY(saved);
        QCOMPARE(readBytes(page), newPage(4));
        QCOMPARE(attributesOf(page), before);
        const struct stat now = statOf(page);
        QCOMPARE(uint(now.st_mode & 07777), uint(old.st_mode & 07777));
        QCOMPARE(now.st_uid, old.st_uid);
        QCOMPARE(now.st_gid, old.st_gid);
        QCOMPARE(now.st_ino == old.st_ino, refused);
        const QStringList inPlace{"attributes copied", "copy written", "journal written", "half written", "new written",
                                  "journal removed"};
        QCOMPARE(steps, refused ? inPlace : QStringList({"attributes copied", "temporary written"}));
        QCOMPARE(namesIn(dir.path()), QStringList{"page.html"});
    }

    // Another user saves a file that is not his, or that is in a group of
    // which he is no member: a new file would be his, in his group, so the
    // file is written in place and keeps its owner, group and mode. His own
    // file in a folder whose new files take another group is renamed over
    // as usual and keeps its group.
    void otherUsersFile_keepsItsOwnerAndGroup_data()
    {
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<uint>("folderGroup");
        QTest::addColumn<uint>("folderMode");
        QTest::addColumn<uint>("fileOwner");
        QTest::addColumn<uint>("fileGroup");
        QTest::addColumn<uint>("fileMode");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("another's, in a shared set-group-ID folder")
            << 12345u << uint(kNoGroup) << 02775u << 12345u << uint(kNoGroup) << 0664u << true;
        QTest::newRow("his own, in a group not his")
            << uint(kNobody) << uint(kNoGroup) << 0755u << uint(kNobody) << 12345u << 0664u << true;
        QTest::newRow("his own, the folder giving another group")
            << 12345u << 12345u << 02777u << uint(kNobody) << uint(kNoGroup) << 0644u << false;
    }
    void otherUsersFile_keepsItsOwnerAndGroup()
    {
        QFETCH(uint, folderOwner);
        QFETCH(uint, folderGroup);
        QFETCH(uint, folderMode);
        QFETCH(uint, fileOwner);
        QFETCH(uint, fileGroup);
        QFETCH(uint, fileMode);
        QFETCH(bool, inPlace);
        if (::geteuid() != 0)
            QSKIP("needs two users: only root runs the saver as another user and gives files away");
        const QString folder = m_base->filePath(QStringLiteral("shared"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString page = folder + QStringLiteral("/page.html");
        writeBytes(page, oldPage(5));
        QCOMPARE(::chown(native(page).constData(), fileOwner, fileGroup), 0);
        QCOMPARE(::chmod(native(page).constData(), fileMode), 0);
        QCOMPARE(::chown(native(folder).constData(), folderOwner, folderGroup), 0);
        QCOMPARE(::chmod(native(folder).constData(), folderMode), 0);
        const ino_t inode = statOf(page).st_ino;
        const QString newBytes = m_base->filePath(QStringLiteral("new bytes"));
        writeBytes(newBytes, newPage(5));
        QCOMPARE(::chmod(native(newBytes).constData(), 0644), 0);

        QCOMPARE(runChild({QStringLiteral("save"), page, newBytes}).exitCode, 0);
        QCOMPARE(readBytes(page), newPage(5));
        const struct stat now = statOf(page);
        QCOMPARE(now.st_ino == inode, inPlace);
        QCOMPARE(uint(now.st_uid), fileOwner);
        QCOMPARE(uint(now.st_gid), fileGroup);
        QCOMPARE(uint(now.st_mode & 07777), fileMode);
        QCOMPARE(namesIn(folder), QStringList{"page.html"});
        QCOMPARE(namesIn(childCache() + QStringLiteral("/journal")), QStringList());
    }
};

QTEST_MAIN(TestFileRewrites)
#include "test_file_rewrites.moc"
