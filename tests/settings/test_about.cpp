// The about box: its texts, its version, the system information program,
// its help and its two addresses.

#include "AboutText.h"
#include "EditorTestEnvironment.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "MainWindowFixture.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The project's version as the build file gives it, with a missing part 0.
QString projectVersion()
{
    // Reads the top-level build file from the folder named by the test environment variable, so
    // the version label is checked against the build file rather than a fixed string.
    const QByteArray cmake = readBytes(QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/CMakeLists.txt");
    // One to three numeric parts follow VERSION, and parts two and three are optional groups, so
    // "VERSION 3.4" still matches with group 3 empty.
    const QRegularExpressionMatch m =
        QRegularExpression(R"(project\(Tagloom VERSION (\d+)(?:\.(\d+))?(?:\.(\d+))?)").match(QString::fromUtf8(cmake));
    // With no match, the sentinel text cannot equal any "Version x.y.z" label, so boxAsLoaded
    // fails instead of comparing against an empty string.
    if (!m.hasMatch())
        return "<no version>";
    // An empty capture becomes "0", so "VERSION 3.4" yields "3.4.0" and "VERSION 5" yields
    // "5.0.0", the three-part form the label shows.
    auto part = [&m](int i) { return m.captured(i).isEmpty() ? QString("0") : m.captured(i); };
    return part(1) + "." + part(2) + "." + part(3);
}

// Creates a minimal shell script that the system information lookup in systemInformation sees as
// an executable file in the PATH folder.
void makeProgram(const QString &path)
{
    writeBytes(path, "#!/bin/sh\n");
    // setPermissions replaces all permission bits, so only the owner can read, write and execute
    // the stub.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Replaces PATH for the object's lifetime and restores the saved value in the destructor, so a
// QCOMPARE that returns early still leaves PATH as it was for later tests.
class ScopedPath {
public:
    explicit ScopedPath(const QString &value) : m_old(qgetenv("PATH")) { qputenv("PATH", value.toLocal8Bit()); }
    ~ScopedPath() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

// Settings section in which systemInformation saves a program path under the key "PATH" before the
// box is loaded.
const char kSysInfoSection[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

} // namespace

// init gives each slot fresh settings and a fresh scripted UI, while the three temporary folders
// live as long as the test object, so files left in them by one row must be removed before the
// next.
class TestAbout : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    // m_dir holds the settings file and the help folder that helpOpensTheHomePage expects; m_bin
    // is the only PATH folder in systemInformation.
    QTemporaryDir m_dir;
    QTemporaryDir m_bin;
    // Recreated in init and destroyed in cleanup, so recorded addresses, starts and messages never
    // carry over from one row to the next.
    std::unique_ptr<ScopedScriptedUi> m_ui;
    // Valid only between init and cleanup, when m_ui holds an object.
    ScriptedUi &ui() { return **m_ui; }

private slots:
    void init()
    {
        useTestFolders(m_runtime.path(), m_dir.path());
        // The settings file is deleted first because m_dir outlives single rows; otherwise a path
        // saved by one systemInformation row would reach the next.
        QFile::remove(m_dir.filePath("Tagloom.conf"));
        useTestSettings(m_dir.filePath("Tagloom.conf"));
        m_ui = std::make_unique<ScopedScriptedUi>();
        // Emptied on each run since m_bin persists across rows; a "hardinfo" stub left by an
        // earlier row would otherwise be found by the "none" row.
        QDir(m_bin.path()).removeRecursively();
        QDir().mkpath(m_bin.path());
    }
    void cleanup()
    {
        // Clears the hook set in helpOpensTheHomePage, whose lambda holds a reference to a local
        // that is gone once that slot returns.
        setHelpViewerHook({});
        m_ui.reset();
    }

    // The parts are joined with dots in major.minor.patch order and written without padding, e.g.
    // (2, 10, 7) gives "Version 2.10.7".
    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 1 << 0 << 0 << "Version 1.0.0";
        QTest::newRow("no leading zeros") << 2 << 10 << 7 << "Version 2.10.7";
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        QFETCH(QString, text);
        QCOMPARE(aboutVersionText(major, minor, patch), text);
    }

    void boxAsLoaded()
    {
        frmAbout box;
        box.loadForm();
        QCOMPARE(box.windowTitle(), QString("About Tagloom"));
        QCOMPARE(box.lblTitle->text(), QString("Tagloom"));
        // The label must equal the build file's version, with missing parts filled as 0 by
        // projectVersion.
        QCOMPARE(box.lblVersion->text(), "Version " + projectVersion());
        // The body is compared after toBoxText conversion of the shared author text, so the check
        // follows any change to that text.
        QCOMPARE(box.Text1->toPlainText(), toBoxText(aboutAuthorAndDisclaimer()));
        QVERIFY(box.Text1->isReadOnly());
        QCOMPARE(box.Label1->text(), QString("E-mail: tagloom@example.com"));
        QCOMPARE(box.Label2->text(), QString("Web: https://www.example.com/velmor/tagloom/"));
        QCOMPARE(box.cmdOK->text(), QString("OK"));
        QCOMPARE(box.cmdSysInfo->text(), QString("&System Info..."));
        QCOMPARE(box.chdHelp->text(), QString("&Help"));
        // The pixmap may be missing only when the icon theme has no "text-html" icon.
        QVERIFY(!box.picIcon->pixmap().isNull() || QIcon::fromTheme("text-html").isNull());
    }

    // The e-mail label's row expects a web contact page to be opened, not a mail link.
    void labelsOpenTheirAddresses_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("address");
        QTest::newRow("e-mail") << "Label1" << "https://www.example.com/velmor/contact.html";
        QTest::newRow("web") << "Label2" << "https://www.example.com/velmor/tagloom/";
    }
    void labelsOpenTheirAddresses()
    {
        QFETCH(QString, label);
        QFETCH(QString, address);
        frmAbout box;
        box.loadForm();
        // The label is found by object name, so renaming it in the form makes this lookup return
        // null.
        QTest::mouseClick(box.findChild<QLabel *>(label), Qt::LeftButton);
        // Exactly one address is opened per click; a second open would lengthen the list and fail.
        QCOMPARE(ui().opened, QStringList({address}));
    }

    void helpOpensTheHomePage()
    {
        QString asked;
        // The hook records the file-and-topic string passed to the help viewer; helpPageOf and
        // helpFolderOf then split that string.
        setHelpViewerHook([&](QWidget *, const QString &fileAndTopic) { asked = fileAndTopic; });
        frmAbout box;
        box.loadForm();
        QTest::mouseClick(box.chdHelp, Qt::LeftButton);
        QCOMPARE(helpPageOf(asked), QString("index.html"));
        // The help folder is "HTML Help" under the folder given to useTestFolders in init,
        // compared in cleaned form.
        QCOMPARE(helpFolderOf(asked), QDir::cleanPath(m_dir.filePath("HTML Help")));
    }

    // A stored path is tried before PATH, and a stored path to a missing file gives the message
    // even with hardinfo on PATH; with nothing stored, kinfocenter is chosen although lshw-gtk is
    // also present.
    void systemInformation_data()
    {
        QTest::addColumn<QString>("stored");     // "" = nothing stored; "bin:" = in the test's PATH folder
        QTest::addColumn<QStringList>("onPath"); // programs in the PATH folder
        QTest::addColumn<bool>("starts");        // the start itself succeeds
        QTest::addColumn<QString>("started");    // file name started, "" = none
        QTest::newRow("stored path") << "bin:mysysinfo" << QStringList({"hardinfo"}) << true << "mysysinfo";
        QTest::newRow("stored path, missing file") << "bin:gone" << QStringList({"hardinfo"}) << true << "";
        QTest::newRow("first candidate on PATH") << "" << QStringList({"lshw-gtk", "kinfocenter"}) << true
                                                 << "kinfocenter";
        QTest::newRow("none") << "" << QStringList() << true << "";
        QTest::newRow("does not start") << "" << QStringList({"hardinfo"}) << false << "";
    }
    void systemInformation()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, onPath);
        QFETCH(bool, starts);
        QFETCH(QString, started);
        for (const QString &name : onPath)
            makeProgram(m_bin.filePath(name));
        if (stored.startsWith("bin:")) {
            const QString path = m_bin.filePath(stored.mid(4));
            // The "gone" row stores a path whose file is never created.
            if (stored != "bin:gone")
                makeProgram(path);
            // Saved before the box is created, so the click finds it in the store.
            SettingsStore::saveSetting(kSysInfoSection, "PATH", path);
        }
        // PATH is narrowed to m_bin alone, so no program installed on the machine can be found
        // during the click.
        ScopedPath path(m_bin.path());
        // Queues the result the scripted UI reports for the next program start; false makes the
        // start fail, which must lead to the message.
        ui().startResults.push_back(starts);
        frmAbout box;
        box.loadForm();
        QTest::mouseClick(box.cmdSysInfo, Qt::LeftButton);
        // When a program is expected, it is started once, by its full path in m_bin, with no
        // arguments and no message.
        if (!started.isEmpty()) {
            QCOMPARE(ui().started.size(), 1);
            QCOMPARE(ui().started.first().program, m_bin.filePath(started));
            QVERIFY(ui().started.first().arguments.isEmpty());
            QVERIFY(ui().messages.isEmpty());
            return;
        }
        // Each failing case, whether a missing file, nothing found or a failed start, shows one
        // message with no icon and an OK button.
        QCOMPARE(ui().messages.size(), 1);
        const MessageRequest &said = ui().lastMessage();
        QCOMPARE(said.text, QString("System Information Is Unavailable At This Time"));
        QCOMPARE(said.title, QString("Tagloom"));
        QCOMPARE(said.icon, MsgIcon::None);
        QCOMPARE(said.buttons, MsgButtons::OK);
    }

    void keyValueFromTheStore()
    {
        QString value = "stale";
        // A missing key returns false and also empties the output value, so the caller never keeps
        // the stale text.
        QVERIFY(!frmAbout::GetKeyValue(frmAbout::HKEY_LOCAL_MACHINE, "Some\\Key", "Name", value));
        QCOMPARE(value, QString());
        SettingsStore::saveSetting("Some\\Key", "Name", "/opt/x/bin/tool");
        // The lookup ignores letter case: "Name" was saved and "name" finds it.
        QVERIFY(frmAbout::GetKeyValue(frmAbout::HKEY_LOCAL_MACHINE, "Some\\Key", "name", value));
        QCOMPARE(value, QString("/opt/x/bin/tool"));
    }

    void helpMenuOpensTheBoxModal()
    {
        MainWindowFixture t;
        t.prepare();
        t.start();
        QString caption;
        // The driver records the caption and closes the dialog with OK, since the modal box would
        // otherwise block the trigger call.
        t.ui().modalDrivers.push_back([&](QDialog *d) {
            caption = d->windowTitle();
            d->findChild<QPushButton *>("cmdOK")->click();
        });
        t.w->action("mnuHelp_About")->trigger();
        QCOMPARE(t.ui().modalShown, QStringList({"frmAbout"}));
        QCOMPARE(caption, QString("About Tagloom"));
        // After OK the form is no longer registered as loaded.
        QVERIFY(!TLForm::loadedForm("frmAbout"));
        t.tearDown();
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
