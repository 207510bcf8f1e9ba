// The virtual-directory mappings at start-up: VDirs.txt read in its place
// among the start-up steps, the stored switch applied to the view-mode bar,
// the bar's two buttons, and the manager released at the end.

#include "CVirtualDirManager.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList mappings()
{
    QStringList lines;
    for (const CVDir *dir : objVDirManager->VirtualDirectories().NewEnum())
        lines << dir->FileSystemPath() + '|' + dir->URL();
    return lines;
}

} // namespace

class TestVDirStartup : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;

    QString vdirsFile() const { return m_dir.filePath("VDirs.txt"); }

    void writeVDirs(const QByteArray &bytes)
    {
        QFile file(vdirsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase() { useTestFolders(m_runtime.path(), m_dir.path()); }
    void init()
    {
        failOnCommandTableErrors();
        QFile::remove(m_dir.filePath("Tagloom.conf"));
        QFile::remove(vdirsFile());
        useTestSettings(m_dir.filePath("Tagloom.conf"));
    }

    void mappingsAreReadAtStart()
    {
        writeVDirs("/srv/web|http://localhost/\r\n/home/eva/site|http://127.0.0.1:8080/\r\n");
        ScopedScriptedUi ui;
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        QVERIFY(objVDirManager);
        QCOMPARE(objVDirManager->VDirFilePath(), programFolder() + "/VDirs.txt");
        QCOMPARE(mappings(), QStringList({"/srv/web|http://localhost/", "/home/eva/site|http://127.0.0.1:8080/"}));
        QVERIFY(ui->log.isEmpty());
    }

    void aMissingFileIsMadeEmptySilently()
    {
        ScopedScriptedUi ui;
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        QVERIFY(QFileInfo(vdirsFile()).isFile());
        QCOMPARE(QFileInfo(vdirsFile()).size(), 0);
        QCOMPARE(mappings(), QStringList());
        QVERIFY(ui->log.isEmpty());
    }

    // A file with a bad line: the failure box once, the start goes on with
    // every good mapping. The mappings are read before the settings (the
    // first-run box comes after the failure box).
    void aBadLineIsToldOnceAndTheStartGoesOn()
    {
        writeVDirs("/a|http://a\nnot a mapping\n\n/b|http://b\n");
        SettingsStore::deleteSetting("User", "LCase");
        ScopedScriptedUi ui;
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        QCOMPARE(ui->log, QStringList({"beep", "msgbox File read failed", "beep", "msgbox First time user"}));
        QCOMPARE(ui->messages.first().icon, MsgIcon::Critical);
        QCOMPARE(ui->messages.first().text, QString("Unable to read VDirs.txt.  Please consult the online help."));
        QCOMPARE(mappings(), QStringList({"/a|http://a", "/b|http://b"}));
    }

    // Only "1" switches previews through the mappings on; the value is
    // stored back either way, and the bar shows it.
    void storedSwitch_data()
    {
        QTest::addColumn<QString>("stored");  // "<none>": no such setting
        QTest::addColumn<bool>("on");
        QTest::newRow("none") << "<none>" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("True") << "True" << false;
        QTest::newRow("garbage") << "yes" << false;
    }
    void storedSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        if (stored != "<none>")
            SettingsStore::saveSetting("User", "EnforceVDirs", stored);
        ScopedScriptedUi ui;
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        QCOMPARE(objVDirManager->EnforceVDirs(), on);
        QCOMPARE(w.button("Toolbar4", "VDir")->isChecked(), on);
        QCOMPARE(w.button("Toolbar4", "NoVDir")->isChecked(), !on);
        QCOMPARE(SettingsStore::getSetting("User", "EnforceVDirs"), QString(on ? "1" : "0"));
        QVERIFY(ui->log.isEmpty());
    }

    void viewModeBarButtons()
    {
        ScopedScriptedUi ui;
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        w.enableMenuItems();  // the bar is usable while a document is open
        QAction *vdir = w.button("Toolbar4", "VDir");
        QAction *noVDir = w.button("Toolbar4", "NoVDir");
        const struct {
            QAction *button;
            bool on;
        } steps[] = {{vdir, true}, {vdir, true}, {noVDir, false}, {noVDir, false}, {vdir, true}};
        for (const auto &step : steps) {
            step.button->trigger();
            QCOMPARE(objVDirManager->EnforceVDirs(), step.on);
            QCOMPARE(vdir->isChecked(), step.on);
            QCOMPARE(noVDir->isChecked(), !step.on);
            QCOMPARE(SettingsStore::getSetting("User", "EnforceVDirs"), QString(step.on ? "1" : "0"));
        }
    }

    void theManagerGoesWithTheWindow()
    {
        ScopedScriptedUi ui;
        QPointer<CVirtualDirManager> manager;
        {
            MDIForm1 w;
            QVERIFY(w.MDIForm_Load());
            manager = objVDirManager;
            QVERIFY(manager);
            w.close();
            QVERIFY(!objVDirManager);
            QVERIFY(!manager);
        }
        // A window torn down without closing takes its manager along too.
        auto *unclosed = new MDIForm1;
        QVERIFY(unclosed->MDIForm_Load());
        manager = objVDirManager;
        QVERIFY(manager);
        delete unclosed;
        QVERIFY(!manager);
        QVERIFY(!objVDirManager);
    }
};

QTEST_MAIN(TestVDirStartup)
#include "test_vdir_startup.moc"
