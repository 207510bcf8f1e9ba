// What Letterfold and Pathglass share beyond the platform layer: their
// browser launcher and its failure box.

#include "BrowserLauncher.h"
#include "ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the whole array, truncating any earlier file, and returns true only when the file opened
// and every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Each private slot runs as one Qt Test case under QTEST_MAIN.
class TestCompanion : public QObject {
    Q_OBJECT
private slots:
    void openInBrowser();
};

// Three blocks, each with its own ScopedScriptedUi, so the recorded opens, log and messages of one
// case start empty in the next.
void TestCompanion::openInBrowser()
{
    QTemporaryDir dir;
    const QString page = dir.path() + QStringLiteral("/a.html");
    QVERIFY(writeBytes(page, "<html></html>"));
    const QString failure = QStringLiteral("An error occured while trying to access your default browser.  "
                                           "Please ensure that you have a browser installed and try again.");
    {
        ScopedScriptedUi ui;
        companion::openInBrowser(page, nullptr);
        companion::openInBrowser(QStringLiteral("https://www.example.com/"), nullptr);
        QCOMPARE(ui->opened, (QStringList{page, QStringLiteral("https://www.example.com/")}));
        QVERIFY(ui->messages.isEmpty());
    }
    {
        ScopedScriptedUi ui;
        // One queued false answer makes the next open fail, so the log shows the attempt, then the
        // beep and the box.
        ui->openResults.push_back(false);
        companion::openInBrowser(page, nullptr);
        QCOMPARE(ui->log, (QStringList{QStringLiteral("open ") + page, QStringLiteral("beep"),
                                       QStringLiteral("msgbox No default browser found")}));
        QCOMPARE(ui->lastMessage().text, failure);
        QCOMPARE(ui->lastMessage().icon, MsgIcon::Exclamation);
    }
    {
        // A file that is gone is not handed to the desktop at all.
        ScopedScriptedUi ui;
        // The log has no "open" entry, only the beep and the box: the missing file is reported
        // without any attempt to open it.
        companion::openInBrowser(dir.path() + QStringLiteral("/gone.html"), nullptr);
        QVERIFY(ui->opened.isEmpty());
        QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox No default browser found")}));
        QCOMPARE(ui->lastMessage().text, failure);
    }
}

QTEST_MAIN(TestCompanion)
#include "test_companion.moc"
