// The single-instance lock: which folder holds it with and without a
// runtime folder, folders that others could write or have put in the way,
// and one holder at a time.

#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const uid_t kOtherUser = 65534;  // "nobody"

// A failed QVERIFY here returns from this helper only; QtTest still records the failure against
// the running row.
void makeFolder(const QString &path, mode_t mode)
{
    QVERIFY(QDir().mkpath(path));
    // The chmod after mkpath sets the exact bits the row asks for, such as 0777, whatever the
    // process umask removed when mkpath created the folder.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    // lstat reports a link's own mode, not its target's. A path that is missing yields 0, which
    // matches neither 0700 nor 0777, so the comparisons below fail rather than pass.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_base;
    // These are the values before each row, which cleanup puts back.
    QByteArray m_savedRuntime, m_savedTmp, m_savedCache;

    QString base(const QString &name) const { return m_base->filePath(name); }
    // This is the per-user name under the row's TMPDIR; an effective uid of 1000 gives
    // <base>/tmp/tagloom-1000.
    QString temporaryFolder() const { return base("tmp/tagloom-") + QString::number(::geteuid()); }
    // This is under the XDG_CACHE_HOME that init points at <base>/cache, and it is the last folder
    // the rows fall back to.
    QString cacheFolder() const { return base("cache/tagloom"); }

    // Makes at path what a row names: a folder with the given access, a
    // link to a private folder, a plain file, or a folder of another user.
    void putInPlace(const QString &kind, const QString &path)
    {
        // 0703 lets others write while the group cannot, so it is rejected on the others' bits
        // alone. 0500 is private but cannot be written.
        const QHash<QString, mode_t> folders{
            {"private", 0700}, {"group writable", 0770}, {"world writable", 0777}, {"others writable", 0703},
            {"read only", 0500}};
        // Kinds no branch names ("none", "unset", "missing", "relative") make nothing at the path.
        if (folders.contains(kind)) {
            makeFolder(path, folders.value(kind));
        } else if (kind == "link") {
            // The target is private, so being a link is the only thing that can disqualify the
            // path.
            makeFolder(path + "-target", 0700);
            QVERIFY(QFile::link(path + "-target", path));
        } else if (kind == "file") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "other user") {
            makeFolder(path, 0700);
            // Handing the folder to another owner needs root, which is why these rows carry
            // needsRoot.
            QVERIFY(::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0);
        }
    }

    // The runtime folder and whatever already stands at the temporary
    // folder's name, as a row names them.
    void prepare(const QString &runtime, const QString &temporary)
    {
        // This runs for every kind; for unset, missing and relative it leaves base("run") absent.
        putInPlace(runtime, base("run"));
        if (runtime == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtime == "relative")
            qputenv("XDG_RUNTIME_DIR", "run");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base("run")));  // "missing" makes nothing
        putInPlace(temporary, temporaryFolder());
    }

private slots:
    void init()
    {
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedTmp = qgetenv("TMPDIR");
        m_savedCache = qgetenv("XDG_CACHE_HOME");
        // Each data row gets its own empty base folder, because init and cleanup run around every
        // row.
        m_base = std::make_unique<QTemporaryDir>();
        // The tmp folder itself must exist for TMPDIR to point at it; the per-user folder inside
        // it is left to the code under test or to the row.
        QVERIFY(QDir().mkpath(base("tmp")));
        qputenv("TMPDIR", QFile::encodeName(base("tmp")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(base("cache")));
    }

    void cleanup()
    {
        for (const auto &[name, value] : {std::pair{"XDG_RUNTIME_DIR", m_savedRuntime},
                                          std::pair{"TMPDIR", m_savedTmp},
                                          std::pair{"XDG_CACHE_HOME", m_savedCache}}) {
            // A variable that was unset, or set but empty, comes back unset.
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        // This removes the whole base tree only after the environment no longer names it.
        m_base.reset();
    }

    void lockFolder_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("temporary");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("needsRoot");
        QTest::newRow("private runtime folder") << "private" << "none" << "runtime" << false;
        QTest::newRow("no runtime folder") << "unset" << "none" << "temporary" << false;
        QTest::newRow("runtime folder missing") << "missing" << "none" << "temporary" << false;
        QTest::newRow("runtime folder not absolute") << "relative" << "none" << "temporary" << false;
        QTest::newRow("runtime folder writable by the group") << "group writable" << "none" << "temporary" << false;
        QTest::newRow("runtime folder writable by others") << "others writable" << "none" << "temporary" << false;
        QTest::newRow("runtime folder read-only") << "read only" << "none" << "temporary" << false;
        QTest::newRow("runtime folder a link") << "link" << "none" << "temporary" << false;
        QTest::newRow("runtime folder of another user") << "other user" << "none" << "temporary" << true;
        QTest::newRow("own temporary folder again") << "unset" << "private" << "temporary" << false;
        QTest::newRow("temporary name is a link") << "unset" << "link" << "cache" << false;
        QTest::newRow("temporary name is a file") << "unset" << "file" << "cache" << false;
        QTest::newRow("temporary folder writable by all") << "unset" << "world writable" << "cache" << false;
        QTest::newRow("temporary folder of another user") << "unset" << "other user" << "cache" << true;
    }

    void lockFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, temporary);
        QFETCH(QString, expected);
        QFETCH(bool, needsRoot);
        // Rows that chown need root; without it they are skipped instead of failing.
        if (needsRoot && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        prepare(runtime, temporary);

        const QString folder = instanceLockFolder();
        const QString want = expected == "runtime" ? base("run")
                             : expected == "temporary" ? temporaryFolder()
                                                       : cacheFolder();
        QCOMPARE(folder, want);
        // With uid 1000 and the private runtime row, the path is <base>/run/tagloom-1000.lock.
        QCOMPARE(instanceLockPath(), want + "/tagloom-" + QString::number(::geteuid()) + ".lock");
        // A temporary folder the code made, or found already private, must end up owner-only.
        if (expected == "temporary")
            QCOMPARE(modeOf(folder), mode_t(0700));
        // What stood in the way is left as it was: nothing is followed or opened up.
        if (temporary == "link")
            QVERIFY(QFileInfo(temporaryFolder()).isSymLink());
        // A world-writable folder stays 0777, which shows its mode was not changed to make it
        // usable.
        if (temporary == "world writable")
            QCOMPARE(modeOf(temporaryFolder()), mode_t(0777));
        if (runtime == "other user")
            QVERIFY(!QFile::exists(base("run") + "/tagloom-" + QString::number(::geteuid()) + ".lock"));
    }

    void oneHolderAtATime_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("in the runtime folder") << "private";
        QTest::newRow("without a runtime folder") << "unset";
    }

    void oneHolderAtATime()
    {
        QFETCH(QString, runtime);
        prepare(runtime, "none");
        QLockFile first(instanceLockPath());
        QLockFile second(instanceLockPath());
        // The second QLockFile on the same path reports HeldByAnother while the first holds the
        // lock, and Taken once it is released.
        QCOMPARE(tryInstanceLock(first), InstanceLockOutcome::Taken);
        QVERIFY(QFile::exists(instanceLockPath()));
        QCOMPARE(tryInstanceLock(second), InstanceLockOutcome::HeldByAnother);
        first.unlock();
        QCOMPARE(tryInstanceLock(second), InstanceLockOutcome::Taken);
    }

    void lockThatCannotBeMade()
    {
        QLockFile lock(base("no such folder/tagloom.lock"));
        // The parent folder does not exist, so the lock cannot be created; this is Unavailable, a
        // separate outcome from HeldByAnother.
        QCOMPARE(tryInstanceLock(lock), InstanceLockOutcome::Unavailable);
    }
};

// No GUI application is created here; a core application is enough for lock files and environment
// tests.
QTEST_GUILESS_MAIN(TestInstanceLock)
#include "test_instance_lock.moc"
