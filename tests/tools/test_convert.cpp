/*
 * Tests the Convert Special Characters dialog through a MainWindowFixture that records message
 * boxes and runs queued drivers against each modal dialog it shows. Most tests open a document,
 * queue a driver with runFromTheMenu and trigger the Tools menu item. They then check the document
 * text, the one recorded message, the undo stack and the window state. watchResultBox hooks the
 * fixture's message callback so the dialog's labels, progress and enabled state are captured at
 * the moment the result box appears, into a SeenAtResult the test reads through m_seen. The
 * remaining tests build the dialog directly to check the error path, label formats and help.
 */
#include "CDocument.h"
#include "Common.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "MainWindowFixture.h"
#include "SpecialChars.h"
#include "TLForm.h"
#include "convert.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Reads the literal as UTF-8, so byte escapes in the data rows become the characters they encode
// rather than Latin-1 ones.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// What the dialog showed while its result box was up.
struct SeenAtResult {
    bool startShown = false;
    bool finishShown = false;
    QString start;
    QString finish;
    QString startString;
    QString finishString;
    // Both flags start true, so a test that expects false also proves the message callback ran.
    bool mainWindowEnabled = true;
    bool dialogEnabled = true;
    // Starts at -1 so a callback that never ran cannot pass as a bar reset to 0.
    int progress = -1;
};

} // namespace

class TestConvert : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer, so reads follow whatever window the fixture's setUp
    // creates for each test.
    MDIForm1 *&w = f.w;

    QPlainTextEdit *open(const QByteArray &text) { return f.openText("page.html", text); }

    // Chooses Tools > Convert Special Characters; the driver works the
    // dialog while it is shown.
    void runFromTheMenu(const std::function<void(convert *)> &drive)
    {
        // The driver is queued before the trigger so the fixture has it when the modal dialog
        // comes up. A failing QVERIFY inside it only leaves the lambda, and the failure is still
        // recorded.
        f.ui().modalDrivers.push_back([drive](QDialog *dialog) {
            auto *form = qobject_cast<convert *>(dialog);
            QVERIFY(form);
            drive(form);
        });
        QAction *item = w->action("mnuTools_ConvertSpec");
        QVERIFY(item->isEnabled());
        item->trigger();
        // Exactly one modal dialog, the convert form, was shown by the menu item.
        QCOMPARE(f.ui().modalShown, QStringList{"convert"});
    }

    void watchResultBox(convert *dialog)
    {
        // Shared so the record outlives this call: the callback and m_seen hold the same
        // SeenAtResult.
        auto seen = std::make_shared<SeenAtResult>();
        // The guarded pointer lets the callback do nothing if a message comes after the dialog is
        // destroyed.
        QPointer<convert> form(dialog);
        // Replaces any earlier onMessage hook. Each message overwrites the record, so it holds
        // what was seen at the last message.
        f.ui().onMessage = [this, seen, form](const MessageRequest &) {
            if (!form)
                return;
            seen->startShown = !form->lblStart->isHidden();
            seen->finishShown = !form->lblFinish->isHidden();
            seen->start = form->lblStart->text();
            seen->finish = form->lblFinish->text();
            seen->startString = form->lblStartString->text();
            seen->finishString = form->lblFinishString->text();
            seen->mainWindowEnabled = w->isEnabled();
            seen->dialogEnabled = form->isEnabled();
            seen->progress = form->progBar1->value();
        };
        m_seen = seen;
    }

    std::shared_ptr<SeenAtResult> m_seen;

private slots:
    void init()
    {
        f.setUp();
        // Cleared so a test that never watches cannot read the record of the test before it.
        m_seen.reset();
    }
    void cleanup() { f.tearDown(); }

    void opensAsDesigned()
    {
        open("x");
        runFromTheMenu([](convert *c) {
            QCOMPARE(c->windowTitle(), QStringLiteral("Convert Special Characters"));
            QCOMPARE(c->Frame1->title(), QStringLiteral("Conversion type"));
            QCOMPARE(c->optType[0]->text(), QStringLiteral("Character to HTML value"));
            QCOMPARE(c->optType[1]->text(), QStringLiteral("HTML value to character"));
            QVERIFY(c->optType[0]->isChecked());
            QVERIFY(c->lblStart->isHidden());
            QVERIFY(c->lblFinish->isHidden());
            QVERIFY(c->lblStartString->text().isEmpty());
            QVERIFY(c->lblFinishString->text().isEmpty());
            QCOMPARE(c->lblProgress->text(), QStringLiteral("Progress:"));
            QCOMPARE(c->cmdConvert->text(), QStringLiteral("Con&vert"));
            QCOMPARE(c->cmdClose->text(), QStringLiteral("&Close"));
            QCOMPARE(c->cmdHelp->text(), QStringLiteral("&Help"));
            QCOMPARE(c->findChild<QProgressBar *>("progBar1"), c->progBar1);
            c->cmdClose->click();
        });
        // Close unloads the form, so no convert form stays registered.
        QVERIFY(!TLForm::loadedForm("convert"));
        QVERIFY(f.ui().messages.isEmpty());
    }

    void captionsFollowTheOption()
    {
        open("x");
        runFromTheMenu([](convert *c) {
            const QStringList expected[2] = {{"Converting special character:", "to HTML value:"},
                                             {"Converting HTML value:", "to special character:"}};
            // Switches both ways twice, so the captions are checked after each change and not only
            // in the initial state.
            for (int index : {1, 0, 1, 0}) {
                c->optType[index]->click();
                QCOMPARE(QStringList({c->lblStart->text(), c->lblFinish->text()}), expected[index]);
            }
            c->cmdClose->click();
        });
    }

    void convertsTheDocument_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("seen");  // captions, then the pair shown last
        QTest::addColumn<int>("caret");

        // Option 0 turns each of the four special characters into its named entity. The last pair
        // shown is the last character converted and its entity.
        QTest::newRow("to entities")
            << 0 << u("<P>\xC3\x84rger \xC3\xBC" "ber \xC3\x96l</P>\n<P>S\xC3\xA4tze</P>\n")
            << "<P>&Auml;rger &uuml;ber &Ouml;l</P>\n<P>S&auml;tze</P>\n" << 4
            << QStringList{"Converting special character:", "to HTML value:", u("\xC3\xA4"), "&auml;"}
            // After the last replacement of the highest entry replaced: &uuml;.
            << 20;
        // Option 1 replaces only entities it knows, written in their exact case. &amp; and &AUML;
        // stay, giving 3 replacements.
        QTest::newRow("to characters")
            << 1 << "<P>&Auml;rger &uuml;ber &Ouml;l &amp; &AUML;</P>\n"
            << u("<P>\xC3\x84rger \xC3\xBC" "ber \xC3\x96l &amp; &AUML;</P>\n") << 3
            << QStringList{"Converting HTML value:", "to special character:", "&Ouml;", u("\xC3\x96")} << 10;
    }

    // Tools > Convert on an open document: its text converted as one edit
    // that one undo takes back, the count in the result box, the dialog
    // closed and the main window usable again.
    void convertsTheDocument()
    {
        QFETCH(int, option);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, count);
        QFETCH(QStringList, seen);
        QFETCH(int, caret);

        QPlainTextEdit *box = open(text.toUtf8());
        QTextCursor selection = box->textCursor();
        // A selection from 1 to 5 is set first, so the test can show that the conversion drops it
        // and leaves the caret at the given position.
        selection.setPosition(1);
        selection.setPosition(5, QTextCursor::KeepAnchor);
        box->setTextCursor(selection);
        // Undo steps before the run, to prove later that the conversion adds exactly one.
        const int undoSteps = box->document()->availableUndoSteps();

        runFromTheMenu([&](convert *c) {
            watchResultBox(c);
            c->optType[option]->click();
            c->cmdConvert->click();
        });

        QCOMPARE(sourceText(box), expected);
        QCOMPARE(f.ui().messages.size(), 1);
        const MessageRequest &box1 = f.ui().lastMessage();
        QCOMPARE(box1.icon, MsgIcon::Information);
        QCOMPARE(box1.buttons, MsgButtons::OK);
        QCOMPARE(box1.title, QStringLiteral("Special Character Conversion"));
        // The count is built into the text, e.g. 4 gives "4 replacements made.".
        QCOMPARE(box1.text, QString::number(count) + " replacements made.");
        QCOMPARE(f.ui().beeps, 0);

        QVERIFY(m_seen->startShown && m_seen->finishShown);
        QCOMPARE(QStringList({m_seen->start, m_seen->finish, m_seen->startString, m_seen->finishString}), seen);
        // While the result box is up, both the main window and the dialog are disabled and the bar
        // is back at 0.
        QVERIFY(!m_seen->mainWindowEnabled);
        QVERIFY(!m_seen->dialogEnabled);
        QCOMPARE(m_seen->progress, 0);

        QVERIFY(!TLForm::loadedForm("convert"));
        QVERIFY(w->isEnabled());
        QVERIFY(!box->textCursor().hasSelection());
        QCOMPARE(box->textCursor().position(), caret);
        // A conversion that replaced something marks the document as changed.
        QVERIFY(!w->currentDocument()->IsSaved());

        // One undo takes the whole conversion back, and nothing before it.
        QVERIFY(box->document()->availableUndoSteps() > undoSteps);
        w->action("mnuEdit_Undo")->trigger();
        QCOMPARE(sourceText(box), text);
        // Back to the earlier count: the whole conversion was one undo step.
        QCOMPARE(box->document()->availableUndoSteps(), undoSteps);
        // Redo applies the whole conversion again in one step.
        box->redo();
        QCOMPARE(sourceText(box), expected);
    }

    // Nothing to replace: the document is left as it was, saved, with no
    // step to undo.
    void nothingToReplaceKeepsTheDocumentSaved()
    {
        // Neither option finds anything here: no special character, and the entities are either
        // &amp; or in a case that is not converted.
        QPlainTextEdit *box = open("<P>plain &amp; simple &AUML;</P>\r\n");
        CDocument *document = w->currentDocument();
        QVERIFY(document->IsSaved());
        for (int option : {0, 1}) {
            // Records are cleared each round so lastMessage is this round's result box.
            f.ui().clearRecords();
            runFromTheMenu([option](convert *c) {
                c->optType[option]->click();
                c->cmdConvert->click();
            });
            QCOMPARE(f.ui().lastMessage().text, QStringLiteral("0 replacements made."));
            QVERIFY(document->IsSaved());
            // No undo step means the run pushed no edit, not even an empty one.
            QCOMPARE(box->document()->availableUndoSteps(), 0);
            // The file's CR LF reads back as LF in the box; only the line end differs from the
            // written bytes.
            QCOMPARE(sourceText(box), QStringLiteral("<P>plain &amp; simple &AUML;</P>\n"));
            QVERIFY(w->isEnabled());
        }
    }

    // A run that fails is reported, and leaves the main window enabled and
    // the dialog ready to be closed.
    void aFailedRunEnablesTheMainWindowAgain()
    {
        // Built by hand with no document open, so Convert takes its error path. The guarded
        // pointer shows whether the dialog was destroyed.
        QPointer<convert> c = new convert(w);
        c->loadForm();
        c->show();
        c->cmdConvert->click();  // no document is open
        QCOMPARE(f.ui().lastMessage().title, QStringLiteral("Application Error"));
        QVERIFY(w->isEnabled());
        QVERIFY(c && TLForm::loadedForm("convert") == c);
        QVERIFY(c->isEnabled() && c->cmdClose->isEnabled() && c->cmdConvert->isEnabled());
        // The busy cursor was restored even though the run failed.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        c->cmdClose->click();
        QVERIFY(!TLForm::loadedForm("convert"));
    }

    // The labels show entities as they are written.
    void entitiesShowAsWritten()
    {
        // Built without a parent and never shown; only label properties are checked.
        convert c;
        c.lblStartString->setText("&Agrave;");
        // Plain text keeps "&Agrave;" from being read as rich-text markup.
        QCOMPARE(c.lblStartString->textFormat(), Qt::PlainText);
        // With no buddy, an & in the text is not taken as a mnemonic marker.
        QVERIFY(!c.lblStartString->buddy());
        QVERIFY(!c.lblFinishString->buddy());
        QCOMPARE(c.lblFinishString->textFormat(), Qt::PlainText);
    }

    void helpOpensItsPage()
    {
        QStringList asked;
        // The hook stands in for the help viewer, recording the owner and the file-and-topic
        // string it is asked for.
        setHelpViewerHook([&](QWidget *owner, const QString &fileAndTopic) {
            QVERIFY(qobject_cast<convert *>(owner));
            asked << fileAndTopic;
        });
        convert c;
        c.cmdHelp->click();
        // Removed before the checks, so a failing comparison does not leave the hook installed for
        // later tests.
        setHelpViewerHook({});
        QCOMPARE(asked, QStringList{helpFilePath() + "::/21.html"});
        // The page the dialog asks for exists in the source tree, found through
        // TAGLOOM_TEST_SOURCE_DIR.
        QVERIFY(QFile::exists(QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/data/HTML Help/21.html"));
    }
};

QTEST_MAIN(TestConvert)
#include "test_convert.moc"
