/*
 * Tests the named-anchor link features. nameAnchorNames pulls NAME values out of HTML, namedLinks
 * offers the anchors of the open document, and nameAnchorFile offers those of a file picked on
 * disk. Each test gets a fresh main window from MainWindowFixture and queues file and message
 * answers on the fixture's scripted UI in the order the code will ask for them. A driveNextModal
 * callback acts on the dialog while it is shown, and then the menu action is triggered. Finally
 * the test checks the text written into the document and the messages recorded.
 */
#include "CDocument.h"
#include "Common.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "NameAnchors.h"
#include "SettingsStore.h"
#include "nameAnchorFile.h"
#include "namedLinks.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the item texts of a list widget in row order, for comparing with the expected anchor
// names.
QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestAnchorLinks : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's window pointer, so it follows the window that setUp makes for
    // each test.
    MDIForm1 *&w = f.w;

    // A document "doc.html" in site/ holding the text, "Contents" selected.
    QPlainTextEdit *openContents(const QByteArray &before = "<A NAME=\"top\">Top</A>\n")
    {
        QDir(f.dir.path()).mkpath("site");
        QPlainTextEdit *box = f.openText("site/doc.html", before + "Contents");
        // The selection covers the 8 characters of Contents right after the prefix. For the
        // default 22-byte prefix that is 22 to 30; the byte count works as a character offset for
        // ASCII prefixes.
        f.select(box, int(before.size()), 8);
        // Clears records from opening, so message and dialog checks see only what the test's
        // action causes.
        f.ui().clearRecords();
        return box;
    }

    QString anchorFile(const QString &name, const QByteArray &text)
    {
        // Creates the file's parent folders before writing it.
        QDir(f.dir.path()).mkpath(QFileInfo(name).path());
        return f.write(name, text);
    }

private slots:
    // Each test gets a new main window and settings, torn down after it.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void anchorNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("double quotes") << "<A NAME=\"top\">x</A>" << QStringList{"top"};
        QTest::newRow("another attribute after") << "<A NAME=\"top\" ID=\"t\">" << QStringList{"top"};
        // Attribute names match in any case, and either kind of quote is accepted.
        QTest::newRow("single quotes, lower case") << "<a name='low' id=x>" << QStringList{"low"};
        QTest::newRow("unquoted") << "<A NAME=bare>" << QStringList{"bare"};
        QTest::newRow("unquoted, then a blank") << "<A NAME=bare ID=x>" << QStringList{"bare"};
        QTest::newRow("blank inside quotes") << "<A NAME=\"two words\">" << QStringList{"two words"};
        // Only NAME attributes count, kept in document order; HREF anchors are skipped.
        QTest::newRow("several, in order") << "<A NAME=\"b\"> <A HREF=\"#b\"> <A NAME=\"a\">" << QStringList{"b", "a"};
        // An empty NAME is left out rather than listed.
        QTest::newRow("empty name left out") << "<A NAME=\"\"><A NAME=x>" << QStringList{"x"};
        // A quote that never closes ends the name at the tag's >.
        QTest::newRow("quote never closes") << "<A NAME=\"open>rest" << QStringList{"open"};
        QTest::newRow("at the very start") << "<A NAME=first>" << QStringList{"first"};
        QTest::newRow("none") << "<A HREF=\"#top\">" << QStringList{};
    }
    void anchorNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(nameAnchorNames(text), names);
    }

    // From the Link menu and the pop-up menu, by button and by double-click.
    void linkToAnAnchorOfTheDocument_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("menu, button") << "mnuInsert_Link_LinkToName" << false;
        QTest::newRow("pop-up, double-click") << "mnuRClick_Link_linkToName" << true;
    }
    void linkToAnAnchorOfTheDocument()
    {
        QFETCH(QString, item);
        QFETCH(bool, doubleClick);
        // Two anchors, one in double quotes and one lower-case in single quotes, must both be
        // listed.
        QPlainTextEdit *box = openContents("<A NAME=\"top\" ID=\"t\">Top</A>\n<a name='end'>\n");
        driveNextModal<namedLinks>(f.ui(), [&](namedLinks *d) {
            QCOMPARE(d->windowTitle(), QString("Line to named anchor"));
            QCOMPARE(rows(d->nameAnchors), QStringList({"top", "end"}));
            // The first anchor starts selected, and the test moves to the second.
            QCOMPARE(d->nameAnchors->currentRow(), 0);
            d->nameAnchors->setCurrentRow(1);
            if (doubleClick)
                emit d->nameAnchors->itemDoubleClicked(d->nameAnchors->currentItem());
            else
                d->cmdMakeLink->click();
            // Either way of choosing closes the dialog before the callback returns.
            QVERIFY(!d->isFormLoaded());
        });
        // The driver is queued before the trigger, because the dialog runs modally inside the
        // trigger call.
        w->action(item)->trigger();
        QCOMPARE(f.ui().modalShown, QStringList({"namedLinks"}));
        // The selection is wrapped in a link to #end, and the rest of the text is kept.
        QCOMPARE(sourceText(box), QString("<A NAME=\"top\" ID=\"t\">Top</A>\n<a name='end'>\n<A HREF=\"#end\">Contents</A>"));
    }

    void noAnchorNoDialog()
    {
        QPlainTextEdit *box = openContents("<A HREF=\"#top\">\n");
        // The driver is queued but must not run: with no NAME anchor, the action shows an error
        // box instead of the dialog.
        bool shown = false;
        driveNextModal<namedLinks>(f.ui(), [&](namedLinks *) { shown = true; });
        w->action("mnuInsert_Link_LinkToName")->trigger();
        QVERIFY(!shown);
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().title, QString("Name anchor error"));
        QCOMPARE(sourceText(box), QString("<A HREF=\"#top\">\nContents"));
        // Removes the unused driver so it cannot catch a later dialog.
        f.ui().modalDrivers.clear();
    }

    // The relative path from the document, in lower case by LCase, the
    // anchor name as it is; the full path without relative paths or for
    // an untitled document.
    void linkToAnAnchorInAFile_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QString>("href");  // <dir> for the test folder
        QTest::newRow("relative") << QStringList{} << false << "Sub/B.html#Part";
        QTest::newRow("relative, lower case") << QStringList{"LCase=True"} << false << "sub/b.html#Part";
        QTest::newRow("full path") << QStringList{"relPath=False"} << false << "<dir>/site/Sub/B.html#Part";
        QTest::newRow("untitled: full path") << QStringList{} << true << "<dir>/site/Sub/B.html#Part";
    }
    void linkToAnAnchorInAFile()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, untitled);
        QFETCH(QString, href);
        // Each entry is name=value, saved into the User section.
        for (const QString &setting : settings)
            SettingsStore::saveSetting("User", setting.section('=', 0, 0), setting.section('=', 1));
        // The stored filter index is what the fileDialogs check below expects to see passed on.
        SettingsStore::saveSetting("User", "DFilter", "1");
        const QString target = anchorFile("site/Sub/B.html", "<P><A NAME=\"Part\">x</A><A NAME=\"Two\">");
        QPlainTextEdit *box = nullptr;
        if (untitled) {
            // Opening the .tpl with the flag set gives an untitled document, whose whole text,
            // Contents, is then selected.
            QVERIFY(w->fileOpen(f.write("t.tpl", "Contents"), true));
            w->enableMenuItems();
            box = w->activeSourceBox();
            f.select(box, 0, 8);
        } else {
            box = openContents("");
        }
        // lastDirectory is set to another folder, so the dialog's starting folder can be told
        // apart from the chosen file's folder afterwards.
        lastDirectory = "/elsewhere";
        f.ui().answerFiles({target});
        QString during;
        driveNextModal<nameAnchorFile>(f.ui(), [&](nameAnchorFile *d) {
            // currentWindow names the dialog while it is shown and is back to editWindow after the
            // action.
            during = currentWindow;
            QCOMPARE(d->windowTitle(), QString("Link to named anchor in a file"));
            QCOMPARE(d->lblNameLinkFile->text(), target);
            QCOMPARE(rows(d->nameAnchors), QStringList({"Part", "Two"}));
            QVERIFY(d->currentFileWad.isEmpty());
            d->cmdMakeLink->click();
        });
        w->action("mnuInsert_Link_LinkToNameFile")->trigger();
        QCOMPARE(during, QString("nameAnchorFile"));
        QCOMPARE(currentWindow, QString("editWindow"));
        // After the choice, lastDirectory becomes the folder of the picked file.
        QCOMPARE(lastDirectory, f.dir.filePath("site/Sub"));
        QCOMPARE(f.ui().fileDialogs.size(), 1);
        QCOMPARE(f.ui().fileDialogs[0].title, QString("Select file to scan for name anchors"));
        QCOMPARE(f.ui().fileDialogs[0].initDir, QString("/elsewhere"));
        QCOMPARE(f.ui().fileDialogs[0].filterIndex, 1);
        QVERIFY(f.ui().fileDialogs[0].fileMustExist);
        href.replace("<dir>", f.dir.path());
        // Only the part before # is lowered, so Sub/B.html becomes sub/b.html while #Part keeps
        // its case.
        if (settings.contains("LCase=True"))
            href = href.section('#', 0, 0).toLower() + '#' + href.section('#', 1);
        QCOMPARE(sourceText(box), "<A HREF=\"" + href + "\">Contents</A>");
    }

    // A file without anchors (or one that cannot be read) asks for another:
    // Yes chooses again, No gives up before the dialog was ever shown.
    void fileWithoutAnchors_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("again");
        QTest::newRow("no anchors, Yes") << true << true;
        QTest::newRow("no anchors, No") << true << false;
        QTest::newRow("unreadable, Yes") << false << true;
    }
    void fileWithoutAnchors()
    {
        QFETCH(bool, readable);
        QFETCH(bool, again);
        QPlainTextEdit *box = openContents("");
        // The unreadable case names a file that is never written, so reading it fails.
        const QString plain = readable ? anchorFile("plain.html", "<P>no anchors</P>") : f.dir.filePath("gone.html");
        const QString good = anchorFile("site/good.html", "<A NAME=\"here\">");
        f.ui().answerFiles({plain});
        f.ui().msgAnswers.push_back(again ? MsgAnswer::Yes : MsgAnswer::No);
        // Answers are queued in asking order: the first file, Yes or No, then the second file,
        // which a No leaves unused.
        f.ui().answerFiles({good});
        bool shown = false;
        driveNextModal<nameAnchorFile>(f.ui(), [&](nameAnchorFile *d) {
            shown = true;
            QCOMPARE(d->lblNameLinkFile->text(), good);
            QVERIFY(d->cmdMakeLink->isEnabled() && d->nameAnchors->isEnabled());
            QCOMPARE(rows(d->nameAnchors), QStringList({"here"}));
            d->cmdMakeLink->click();
        });
        w->action("mnuInsert_Link_LinkToNameFile")->trigger();
        // The dialog is shown only when Yes leads to a second file that has anchors.
        QCOMPARE(shown, again);
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().messages[0].icon, MsgIcon::Question);
        QCOMPARE(f.ui().messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(f.ui().messages[0].title, QString("Name anchor error"));
        QCOMPARE(f.ui().messages[0].text,
                 QString("There are no name anchors to link with in the selected file. Select from another file?"));
        // Exactly one beep and one question whatever the answer, and abortFormLoad must be cleared
        // afterwards.
        QCOMPARE(f.ui().beeps, 1);
        QVERIFY(!abortFormLoad);
        QCOMPARE(currentWindow, QString("editWindow"));
        // good.html sits in site/ next to doc.html, so the relative link is just good.html#here.
        QCOMPARE(sourceText(box), again ? "<A HREF=\"good.html#here\">Contents</A>" : QString("Contents"));
        f.ui().modalDrivers.clear();
    }

    // Once shown: a file without anchors paints its path red and disables
    // the list; No closes the dialog.
    void anotherFileWithoutAnchorsWhileShown()
    {
        QPlainTextEdit *box = openContents("");
        const QString good = anchorFile("good.html", "<A NAME=\"here\">");
        const QString plain = anchorFile("plain.html", "text");
        f.ui().answerFiles({good});
        f.ui().answerFiles({plain});
        f.ui().msgAnswers.push_back(MsgAnswer::No);
        QColor labelColor;
        bool listEnabled = true;
        driveNextModal<nameAnchorFile>(f.ui(), [&](nameAnchorFile *d) {
            // The label colour and enabled state are sampled inside the message hook, while the
            // question about the second file is on screen.
            f.ui().onMessage = [&](const MessageRequest &) {
                labelColor = d->lblNameLinkFile->palette().color(QPalette::WindowText);
                listEnabled = d->nameAnchors->isEnabled() || d->cmdMakeLink->isEnabled();
            };
            // cmdCommonD picks another file from the open dialog; the queued answer for it is the
            // plain file, which has no anchors.
            d->cmdCommonD->click();
            QVERIFY(!d->isFormLoaded());
        });
        w->action("mnuInsert_Link_LinkToNameFile")->trigger();
        f.ui().onMessage = {};
        QCOMPARE(labelColor, QColor(255, 0, 0));
        QVERIFY(!listEnabled);
        QCOMPARE(sourceText(box), QString("Contents"));
    }

    void makeLinkNeedsARow()
    {
        QPlainTextEdit *box = openContents("");
        f.ui().answerFiles({anchorFile("good.html", "<A NAME=\"here\">")});
        driveNextModal<nameAnchorFile>(f.ui(), [&](nameAnchorFile *d) {
            d->nameAnchors->clearSelection();
            d->cmdMakeLink->click();
            // With no row selected, Make Link warns and leaves the dialog open, so the text is not
            // changed.
            QVERIFY(d->isFormLoaded());
            QCOMPARE(f.ui().lastMessage().title, QString("No name anchor selected"));
            QCOMPARE(f.ui().lastMessage().text, QString("Make a selection first."));
            QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
        });
        w->action("mnuInsert_Link_LinkToNameFile")->trigger();
        QCOMPARE(sourceText(box), QString("Contents"));
    }

    void cancelledChoiceNeverShows()
    {
        openContents("");
        // Cancelling the file choice ends the action before any dialog or message, and no
        // nameAnchorFile form is left loaded.
        f.ui().cancelFileDialog();
        bool shown = false;
        driveNextModal<nameAnchorFile>(f.ui(), [&](nameAnchorFile *) { shown = true; });
        w->action("mnuRClick_Link_linkToNameFile")->trigger();
        QVERIFY(!shown);
        QVERIFY(f.ui().messages.isEmpty());
        QVERIFY(!TLForm::loadedForm("nameAnchorFile"));
        QCOMPARE(currentWindow, QString("editWindow"));
        f.ui().modalDrivers.clear();
    }
};

QTEST_MAIN(TestAnchorLinks)
#include "test_anchor_links.moc"
