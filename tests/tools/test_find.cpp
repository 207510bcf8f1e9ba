// The Find dialog on a real main window and real documents.

#include "ClearOfHit.h"
#include "HelpWindow.h"
#include "Keyboard.h"
#include "SearchDialogFixture.h"
#include "SettingsStore.h"
#include "TLForm.h"
#include "find.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

class TestFind : public QObject {
    Q_OBJECT
    SearchDialogFixture f;

    // Edit > Find, as the user opens it.
    find *showFind()
    {
        return f.showFromMenu<find>("mnuEdit_Find", "find");
    }

    // One click on the Find button: the hit's position, or "miss" when the
    // box said so.
    QString clickFind(find *dialog)
    {
        const int boxes = int(f.ui().messages.size());
        QTest::mouseClick(dialog->cmdFind, Qt::LeftButton);
        if (f.ui().messages.size() > boxes)
            return f.ui().lastMessage().text == "Search string not found." ? "miss" : "box";
        const QTextCursor hit = f.w->activeSourceBox()->textCursor();
        const QString selected = hit.selectedText().replace(QChar::ParagraphSeparator, '\n');
        if (selected.compare(dialog->cboFindText->currentText(), Qt::CaseInsensitive) != 0)
            return "wrong selection";
        return QString::number(hit.selectionStart());
    }

    QStringList historyStored()
    {
        QStringList values;
        for (const auto &entry : SettingsStore::getAllSettings("Find_Hist"))
            values << entry.first + "=" + entry.second;
        return values;
    }

    QStringList historyListed(find *dialog)
    {
        QStringList items;
        for (int i = 0; i < dialog->cboFindText->count(); ++i)
            items << dialog->cboFindText->itemText(i);
        return items;
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // Steps, separated by ";": "click" (its outcome is noted), "type:text" (typed at the end
    // of the active document), "open:text" (another document comes in
    // front), "close" (the document in front closes), "shrink:n" (the text
    // is cut after n characters).
    void searchesStepByStep_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("outcomes");
        QTest::newRow("three hits, the miss, and again")
            << QByteArray("ab ab ab") << "ab" << false << false << "click;click;click;click;click" << "0 3 6 miss 0";
        QTest::newRow("hits never overlap") << QByteArray("aaaa") << "aa" << false << false << "click;click;click" << "0 2 miss";
        QTest::newRow("whole word") << QByteArray("concat cat") << "cat" << true << false << "click;click" << "7 miss";
        QTest::newRow("part of a word") << QByteArray("concat cat") << "cat" << false << false << "click;click" << "3 7";
        QTest::newRow("match case") << QByteArray("cat Cat") << "Cat" << false << true << "click;click" << "4 miss";
        QTest::newRow("any case") << QByteArray("cat Cat") << "Cat" << false << false << "click;click" << "0 4";
        QTest::newRow("another document starts at 0")
            << QByteArray("ab ab") << "ab" << false << false << "click;click;open:ab and ab;click;click" << "0 3 0 7";
        QTest::newRow("typed text beyond the old end is not searched")
            << QByteArray("ab") << "ab" << false << false << "click;type: ab;click;click" << "0 miss 0";
        QTest::newRow("a window closing sets the range up again")
            << QByteArray("ab") << "ab" << false << false << "click;type: ab;open:x;close;click;click" << "0 0 3";
        QTest::newRow("a shrunken text") << QByteArray("ab ab ab") << "ab" << false << false
                                         << "click;shrink:4;click;click" << "0 miss 0";
        QTest::newRow("the next search past a shrunken text")
            << QByteArray("ab ab ab") << "ab" << false << false << "click;click;click;shrink:2;click;click" << "0 3 6 miss 0";
        QTest::newRow("several lines, CR LF in the file")
            << QByteArray("one\r\ntwo\r\nthree\r\n") << "two\nthr" << false << false << "click;click" << "4 miss";
    }
    void searchesStepByStep()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, what);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QString, steps);
        QFETCH(QString, outcomes);
        f.openDocument(text);
        find *dialog = showFind();
        dialog->chkWord->setChecked(wholeWord);
        dialog->chkCase->setChecked(matchCase);
        dialog->cboFindText->setEditText(what);
        QStringList seen;
        for (const QString &step : steps.split(';')) {
            QPlainTextEdit *box = f.w->activeSourceBox();
            if (step == "click") {
                seen << clickFind(dialog);
            } else if (step.startsWith("type:")) {
                QTextCursor end(box->document());
                end.movePosition(QTextCursor::End);
                end.insertText(step.mid(5));
            } else if (step.startsWith("open:")) {
                f.openDocument(step.mid(5).toUtf8());
            } else if (step == "close") {
                f.w->MDIClient->activeSubWindow()->close();
            } else if (step.startsWith("shrink:")) {
                QTextCursor cut(box->document());
                cut.setPosition(step.mid(7).toInt());
                cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cut.removeSelectedText();
            }
        }
        QCOMPARE(seen.join(' '), outcomes);
        // A miss is news, not an error: no beep.
        QCOMPARE(f.ui().beeps, 0);
    }

    void theMissBox()
    {
        f.openDocument("abc");
        find *dialog = showFind();
        dialog->cboFindText->setEditText("z");
        QCOMPARE(clickFind(dialog), QString("miss"));
        const MessageRequest &box = f.ui().lastMessage();
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.buttons, MsgButtons::OK);
        QCOMPARE(box.title, QString("Find Results"));
    }

    void emptyTextIsRefused()
    {
        QPlainTextEdit *box = f.openDocument("abc");
        find *dialog = showFind();
        QTRY_VERIFY(dialog->isActiveWindow());
        dialog->cmdClose->setFocus();
        QTest::mouseClick(dialog->cmdFind, Qt::LeftButton);
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox Find text error"}));
        const MessageRequest &message = f.ui().lastMessage();
        QCOMPARE(message.icon, MsgIcon::Exclamation);
        QCOMPARE(message.text, QString("You must enter some text to find!"));
        QVERIFY(dialog->cboFindText->hasFocus());
        QVERIFY(!box->textCursor().hasSelection());
        QVERIFY(historyStored().isEmpty());
        QCOMPARE(dialog->cboFindText->count(), 0);
    }

    void buttonCaptions()
    {
        f.openDocument("ab ab");
        find *dialog = showFind();
        QCOMPARE(dialog->cmdFind->text(), QString("&Find"));
        QCOMPARE(dialog->cmdClose->text(), QString("&Close"));
        QCOMPARE(dialog->cmdHelp->text(), QString("&Help"));
        QCOMPARE(dialog->chkWord->text(), QString("&Whole Word"));
        QCOMPARE(dialog->chkCase->text(), QString("&Match Case"));
        QCOMPARE(dialog->lblFindText->text(), QString("Enter the text you wish to find:"));
        QCOMPARE(dialog->windowTitle(), QString("Find"));
        dialog->cboFindText->setEditText("ab");
        QCOMPARE(clickFind(dialog), QString("0"));
        QCOMPARE(dialog->cmdFind->text(), QString("Find &Next"));
        // Editing the text starts a fresh search from the top.
        dialog->cboFindText->setEditText("b");
        QCOMPARE(dialog->cmdFind->text(), QString("&Find"));
        QCOMPARE(clickFind(dialog), QString("1"));
        QCOMPARE(clickFind(dialog), QString("4"));
        QCOMPARE(clickFind(dialog), QString("miss"));
        QCOMPARE(dialog->cmdFind->text(), QString("&Find"));
    }

    // The hit is selected and in view; the focus stays in the dialog.
    void theHitIsShownWhileTheDialogKeepsTheFocus()
    {
        QByteArray text;
        for (int i = 0; i < 400; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        QPlainTextEdit *box = f.openDocument(text);
        find *dialog = showFind();
        QTRY_VERIFY(dialog->isActiveWindow());
        dialog->cboFindText->setFocus();
        dialog->cboFindText->setEditText("line 377");
        QCOMPARE(clickFind(dialog), QString::number(text.indexOf("line 377")));
        QVERIFY(box->viewport()->rect().contains(box->cursorRect()));
        QVERIFY(dialog->isActiveWindow());
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    }

    // The find box selects its whole text whenever it gets the focus, so
    // that what is typed replaces it: at opening (Ctrl+F over a
    // selection), by Tab, by a click while it has not the focus (from
    // another control, or from the document: the window's activation
    // comes first), when its window is active again. A further click
    // places the caret.
    void findBoxSelectsItsTextOnFocus_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("Ctrl+F over a selection") << "Ctrl+F over a selection";
        for (const QString &route : SearchDialogFixture::focusRoutes())
            QTest::newRow(qPrintable(route)) << route;
    }
    void findBoxSelectsItsTextOnFocus()
    {
        QFETCH(QString, route);
        QPlainTextEdit *box = f.openDocument("say old here");
        find *dialog = nullptr;
        QLineEdit *edit = nullptr;
        if (route == "Ctrl+F over a selection") {
            QTextCursor selection = box->textCursor();
            selection.setPosition(4);
            selection.setPosition(7, QTextCursor::KeepAnchor);
            box->setTextCursor(selection);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), box);
            pressKey(Qt::Key_F, Qt::ControlModifier);
            dialog = qobject_cast<find *>(TLForm::loadedForm("find"));
            QVERIFY(dialog && dialog->isVisible());
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), dialog);
            edit = dialog->cboFindText->lineEdit();
        } else {
            dialog = showFind();
            dialog->cboFindText->setEditText("old");
            edit = dialog->cboFindText->lineEdit();
            f.focusSearchBox(route, dialog, dialog->cboFindText, edit, dialog->cmdHelp, dialog->chkWord,
                             [edit] { edit->deselect(); });
        }
        QCOMPARE(QApplication::focusWidget(), dialog->cboFindText);
        QCOMPARE(edit->selectedText(), QString("old"));
        typeText("new");
        QCOMPARE(dialog->cboFindText->currentText(), QString("new"));

        SearchDialogFixture::clickNearTheEnd(edit);
        typeText("!");
        QCOMPARE(dialog->cboFindText->currentText(), QString("new!"));
    }

    // A hit under the window, wherever it lies under it: the window moves
    // off it to just above or below it, staying on the screen, and keeps
    // the keyboard. The main window is moved so that the hit lies where
    // the row wants it on the screen.
    void theWindowMovesOffTheHit_data()
    {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("dialogAt");
        QTest::addColumn<QString>("goes");
        QTest::newRow("under the title bar") << "title bar" << "middle of the screen" << "below";
        QTest::newRow("under the find box") << "find box" << "middle of the screen" << "below";
        QTest::newRow("under the bottom edge") << "bottom edge" << "middle of the screen" << "above";
        QTest::newRow("under the bottom edge, no room above") << "bottom edge" << "top of the screen" << "below";
        QTest::newRow("under the title bar, no room below") << "title bar" << "bottom of the screen" << "above";
    }
    void theWindowMovesOffTheHit()
    {
        QFETCH(QString, under);
        QFETCH(QString, dialogAt);
        QFETCH(QString, goes);
        QByteArray text;
        for (int i = 0; i < 30; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        text += "the word\n";
        QPlainTextEdit *box = f.openDocument(text);
        find *dialog = showFind();
        QCoreApplication::processEvents();
        const QRect screen = dialog->screen()->availableGeometry();
        QRect frame = dialog->frameGeometry();
        QCOMPARE(frame.topLeft(), dialog->pos());

        // Where the hit is to lie under the window, from its frame's top.
        const QRect inside = dialog->geometry();
        const int lineHeight = box->fontMetrics().height();
        const int intoFrame = under == "title bar" ? (inside.top() - frame.top()) / 2
                            : under == "find box" ? dialog->cboFindText->mapTo(dialog, QPoint(0, 0)).y()
                                                        + inside.top() - frame.top()
                                                  : frame.height() - lineHeight / 2;
        const int frameTop = dialogAt == "top of the screen"      ? screen.top()
                             : dialogAt == "bottom of the screen" ? screen.bottom() + 1 - frame.height()
                                                                  : screen.center().y() - frame.height() / 2;

        // The main window moved so that the hit's line lies there, the
        // window over the start of the word.
        const QTextCursor line(box->document()->findBlockByNumber(30));
        box->setTextCursor(line);
        box->ensureCursorVisible();
        const auto wordAt = [&] {
            QTextCursor word(line);
            word.setPosition(line.position() + 4);
            return box->viewport()->mapToGlobal(box->cursorRect(word).topLeft());
        };
        // (Its first move may count its frame once more.)
        for (int i = 0; i < 3 && wordAt().y() != frameTop + intoFrame; ++i) {
            f.w->move(f.w->pos() + QPoint(0, frameTop + intoFrame - wordAt().y()));
            QCoreApplication::processEvents();
        }
        QCOMPARE(wordAt().y(), frameTop + intoFrame);
        const int left = qBound(screen.left(), wordAt().x() - 20, screen.right() + 1 - frame.width());
        dialog->move(left, frameTop);
        QCoreApplication::processEvents();
        frame = dialog->frameGeometry();
        QCOMPARE(frame.topLeft(), QPoint(left, frameTop));
        QVERIFY(frame.contains(wordAt()));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->cboFindText->setFocus();

        dialog->cboFindText->setEditText("word");
        QCOMPARE(clickFind(dialog), QString::number(text.indexOf("the word") + 4));
        QCoreApplication::processEvents();
        const QRect hit = shownSelection(box);
        QVERIFY(!hit.isEmpty());
        frame = dialog->frameGeometry();
        QVERIFY(!frame.intersects(hit));
        QVERIFY(screen.contains(frame));
        QCOMPARE(goes == "below" ? frame.top() > hit.bottom() : frame.bottom() < hit.top(), true);
        QCOMPARE(frame.left(), left);
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));

        // Where it covers no hit, it stays: the line of the hit is clear.
        const QPoint stays = dialog->pos();
        dialog->cboFindText->setEditText("the word");
        QCOMPARE(clickFind(dialog), QString::number(text.indexOf("the word")));
        QCoreApplication::processEvents();
        QCOMPARE(dialog->pos(), stays);
    }

    // Where the window system puts the window back over the hit (a place
    // of its own for a window just shown, a frame it tells of only now),
    // the window moves off it again; a window system that keeps putting it
    // back has the last word after a few moves.
    void theWindowStaysOffTheHitWhateverTheWindowSystemDoes_data()
    {
        QTest::addColumn<int>("putBack");
        QTest::addColumn<bool>("clear");
        QTest::newRow("put back once") << 1 << true;
        QTest::newRow("put back three times") << 3 << true;
        QTest::newRow("put back every time") << 100 << false;
    }
    void theWindowStaysOffTheHitWhateverTheWindowSystemDoes()
    {
        QFETCH(int, putBack);
        QFETCH(bool, clear);
        QPlainTextEdit *box = f.openDocument("first line\nsecond line with the word\nthird line");
        find *dialog = showFind();
        QCoreApplication::processEvents();
        QTextCursor second(box->document()->findBlockByNumber(1));
        const QPoint over = box->viewport()->mapToGlobal(box->cursorRect(second).topLeft()) - QPoint(20, 20);
        dialog->move(over);
        QCoreApplication::processEvents();
        dialog->cboFindText->setEditText("word");

        // The window system's own idea of the window's place.
        struct WindowSystem : QObject {
            QWidget *window;
            QPoint place;
            int putBack;
            int movesSeen = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Each move asked for is answered with the place of its own.
                if (event->type() == QEvent::Move && window->pos() != place) {
                    ++movesSeen;
                    if (putBack > 0) {
                        --putBack;
                        window->move(place);
                    }
                }
                return false;
            }
        } windowSystem;
        windowSystem.window = dialog;
        windowSystem.place = over;
        windowSystem.putBack = putBack;
        dialog->installEventFilter(&windowSystem);

        QCOMPARE(clickFind(dialog), QString::number(QString("first line\nsecond line with the ").size()));
        // Until nothing moves any more (each move is told of, and answered,
        // through events).
        for (int seen = -1, round = 0; seen != windowSystem.movesSeen && round < 100; ++round) {
            seen = windowSystem.movesSeen;
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        }
        const QRect hit = shownSelection(box);
        QVERIFY(!hit.isEmpty());
        QCOMPARE(!dialog->frameGeometry().intersects(hit), clear);
        QCOMPARE(windowSystem.movesSeen, qMin(putBack + 1, 4));
        dialog->removeEventFilter(&windowSystem);
    }

    void historyFollowsItsRule()
    {
        f.openDocument("abcdefg");
        find *dialog = showFind();
        auto search = [&](const QString &text) {
            dialog->cboFindText->setEditText(text);
            clickFind(dialog);
        };
        for (const char *text : {"a", "b", "c", "d", "e"})
            search(text);
        QCOMPARE(historyStored(), QStringList({"FindItem1=a", "FindItem2=b", "FindItem3=c", "FindItem4=d",
                                               "FindItem5=e"}));
        search("f");
        QCOMPARE(historyStored(), QStringList({"FindItem1=f", "FindItem2=a", "FindItem3=b", "FindItem4=c",
                                               "FindItem5=d"}));
        search("g");
        QCOMPARE(historyStored(), QStringList({"FindItem1=g", "FindItem2=f", "FindItem3=a", "FindItem4=b",
                                               "FindItem5=c"}));
        // Another letter case is another text.
        search("G");
        QCOMPARE(historyStored(), QStringList({"FindItem1=G", "FindItem2=g", "FindItem3=f", "FindItem4=a",
                                               "FindItem5=b"}));
        // Newest first in the list, whatever the store's order.
        QCOMPARE(historyListed(dialog), QStringList({"G", "g", "f", "e", "d", "c", "b", "a"}));
    }

    void aTextSearchedAfreshTwiceIsListedTwiceAndStoredOnce()
    {
        f.openDocument("xyz");
        find *dialog = showFind();
        dialog->cboFindText->setEditText("q");
        QCOMPARE(clickFind(dialog), QString("miss"));
        QCOMPARE(clickFind(dialog), QString("miss"));
        QCOMPARE(historyListed(dialog), QStringList({"q", "q"}));
        QCOMPARE(historyStored(), QStringList({"FindItem1=q"}));
        // Find Next does not list the text again.
        dialog->cboFindText->setEditText("y");
        QCOMPARE(clickFind(dialog), QString("1"));
        QCOMPARE(dialog->cmdFind->text(), QString("Find &Next"));
        QCOMPARE(clickFind(dialog), QString("miss"));
        QCOMPARE(historyListed(dialog), QStringList({"y", "q", "q"}));
    }

    // Reopened, the dialog lists the stored history and shows the selected
    // text, or nothing.
    void reopening()
    {
        SettingsStore::saveSetting("Find_Hist", "FindItem1", "alpha");
        SettingsStore::saveSetting("Find_Hist", "FindItem2", "beta");
        QPlainTextEdit *box = f.openDocument("one two\nthree");
        find *dialog = showFind();
        QCOMPARE(dialog->cboFindText->currentText(), QString());
        QCOMPARE(historyListed(dialog), QStringList({"alpha", "beta"}));
        QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(!TLForm::loadedForm("find"));
        QVERIFY(box->hasFocus());

        QTextCursor selection = box->textCursor();
        selection.setPosition(4);
        selection.setPosition(11, QTextCursor::KeepAnchor);
        box->setTextCursor(selection);
        dialog = showFind();
        QCOMPARE(dialog->cboFindText->currentText(), QString("two\nthr"));
        QCOMPARE(historyListed(dialog), QStringList({"alpha", "beta"}));
        QCOMPARE(clickFind(dialog), QString("4"));
    }

    // Edit > Find again shows the one dialog there is.
    void oneInstance()
    {
        f.openDocument("ab");
        find *dialog = showFind();
        dialog->cboFindText->setEditText("b");
        QCOMPARE(showFind(), dialog);
        QCOMPARE(dialog->cboFindText->currentText(), QString("b"));
        QCOMPARE(TLForm::loadedForms().size(), 1);
    }

    // The document clears the range by name when one of its windows closes;
    // the last one closing unloads the dialog.
    void documentsClosing()
    {
        f.openDocument("ab");
        f.openDocument("cd");
        find *dialog = showFind();
        QVERIFY(!dialog->theCurrentFile.isEmpty());
        f.w->MDIClient->activeSubWindow()->close();
        QCOMPARE(dialog->theCurrentFile, QString());
        QPointer<find> guard(dialog);
        f.w->MDIClient->activeSubWindow()->close();
        QTRY_VERIFY(!guard);
    }

    void helpOpensItsPage()
    {
        f.openDocument("ab");
        find *dialog = showFind();
        QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
        HelpWindow *help = HelpWindow::instance();
        QVERIFY(help);
        QVERIFY(help->currentPage().endsWith("/HTML Help/36.html"));
        help->close();
    }
};

QTEST_MAIN(TestFind)
#include "test_find.moc"
