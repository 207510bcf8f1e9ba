// Multifile Find and Replace on a real main window, over files in a
// temporary folder: what each run leaves on disk, byte for byte, and the
// boxes it shows.

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "HelpWindow.h"
#include "FileSizeLimit.h"
#include "SearchDialogFixture.h"
#include "SettingsStore.h"
#include "multi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cerrno>
#include <functional>
#include <memory>

namespace {

// "title|icon|text" of each box shown, in order.
QStringList boxes(ScriptedUi &ui)
{
    // Gathers every recorded message request, so a test can compare the whole sequence of boxes,
    // their order and count included, in one QCOMPARE.
    QStringList shown;
    for (const MessageRequest &m : ui.messages)
        shown << m.title + QLatin1Char('|') + QString::number(int(m.icon)) + QLatin1Char('|') + m.text;
    return shown;
}

// Joins columns 0 and 1 of up to count top-level rows, starting at from, as "find>replace" pieces
// separated by "|". The loop also stops at the last row, so asking for 9 rows of a one-row list
// gives just that row, such as "cat>".
QString rowsOf(QTreeWidget *list, int from, int count)
{
    QStringList rows;
    for (int i = from; i < from + count && i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('>') + list->topLevelItem(i)->text(1);
    return rows.join(QLatin1Char('|'));
}

// The expected icon parts of the strings boxes() builds, formatted the same way it formats them.
const QString kQuestion = QString::number(int(MsgIcon::Question));
const QString kCritical = QString::number(int(MsgIcon::Critical));

} // namespace

// Each slot gets a fresh fixture through init() and cleanup(), which set up and tear down the main
// window and the temporary folder that f.dir names. The dialog is always reached through the Tools
// menu, as a user reaches it.
class TestMulti : public QObject {
    Q_OBJECT
    SearchDialogFixture f;

    // Every name in the test's folder, hidden ones included: a run leaves
    // no temporary file behind.
    QStringList namesInFolder() const
    {
        // Hidden and system entries are listed too, so a leftover temporary file with a dot name
        // shows up as a difference between the before and after lists.
        return QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }

    // opensWithItsControls relies on a second call returning the instance already shown.
    multi *showDialog() { return f.showFromMenu<multi>("mnuTools_multi", "multi"); }

    static void addPair(multi *d, const QString &find, const QString &replace)
    {
        // Clicking cmdAdd, rather than calling a method, goes through the same checks a user
        // meets; listsAndStartButton shows that the find box is empty after a successful add.
        d->txtFind->setText(find);
        d->txtReplace->setText(replace);
        QTest::mouseClick(d->cmdAdd, Qt::LeftButton);
    }

    // The dialog set to turn "cat" into "dog" in that many files, letting
    // events run at every step.
    multi *readyToRun(int count, QStringList &files)
    {
        // Files are named f0.html, f1.html and so on, each holding "cat", and their paths are
        // appended to the caller's list in that order, so files[i] is the i-th target.
        for (int i = 0; i < count; ++i)
            files << f.write(QString("f%1.html").arg(i), "cat");
        multi *d = showDialog();
        // With eventInterval at 0, events are handled at every step of the run, which is what
        // gives the DuringRun timer its chance to fire before the run ends.
        d->eventInterval = 0;
        addPair(d, "cat", "dog");
        d->addTargetFiles(files);
        return d;
    }

    // "controls|close caption|progress|case": the dialog's idle or busy state.
    static QString stateOf(multi *d)
    {
        // "idle" only when both the tab widget and Start are enabled; anything else reads "busy".
        // After a run the string is "idle|&Close|0|case off free"; cancelStopsBeforeTheNextFile
        // catches "busy|&Cancel|1|case off locked" in the middle of one.
        return QStringLiteral("%1|%2|%3|case %4 %5")
            .arg(d->mfrTab->isEnabled() && d->cmdStart->isEnabled() ? "idle" : "busy", d->cmdClose->text())
            .arg(d->ProgressBar1->value())
            .arg(d->chkCase->isChecked() ? "on" : "off", d->chkCase->isEnabled() ? "free" : "locked");
    }

    // Runs the action at the first handling of events, during a run, once
    // the test is satisfied.
    struct DuringRun {
        // The timer belongs to the struct on the test's stack, so destroying it at the end of the
        // test also ends its connection.
        QTimer timer;
        // Set once the action has run, so any later timeout does nothing.
        bool done = false;
    };
    // The zero-interval timer fires whenever the event loop runs, and the run handles events while
    // it works, so the first timeout where when() holds falls inside the run. when and action are
    // copied into the lambda, but run is captured by reference and must outlive the click that
    // starts the run.
    void duringRun(DuringRun &run, std::function<bool()> when, std::function<void()> action)
    {
        run.timer.setInterval(0);
        connect(&run.timer, &QTimer::timeout, this, [&run, when, action] {
            if (run.done || !when())
                return;
            // done is set and the timer stopped before action() runs, so a timeout handled while
            // the action is still going cannot start it a second time.
            run.done = true;
            run.timer.stop();
            action();
        });
        run.timer.start();
    }

private slots:
    // Every test starts from a freshly set-up fixture.
    void init() { f.setUp(); }
    void cleanup()
    {
        f.tearDown();
        // Every test, the cancelled and skipped-file runs included, must leave no override cursor
        // set once it is torn down.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void opensWithItsControls()
    {
        multi *d = showDialog();
        QCOMPARE(d->windowTitle(), QString("Mutlifile find and replace"));
        QCOMPARE(d->mfrTab->tabText(0), QString("Find and Replace Values"));
        QCOMPARE(d->mfrTab->tabText(1), QString("Target Files"));
        QCOMPARE(d->mfrTab->tabText(2), QString("Options"));
        QCOMPARE(d->lstSummary->headerItem()->text(0), QString("Original Text"));
        QCOMPARE(d->lstSummary->headerItem()->text(1), QString("Replacement Text"));
        // A fresh dialog has nothing to remove and nothing to start; objectName names the failing
        // button in the message.
        for (QPushButton *off : {d->cmdRemoveItem, d->cmdRemoveSummary, d->cmdRemove, d->cmdClearFiles, d->cmdStart})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        // The first of the Option1 radio buttons starts checked; specialCharacterPairsTwice shows
        // that checking Option1[1] changes which way the special-character pairs go.
        QVERIFY(d->Option1[0]->isChecked());
        QCOMPARE(d->cmdClose->text(), QString("&Close"));
        // The one instance comes to the front again.
        QCOMPARE(showDialog(), d);
        // Help opens page 27 of the HTML help; it is closed again so the help window does not
        // carry into the next test.
        QTest::mouseClick(d->cmdHelp, Qt::LeftButton);
        QVERIFY(HelpWindow::instance());
        QVERIFY(HelpWindow::instance()->currentPage().endsWith("/HTML Help/27.html"));
        HelpWindow::instance()->close();
    }

    // Start needs a pair and a file; the empty find text is refused.
    void listsAndStartButton()
    {
        multi *d = showDialog();
        // Adding with an empty find box gives one exclamation box and one beep, and adds no row.
        QTest::mouseClick(d->cmdAdd, Qt::LeftButton);
        QCOMPARE(boxes(f.ui()), QStringList({"Empty field|" + QString::number(int(MsgIcon::Exclamation))
                                             + "|You must enter some text to be found."}));
        QCOMPARE(f.ui().beeps, 1);
        QCOMPARE(d->lstSummary->topLevelItemCount(), 0);

        // An empty replacement is accepted; the row reads "cat>" with nothing after the separator.
        addPair(d, "cat", "");
        QCOMPARE(rowsOf(d->lstSummary, 0, 9), QString("cat>"));
        QVERIFY(d->txtFind->text().isEmpty());
        QVERIFY(d->cmdRemoveItem->isEnabled() && d->cmdRemoveSummary->isEnabled());
        QVERIFY(!d->cmdStart->isEnabled());
        // The same path twice gives two entries: the target list keeps duplicates, and
        // runRewritesEveryFile shows a path listed twice is processed twice.
        d->addTargetFiles({"/x/a.html", "/x/a.html"});
        QCOMPARE(d->lbxTargetFiles->count(), 2);
        QCOMPARE(d->lbxTargetFiles->currentRow(), 0);
        QVERIFY(d->cmdStart->isEnabled());
        // Remove takes out one entry; Start stays enabled while one file and one pair remain.
        QTest::mouseClick(d->cmdRemove, Qt::LeftButton);
        QCOMPARE(d->lbxTargetFiles->count(), 1);
        QVERIFY(d->cmdStart->isEnabled());
        // Clearing the files disables Start along with both file buttons.
        QTest::mouseClick(d->cmdClearFiles, Qt::LeftButton);
        QVERIFY(!d->cmdStart->isEnabled() && !d->cmdRemove->isEnabled() && !d->cmdClearFiles->isEnabled());
        d->addTargetFiles({"/x/b.html"});
        // A file is listed again but the summary is cleared, and Start is still disabled: it needs
        // both lists non-empty.
        QTest::mouseClick(d->cmdRemoveSummary, Qt::LeftButton);
        QVERIFY(!d->cmdStart->isEnabled() && !d->cmdRemoveItem->isEnabled());
    }

    // Leaving a find text behind and turning to the files asks to add it.
    void unaddedFindTextOnTurningPage_data()
    {
        // Each row gives the answer to the question and the number of summary rows expected after
        // it.
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("yes adds") << MsgAnswer::Yes << 1;
        QTest::newRow("no leaves it") << MsgAnswer::No << 0;
    }
    void unaddedFindTextOnTurningPage()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(int, rows);
        multi *d = showDialog();
        d->txtFind->setText("cat");
        d->txtReplace->setText("dog");
        // The scripted answer is queued before the page turns, since the question is asked as the
        // tab changes.
        f.ui().msgAnswers.push_back(answer);
        d->mfrTab->setCurrentIndex(1);
        QCOMPARE(boxes(f.ui()), QStringList({"Find text not added to summary|" + kQuestion
                                             + "|The find text input box has data in it that has not been added to "
                                               "the summary.\r\nDo you want to add it now?"}));
        QCOMPARE(d->lstSummary->topLevelItemCount(), rows);
        // Only a Yes adds the pair, taking the text of both boxes.
        if (rows)
            QCOMPARE(rowsOf(d->lstSummary, 0, 1), QString("cat>dog"));
    }

    void browseAppendsChosenFiles()
    {
        // DFilter is saved as "3" before the dialog opens, and the file dialog is expected to
        // receive 3 as its filter index.
        SettingsStore::saveSetting("User", "DFilter", "3");
        multi *d = showDialog();
        const QString one = f.write("one.html", "a");
        const QString two = f.write("two.htm", "b");
        // The two scripted answers are consumed in order by the two clicks: the first picks two
        // files, the second picks one.
        f.ui().answerFiles({one, two});
        f.ui().answerFiles({one});
        QTest::mouseClick(d->cmdBrowse, Qt::LeftButton);
        QTest::mouseClick(d->cmdBrowse, Qt::LeftButton);
        // The settings of the first request are the ones checked.
        const FileDialogRequest &asked = f.ui().fileDialogs.first();
        QCOMPARE(asked.title, QString("Select the target files (multiple selections allowed)"));
        QVERIFY(asked.multiSelect && asked.fileMustExist);
        QCOMPARE(asked.filterIndex, 3);
        // lastDirectory ends up as the folder of the chosen files.
        QCOMPARE(lastDirectory, QFileInfo(one).path());
        QStringList listed;
        for (int i = 0; i < d->lbxTargetFiles->count(); ++i)
            listed << d->lbxTargetFiles->item(i)->text();
        // Each browse appends to the list, so the file picked a second time is listed twice,
        // giving three entries.
        QCOMPARE(listed, QStringList({one, two, one}));
        // Cancelled: nothing changes, nothing is said.
        f.ui().cancelFileDialog();
        QTest::mouseClick(d->cmdBrowse, Qt::LeftButton);
        QCOMPARE(d->lbxTargetFiles->count(), 3);
        QVERIFY(f.ui().messages.isEmpty());
    }

    // The run, byte for byte: longest find text first, line ends and
    // encodings kept, a path listed twice done twice, an unchanged file
    // untouched.
    void runRewritesEveryFile()
    {
        // The pairs below sort to abc>y, ab>x, b>bb. On this file abc gives "y ab\r\nAB yab\r\n",
        // then ab, matched in any case, gives "y x\r\nx yx\r\n", and no b is left for the last
        // pair.
        const QString crlf = f.write("crlf.html", "abc ab\r\nAB abcab\r\n");
        const QString lf = f.write("lf.html", "ab\nabc");
        const QString latin1 = f.write("latin1.html", "caf\xe9 abc\r\n");
        const QString empty = f.write("empty.html", "");
        const QString twice = f.write("twice.html", "b a");
        const QString untouched = f.write("plain.html", "nothing here");
        // The untouched file has no hit; its mode and saved modification time show that it is not
        // written at all.
        QVERIFY(QFile::setPermissions(untouched, QFile::ReadOwner | QFile::WriteOwner));
        const QDateTime untouchedTime = QFileInfo(untouched).lastModified();
        const QString linked = f.write("target.html", "ab");
        const QString link = f.dir.filePath("link.html");
        // The link is a target of its own, so the run goes through it to target.html.
        QVERIFY(QFile::link(linked, link));
        multi *d = showDialog();
        addPair(d, "ab", "x");
        addPair(d, "abc", "y");
        addPair(d, "b", "bb");
        // twice is listed twice: the first pass turns "b a" into "bb a", the second into "bbbb a".
        d->addTargetFiles({crlf, lf, latin1, empty, twice, twice, untouched, link});
        const QStringList namesBefore = namesInFolder();
        QTest::qWait(20);
        QTest::mouseClick(d->cmdStart, Qt::LeftButton);

        QCOMPARE(readBytes(crlf), QByteArray("y x\r\nx yx\r\n"));
        QCOMPARE(readBytes(lf), QByteArray("x\ny"));
        // The byte 0xe9 is kept as it was, so the file stays Latin-1 while "abc" becomes "y".
        QCOMPARE(readBytes(latin1), QByteArray("caf\xe9 y\r\n"));
        QCOMPARE(readBytes(empty), QByteArray());
        QCOMPARE(readBytes(twice), QByteArray("bbbb a"));
        QCOMPARE(readBytes(untouched), QByteArray("nothing here"));
        QCOMPARE(QFileInfo(untouched).lastModified(), untouchedTime);
        QCOMPARE(readBytes(linked), QByteArray("x"));
        // The link is still a link to the same target after its target was rewritten.
        QCOMPARE(QFileInfo(link).symLinkTarget(), linked);
        QVERIFY(f.ui().messages.isEmpty());
        // After a run the controls are enabled, the caption is "&Close" again, the progress is
        // back to 0 and the case box is unchecked and free.
        QCOMPARE(stateOf(d), QString("idle|&Close|0|case off free"));
        QCOMPARE(namesInFolder(), namesBefore);
        // The list view keeps its order.
        QCOMPARE(rowsOf(d->lstSummary, 0, 3), QString("ab>x|abc>y|b>bb"));
    }

    void caseMatching_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QByteArray>("after");
        // "Foo>bar" on "foo FOO Foo": in any case all three words change; with case matched only
        // the last one does.
        QTest::newRow("any case") << false << QByteArray("bar bar bar");
        QTest::newRow("case matched") << true << QByteArray("foo FOO bar");
    }
    void caseMatching()
    {
        QFETCH(bool, matchCase);
        QFETCH(QByteArray, after);
        const QString file = f.write("page.html", "foo FOO Foo");
        multi *d = showDialog();
        addPair(d, "Foo", "bar");
        d->chkCase->setChecked(matchCase);
        d->addTargetFiles({file});
        QTest::mouseClick(d->cmdStart, Qt::LeftButton);
        QCOMPARE(readBytes(file), after);
        // Whatever it was set to, the case box is unchecked after the run.
        QVERIFY(!d->chkCase->isChecked());
    }

    void duplicatesAsked_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QByteArray>("after");
        // "Foo" and "foo" count as duplicates only because case is not matched. On No, the
        // equal-length pairs keep their order, so Foo>1 turns "foo" into "1" and foo>2 then finds
        // nothing.
        QTest::newRow("yes aborts") << MsgAnswer::Yes << QByteArray("foo");
        QTest::newRow("no goes on") << MsgAnswer::No << QByteArray("1");
    }
    void duplicatesAsked()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(QByteArray, after);
        const QString file = f.write("page.html", "foo");
        multi *d = showDialog();
        addPair(d, "Foo", "1");
        addPair(d, "foo", "2");
        d->addTargetFiles({file});
        f.ui().msgAnswers.push_back(answer);
        QTest::mouseClick(d->cmdStart, Qt::LeftButton);
        QCOMPARE(boxes(f.ui()),
                 QStringList({"Duplicate find items found|" + kQuestion
                              + "|You have selected a non case sensitive find and replace. You have duplicate "
                                "entries withing the items which you wish to find. Please note that if you do not "
                                "remove these items, you may experience incorrect results.\r\n\r\nAbort operation "
                                "now?"}));
        // The duplicate question comes with one beep.
        QCOMPARE(f.ui().beeps, 1);
        QCOMPARE(readBytes(file), after);
        // Either answer leaves the dialog idle with the case box reset.
        QCOMPARE(stateOf(d), QString("idle|&Close|0|case off free"));
    }

    // Files that cannot be changed are named, each in its box, and the
    // others are done; an unedited open document shows the new text.
    void skippedFilesNamedOthersDone()
    {
        const QString first = f.write("first.html", "cat");
        const QString locked = f.write("locked.html", "cat");
        // Mode 0440 makes this file read-only; its box gives that reason and its bytes stay.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup));
        // 250 letters plus ".html" makes a 255-character name; the file itself can be made, but
        // the write fails with ENAMETOOLONG, as the box below expects.
        const QString longName = f.write(QString(250, QLatin1Char('n')) + ".html", "cat");
        // gone is never created, so reading it fails with ENOENT.
        const QString gone = f.dir.filePath("gone.html");
        // edited gets an unsaved insertion and is skipped; clean is open but unedited, so the run
        // rewrites it and the open document shows the new text.
        QPlainTextEdit *edited = f.openText("edited.html", "cat");
        edited->insertPlainText("x");
        const QString editedPath = f.dir.filePath("edited.html");
        QPlainTextEdit *clean = f.openText("clean.html", "cat\r\ncat");
        const QString cleanPath = f.dir.filePath("clean.html");
        const QString last = f.write("last.html", "cat");
        // Boxes and beeps recorded while opening the documents are dropped, so only the run's own
        // are compared.
        f.ui().clearRecords();

        multi *d = showDialog();
        addPair(d, "cat", "dog");
        d->addTargetFiles({first, locked, longName, gone, editedPath, cleanPath, last});
        const QStringList namesBefore = namesInFolder();
        QTest::mouseClick(d->cmdStart, Qt::LeftButton);

        // Every skipped file gets its own critical box with this title, in the order of the target
        // list; first, clean and last raise none.
        const QString title = "Multifile Find and Replace|" + kCritical + "|";
        QCOMPARE(boxes(f.ui()),
                 QStringList({title + "Could not write to " + locked + " skipping file.\r\nThe file is read-only.",
                              title + "Could not write to " + longName + " skipping file.\r\nIt could not be written: "
                                  + qt_error_string(ENAMETOOLONG) + ".",
                              title + "Could not write to " + gone + " skipping file.\r\nIt could not be read: "
                                  + qt_error_string(ENOENT) + ".",
                              title + "Could not write to " + editedPath
                                  + " skipping file.\r\nIt is open in the editor with changes not yet saved."}));
        // Four files are skipped, so there are four beeps, one per box.
        QCOMPARE(f.ui().beeps, 4);
        QCOMPARE(readBytes(first), QByteArray("dog"));
        QCOMPARE(readBytes(locked), QByteArray("cat"));
        QCOMPARE(readBytes(longName), QByteArray("cat"));
        QVERIFY(!QFile::exists(gone));
        QCOMPARE(readBytes(editedPath), QByteArray("cat"));
        QCOMPARE(readBytes(cleanPath), QByteArray("dog\r\ndog"));
        QCOMPARE(readBytes(last), QByteArray("dog"));
        QCOMPARE(namesInFolder(), namesBefore);
        // The open documents: the edited one keeps its edit, the clean one
        // shows the file and saves it back unchanged.
        QCOMPARE(edited->toPlainText(), QString("xcat"));
        // The editor shows the text with LF ends, while the file on disk keeps CRLF.
        QCOMPARE(clean->toPlainText(), QString("dog\ndog"));
        CDocument *cleanDocument = nullptr;
        // Finds the document whose source editor is the clean one among the document manager's
        // documents.
        for (CDocument *document : objDocManager->MyDocuments().items())
            if (document->SourceRTB() == clean)
                cleanDocument = document;
        QVERIFY(cleanDocument && cleanDocument->IsSaved());
        // Saving the reloaded document writes the same CRLF bytes back.
        QVERIFY(cleanDocument->SaveDoc());
        QCOMPARE(readBytes(cleanPath), QByteArray("dog\r\ndog"));
    }

    // Each skipped file's box says why it was skipped, on a line of its
    // own under the words every such box has; the file keeps its bytes.
    void skippedFileSaysWhy_data()
    {
        // kind picks how the target is prepared, bytes is its content, and why is the second line
        // expected in its box.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // A Latin-1 file with 0xe9 cannot take the euro sign that replaces "cafe", so it is
        // skipped and keeps its bytes.
        QTest::newRow("Latin-1 cannot hold the new text")
            << "file" << QByteArray("caf\xe9 cafe\r\n") << "It is encoded as Latin-1, which cannot hold the new text.";
        QTest::newRow("open with unsaved edits")
            << "edited" << QByteArray("cafe") << "It is open in the editor with changes not yet saved.";
        QTest::newRow("read-only") << "read-only" << QByteArray("cafe") << "The file is read-only.";
        // The folder and gone rows have no bytes to compare.
        QTest::newRow("a folder") << "folder" << QByteArray() << "It is not an ordinary file.";
        QTest::newRow("gone") << "gone" << QByteArray() << "It could not be read: " + qt_error_string(ENOENT) + ".";
        QTest::newRow("larger than the system lets it grow")
            << "size limit" << QByteArray("cafe") << "It could not be written: " + qt_error_string(EFBIG) + ".";
    }
    void skippedFileSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        // Files of their own: the folder is the whole test program's.
        const QString name = "why " + kind + ".html";
        const QString path = f.dir.filePath(name);
        // A folder is made under the .html name, the edited file is opened in the editor with an
        // unsaved "x", gone is never made, and every other kind is written with its bytes.
        if (kind == "folder")
            QVERIFY(QDir(f.dir.path()).mkdir(name));
        else if (kind == "edited")
            f.openText(name, bytes)->insertPlainText("x");
        else if (kind != "gone")
            f.write(name, bytes);
        if (kind == "read-only")
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        // The other file holds "cafe" and should end as the UTF-8 bytes of the euro sign, e2 82
        // ac, showing the run goes on past the skipped file.
        const QString other = f.write("why " + kind + " other.html", "cafe");
        f.ui().clearRecords();
        multi *d = showDialog();
        addPair(d, "cafe", QString::fromUtf8("€"));
        // (Under the size limit the other file could not be written either.)
        d->addTargetFiles(kind == "size limit" ? QStringList{path} : QStringList{path, other});
        {
            // The FileSizeLimit lives only inside this block, so its limit applies to the click
            // alone and is lifted before the files are read back.
            std::unique_ptr<FileSizeLimit> limit;
            if (kind == "size limit")
                limit = std::make_unique<FileSizeLimit>(2);
            QTest::mouseClick(d->cmdStart, Qt::LeftButton);
        }
        QCOMPARE(boxes(f.ui()), QStringList({"Multifile Find and Replace|" + kCritical + "|Could not write to " + path
                                             + " skipping file.\r\n" + why}));
        // A folder or missing path has no bytes to compare.
        if (kind != "folder" && kind != "gone")
            QCOMPARE(readBytes(path), bytes);
        // Under the size limit only the path is targeted, so there is no other file to check.
        if (kind != "size limit")
            QCOMPARE(readBytes(other), QByteArray("\xe2\x82\xac"));
        QCOMPARE(stateOf(d), QString("idle|&Close|0|case off free"));
    }

    // Cancel during the run: the file in work is finished, the rest stay.
    void cancelStopsBeforeTheNextFile()
    {
        QStringList files;
        // Four files, each holding "cat", wait to become "dog".
        multi *d = readyToRun(4, files);
        DuringRun run;
        QString busy;
        // Answers are consumed in order: No for the Cancel button, Yes for the close box.
        f.ui().msgAnswers.push_back(MsgAnswer::No);
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        duringRun(
            run, [d] { return d->ProgressBar1->value() == 1; },
            [d, &busy] {
                busy = stateOf(d);
                QTest::mouseClick(d->cmdClose, Qt::LeftButton);  // No: goes on
                d->close();                                       // Yes, from the close box
            });
        QTest::mouseClick(d->cmdStart, Qt::LeftButton);
        // In the middle of the run the controls are disabled, the caption reads "&Cancel",
        // progress is 1 and the case box is locked.
        QCOMPARE(busy, QString("busy|&Cancel|1|case off locked"));
        const QString question = "Cancel multifile find and replace|" + kQuestion
                                 + "|Are you sure that you want to cancel?";
        // The same question is asked twice, once for each attempt.
        QCOMPARE(boxes(f.ui()), QStringList({question, question}));
        // The first file is finished before the cancel takes effect, while the later files still
        // hold "cat".
        QCOMPARE(readBytes(files[0]), QByteArray("dog"));
        QCOMPARE(readBytes(files[1]), QByteArray("cat"));
        QCOMPARE(readBytes(files[3]), QByteArray("cat"));
        // A cancel from the close box stops the run, yet the dialog stays open and idle.
        QVERIFY(d->isVisible());
        QCOMPARE(stateOf(d), QString("idle|&Close|0|case off free"));
    }

    // Closing the editor during a run asks the run's question; the editor
    // closes once the file in work is done.
    void closingTheEditorDuringARun()
    {
        QStringList files;
        multi *d = readyToRun(3, files);
        DuringRun run;
        bool mainStayed = false;
        // Yes answers the cancel question that closing the main window asks during the run.
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        MDIForm1 *main = f.w;
        duringRun(
            run, [d] { return d->ProgressBar1->value() == 1; },
            [main, &mainStayed] { mainStayed = !main->close(); });
        // The QPointer becomes null once the dialog is deleted, which shows the dialog goes when
        // the main window finally closes.
        QPointer<multi> alive(d);
        QTest::mouseClick(d->cmdStart, Qt::LeftButton);
        QVERIFY(mainStayed);
        QVERIFY(alive);
        QCOMPARE(boxes(f.ui()), QStringList({"Cancel multifile find and replace|" + kQuestion
                                             + "|Are you sure that you want to cancel?"}));
        // The second file still holds "cat": the run stopped after the first file.
        QCOMPARE(readBytes(files[1]), QByteArray("cat"));
        // QTRY_VERIFY keeps handling events until the main window's close has taken effect.
        QTRY_VERIFY(!main->isVisible());
        QTRY_VERIFY(!alive);
    }

    // The special characters twice: after a run the pre-fill can be added
    // again; a pair added by hand keeps its own replacement.
    void specialCharacterPairsTwice()
    {
        // The file holds "café À" as UTF-8.
        const QString file = f.write("page.html", QString::fromUtf8("café À").toUtf8());
        multi *d = showDialog();
        // The special-character button fills 62 pairs, the first "À>&Agrave;", turns case matching
        // on and locks it, and disables itself.
        QTest::mouseClick(d->cmdAddSC, Qt::LeftButton);
        QCOMPARE(d->lstSummary->topLevelItemCount(), 62);
        QCOMPARE(rowsOf(d->lstSummary, 0, 1), QString::fromUtf8("À>&Agrave;"));
        QCOMPARE(stateOf(d).section('|', 3), QString("case on locked"));
        QVERIFY(!d->cmdAddSC->isEnabled());
        d->addTargetFiles({file});
        QTest::mouseClick(d->cmdStart, Qt::LeftButton);
        // With case matched, é becomes &eacute; and À becomes &Agrave;, and the rest of the text
        // stays.
        QCOMPARE(readBytes(file), QByteArray("caf&eacute; &Agrave;"));
        QCOMPARE(stateOf(d), QString("idle|&Close|0|case off free"));

        // With Option1[1] checked the next 62 pairs go the other way, after the first 62: row 62
        // is "&Agrave;>À".
        d->Option1[1]->setChecked(true);
        QTest::mouseClick(d->cmdAddSC, Qt::LeftButton);
        QCOMPARE(d->lstSummary->topLevelItemCount(), 124);
        QCOMPARE(rowsOf(d->lstSummary, 62, 1), QString::fromUtf8("&Agrave;>À"));
        // A pair added by hand is appended as row 124 with its own replacement "tea".
        addPair(d, "caf", "tea");
        QCOMPARE(d->lstSummary->topLevelItemCount(), 125);
        QCOMPARE(rowsOf(d->lstSummary, 124, 1), QString("caf>tea"));
    }
};

QTEST_MAIN(TestMulti)
#include "test_multi.moc"
