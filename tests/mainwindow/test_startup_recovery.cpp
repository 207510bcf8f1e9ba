// What the editor finds when it starts, or opens a file, after it was
// killed in the middle of a save: a file cut off halfway is offered its
// old text back, in a box the main window owns, before anything reads it;
// the hidden files of a killed save go. A settings file that cannot be
// read is moved aside with a word, and the settings start afresh.

#include "MainWindowFixture.h"
#include "WholeFileWrite.h"
#include "WriteJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray oldPage()
{
    QByteArray page;
    for (int line = 0; line < 2000; ++line)
        page += "<P>line " + QByteArray::number(line) + ": old text</P>\r\n";
    return page;
}

QByteArray newPage()
{
    return oldPage().replace("old", "new");
}

QByteArray halfNewPage()
{
    const qsizetype half = newPage().size() / 2;
    return newPage().left(half) + oldPage().mid(half);
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestStartupRecovery : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_cache;
    QString m_site;  // a folder of the test's: page.html, and other.html, its second name

    MainWindowFixture &fixture() { return *m_fixture; }
    QString page() const { return m_site + QStringLiteral("/page.html"); }
    QString other() const { return m_site + QStringLiteral("/other.html"); }

    // The editor's save of the page (in place: it has two names) killed at
    // the step, in a process of its own with the cache of the test's.
    void saveKilledAt(const char *step)
    {
        MainWindowFixture &f = fixture();
        const QString bytes = f.dir.filePath(QStringLiteral("new bytes"));
        f.write(QStringLiteral("new bytes"), newPage());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache->path());
        environment.insert(QStringLiteral("FILE_REWRITE_CHILD_KILL_AT"), QString::fromLatin1(step));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(FILE_REWRITE_CHILD), {QStringLiteral("save"), page(), bytes});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QFile::remove(bytes);
    }

    // The hidden copy of the old text that the killed save left.
    QString copy() const
    {
        for (const QString &name : namesIn(m_site))
            if (WriteJournal::temporaryMaker(name) > 0)
                return m_site + QLatin1Char('/') + name;
        return {};
    }

    QString offer(const QString &backup) const
    {
        return QStringLiteral("The last save of [") + QFileInfo(page()).canonicalFilePath()
               + QStringLiteral("] did not finish: the file may hold part of its old text and part of the new.\r\n\r\n"
                                "A copy of its old text was kept in [")
               + backup
               + QStringLiteral("].\r\n\r\nDo you want to put the old text back into the file? If you answer No, the "
                                "file stays as it is and the copy is kept as [")
               + m_site + QStringLiteral("/page (old copy).html].");
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<MainWindowFixture>();
        MainWindowFixture &f = *m_fixture;
        f.prepare();
        m_cache = std::make_unique<QTemporaryDir>();
        // The journal of the killed save is the editor's.
        WriteJournal::setCacheFolder(m_cache->filePath(QStringLiteral("file_rewrite_child")));
        m_site = f.dir.filePath(QStringLiteral("site"));
        QVERIFY(QDir().mkpath(m_site));
        f.write(QStringLiteral("site/page.html"), oldPage());
        QCOMPARE(::link(QFile::encodeName(page()).constData(), QFile::encodeName(other()).constData()), 0);
    }

    void cleanup()
    {
        m_fixture->tearDown();
        m_fixture.reset();
        WriteJournal::setCacheFolder(QString());
    }

    // At start, once the window is shown: the page cut off halfway is
    // offered its old text back in a question the main window owns; Yes
    // puts it back under both names, No keeps the page and gives the copy
    // a visible name. Nothing else is left either way.
    void startUp_offersTheOldText_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("put back") << true;
        QTest::newRow("kept as it is") << false;
    }
    void startUp_offersTheOldText()
    {
        MainWindowFixture &f = fixture();
        QFETCH(bool, yes);
        saveKilledAt("half written");
        QCOMPARE(f.ui().messages.size(), 0);
        QCOMPARE(QFile(page()).size(), qint64(oldPage().size()));
        const QString backup = copy();
        QVERIFY(!backup.isEmpty());
        f.start();
        QCOMPARE(f.ui().messages.size(), 0);
        f.ui().msgAnswers.push_back(yes ? MsgAnswer::Yes : MsgAnswer::No);
        f.w->recoverInterruptedWrites();
        QCOMPARE(f.ui().messages.size(), 1);
        const MessageRequest &asked = f.ui().lastMessage();
        QCOMPARE(asked.title, QStringLiteral("Interrupted Save"));
        QCOMPARE(asked.icon, MsgIcon::Question);
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.owner, f.w);
        QCOMPARE(asked.text, offer(backup));
        QCOMPARE(f.ui().beeps, 1);
        const QByteArray now = yes ? oldPage() : halfNewPage();
        QCOMPARE(readBytes(page()), now);
        QCOMPARE(readBytes(other()), now);
        QCOMPARE(namesIn(m_site), yes ? QStringList({"other.html", "page.html"})
                                      : QStringList({"other.html", "page (old copy).html", "page.html"}));
        if (!yes)
            QCOMPARE(readBytes(m_site + QStringLiteral("/page (old copy).html")), oldPage());
        QCOMPARE(namesIn(m_cache->filePath(QStringLiteral("file_rewrite_child/journal"))), QStringList());
    }

    // Opened before the editor started afresh (by either of its names),
    // the page is offered its old text before it is read: the document
    // shows the text put back.
    void open_offersTheOldTextBeforeReading_data()
    {
        QTest::addColumn<bool>("byOtherName");
        QTest::newRow("by its name") << false;
        QTest::newRow("by its other name") << true;
    }
    void open_offersTheOldTextBeforeReading()
    {
        MainWindowFixture &f = fixture();
        QFETCH(bool, byOtherName);
        f.start();
        saveKilledAt("half written");
        const QString backup = copy();
        f.ui().clearRecords();
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        QVERIFY(f.w->fileOpen(byOtherName ? other() : page(), false));
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().text, offer(backup));
        QCOMPARE(f.ui().lastMessage().owner, f.w);
        QCOMPARE(f.w->activeSourceBox()->toPlainText(), QString::fromLatin1(oldPage()).replace("\r\n", "\n"));
        QCOMPARE(readBytes(page()), oldPage());
        QCOMPARE(namesIn(m_site), QStringList({"other.html", "page.html"}));
        // Opened again, nothing more is asked.
        f.ui().clearRecords();
        QVERIFY(f.w->fileOpen(page(), false));
        QCOMPARE(f.ui().messages.size(), 0);
    }

    // A save killed a moment ago whose process its parent has not reaped
    // yet (the system still lists it) is over all the same.
    void startUp_killedSaverNotYetReaped()
    {
        MainWindowFixture &f = fixture();
        const QString bytes = f.write(QStringLiteral("new bytes"), newPage());
        QList<QByteArray> variables;
        for (char **variable = environ; *variable; ++variable)
            variables << QByteArray(*variable);
        variables << "XDG_CACHE_HOME=" + QFile::encodeName(m_cache->path())
                  << QByteArray("FILE_REWRITE_CHILD_KILL_AT=half written");
        std::vector<char *> envp;
        for (QByteArray &variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        QByteArray program(FILE_REWRITE_CHILD), save("save"), target = QFile::encodeName(page()),
            from = QFile::encodeName(bytes);
        char *argv[] = {program.data(), save.data(), target.data(), from.data(), nullptr};
        pid_t child = 0;
        QCOMPARE(::posix_spawn(&child, program.constData(), nullptr, nullptr, argv, envp.data()), 0);
        const auto state = [child] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            const QByteArray text = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            return text.mid(text.lastIndexOf(')') + 2, 1);
        };
        QTRY_COMPARE_WITH_TIMEOUT(state(), QByteArray("Z"), 60000);
        f.start();
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        f.w->recoverInterruptedWrites();
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().title, QStringLiteral("Interrupted Save"));
        QCOMPARE(readBytes(page()), oldPage());
    }

    // A file whose killed save never touched it, or finished it, is let be
    // without a word; what the kill left beside it goes at the start.
    void startUp_saysNothingOfAWholeFile_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("written");
        QTest::newRow("before the write") << QByteArray("journal written") << false;
        QTest::newRow("after the write") << QByteArray("new written") << true;
        QTest::newRow("a new file not yet renamed") << QByteArray("temporary written") << false;
    }
    void startUp_saysNothingOfAWholeFile()
    {
        MainWindowFixture &f = fixture();
        QFETCH(QByteArray, step);
        QFETCH(bool, written);
        if (step == "temporary written")
            QVERIFY(QFile::remove(other()));  // one name: a new file takes it
        saveKilledAt(step.constData());
        QCOMPARE(namesIn(m_site).size(), step == "temporary written" ? 2 : 3);
        f.start();
        f.w->recoverInterruptedWrites();
        QCOMPARE(f.ui().messages.size(), 0);
        QCOMPARE(readBytes(page()), written ? newPage() : oldPage());
        QCOMPARE(namesIn(m_site), step == "temporary written" ? QStringList{"page.html"}
                                                              : QStringList({"other.html", "page.html"}));
        QCOMPARE(namesIn(m_cache->filePath(QStringLiteral("file_rewrite_child/journal"))), QStringList());
    }

    // A copy whose folder cannot be looked into any more (here the folder
    // has become a file; a network folder gone away is the same) is kept
    // where it is, with the system's reason, and the start goes on; once
    // the folder is back, the old text is offered.
    void startUp_copysFolderNotThere()
    {
        MainWindowFixture &f = fixture();
        saveKilledAt("half written");
        const QString backup = copy();
        QVERIFY(!backup.isEmpty());
        const QString file = QFileInfo(page()).canonicalFilePath();
        const QString aside = f.dir.filePath(QStringLiteral("site aside"));
        QVERIFY(QDir().rename(m_site, aside));
        f.write(QStringLiteral("site"), "no folder");
        f.start();
        f.w->recoverInterruptedWrites();
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(f.ui().lastMessage().text,
                 QStringLiteral("The last save of [") + file
                     + QStringLiteral("] did not finish, and the file has been changed since: its old text was not "
                                      "put back.\r\n\r\nThe copy of its old text could not be renamed to [")
                     + m_site + QStringLiteral("/page (old copy).html]: ") + QString::fromLocal8Bit(strerror(ENOTDIR))
                     + QStringLiteral(".\r\n\r\nIt stays in [") + backup
                     + QStringLiteral("]; Tagloom offers it again the next time it starts or opens the file."));

        QVERIFY(QFile::remove(m_site));
        QVERIFY(QDir().rename(aside, m_site));
        f.ui().clearRecords();
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        f.w->recoverInterruptedWrites();
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().text, offer(backup));
        QCOMPARE(readBytes(page()), oldPage());
        QCOMPARE(namesIn(m_site), QStringList({"other.html", "page.html"}));
    }

    // A settings file that cannot be read: the start says which and where
    // it went, then greets a first-time user; what is set from then on is
    // kept.
    void startUp_unreadableSettingsSetAside()
    {
        MainWindowFixture &f = fixture();
        const QByteArray garbage("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR[User]\nLCase=True\n", 36);
        QFile::remove(f.settingsFile());
        f.write(QStringLiteral("Tagloom.conf"), garbage);
        SettingsStore::setFilePath(f.settingsFile());
        f.start();
        QStringList titles;
        for (const MessageRequest &message : f.ui().messages)
            titles << message.title;
        QCOMPARE(titles, QStringList({"Settings File Error", "First time user"}));
        QCOMPARE(f.ui().messages.first().text, QStringLiteral("The settings file [") + f.settingsFile()
                                                   + QStringLiteral("] could not be read. It was moved to [")
                                                   + f.settingsFile()
                                                   + QStringLiteral(".damaged], and Tagloom starts with new settings."));
        QCOMPARE(readBytes(f.settingsFile() + QStringLiteral(".damaged")), garbage);
        f.w->mnuPreview_AlignRight_Click();
        SettingsStore::setFilePath(f.settingsFile());
        QCOMPARE(SettingsStore::getSetting(QStringLiteral("User"), QStringLiteral("PreviewAlign")), QStringLiteral("4"));
    }
};

QTEST_MAIN(TestStartupRecovery)
#include "test_startup_recovery.moc"
