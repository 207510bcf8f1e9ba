// The File/URL Reference Case Changer on a real main window: each source,
// the rows it lists, the files it leaves on disk byte for byte, and the
// active document changed as one edit.

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "HelpWindow.h"
#include "SearchDialogFixture.h"
#include "TextCodec.h"
#include "frmCaseChange.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

// Tests the File/URL Reference Case Changer on a live main window, each test running inside one
// modal showing of the dialog. inDialog queues a driver on the fixture's scripted UI and then
// triggers the Tools menu item, so the driver runs the test body while the dialog is modal and
// closes the dialog afterwards. Answers for file, folder and message dialogs are queued on f.ui()
// before the click that asks for them. Each run is checked three ways: the result rows read
// through rowsOf, the bytes on disk read after the dialog has gone, and the open documents' text.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// "entry|attribute|image" of each result row.
QStringList rowsOf(QTreeWidget *list)
{
    // Each row becomes one string, such as one + "|HREF=\"|1". The image number comes from column
    // 0's UserRole data: in these tests 1 marks a file or document worked on, and 2 marks one left
    // in error.
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        rows << row->text(0) + '|' + row->text(1) + '|' + row->data(0, Qt::UserRole).toString();
    }
    return rows;
}

// The index picks the attribute by its place in chkVal: 0 HREF, 1 SRC, 2 ACTION, and so on. Each
// call clicks, so it toggles the box; a second check(d, {0}) unchecks HREF.
void check(frmCaseChange *d, std::initializer_list<int> attributes)
{
    for (int index : attributes)
        QTest::mouseClick(d->chkVal[index], Qt::LeftButton);
}

} // namespace

class TestCaseChange : public QObject {
    Q_OBJECT
    SearchDialogFixture f;

    // Tools > File/URL Reference Case Changer, shown; body works in it
    // while it is modal, then the dialog is closed.
    void inDialog(const std::function<void(frmCaseChange *)> &body)
    {
        // Stays false if the menu item never reaches the driver; QVERIFY(ran) then fails the test
        // instead of passing with an empty body.
        bool ran = false;
        // The driver is queued before the trigger, and the check after the trigger expects it to
        // have run by the time trigger returns. Both body and ran are captured by reference on
        // that basis.
        f.ui().modalDrivers.push_back([&body, &ran](QDialog *dialog) {
            auto *d = qobject_cast<frmCaseChange *>(dialog);
            // On failure QVERIFY returns from this lambda only, so body never runs; ran stays
            // false and the test still fails below.
            QVERIFY(d);
            d->show();
            ran = true;
            body(d);
            // The body may already have closed the dialog. Close is clicked only while this
            // instance is still the loaded form.
            if (TLForm::loadedForm("frmCaseChange") == d)
                QTest::mouseClick(d->cmdClose, Qt::LeftButton);
        });
        f.w->action("mnuTools_ChangeLinks")->trigger();
        QVERIFY(ran);
        // Exactly one modal dialog, this one; message boxes are recorded in f.ui().messages
        // instead.
        QCOMPARE(f.ui().modalShown, QStringList{"frmCaseChange"});
    }

    void addFiles(frmCaseChange *d, const QStringList &paths)
    {
        // The file-list source is chosen first, because the list's controls are enabled only while
        // optWhere[1] is checked.
        QTest::mouseClick(d->optWhere[1], Qt::LeftButton);
        // The answer is queued before the Add Files click that opens the file dialog.
        f.ui().answerFiles(paths);
        QTest::mouseClick(d->cmdAddFiles, Qt::LeftButton);
    }

private slots:
    void init() { f.setUp(); }
    void cleanup()
    {
        f.tearDown();
        // A run that sets a busy cursor must have restored it by the end, whether it finished,
        // failed or was cancelled.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void controlsAndApplyState()
    {
        inDialog([this](frmCaseChange *d) {
            QCOMPARE(d->windowTitle(), QString("File/URL Reference Case Changer"));
            QCOMPARE(d->SSTab1->tabText(0) + d->SSTab1->tabText(1) + d->SSTab1->tabText(2),
                     QString("FilesOptionsResults"));
            QStringList captions;
            for (QCheckBox *box : d->chkVal)
                captions << box->text();
            QCOMPARE(captions, QStringList({"HREF=\"", "SRC=\"", "ACTION=\"", "VALUE=\"", "BACKGROUND=\"",
                                            "TARGET=\"", "NAME=\"", "USEMAP=\""}));
            QStringList filters;
            for (int i = 0; i < d->cboFilter->count(); ++i)
                filters << d->cboFilter->itemText(i);
            QCOMPARE(filters, QStringList({"(All files)", ".htm, .html, .shtml", ".asp",
                                           ".htm, .html, .shtml, *.asp"}));
            QCOMPARE(d->lblStartDir->text(), QString("(double click to select folder)"));
            // No document: the list is the source, the document cannot be.
            QVERIFY(d->optWhere[1]->isChecked());
            QVERIFY(!d->optWhere[0]->isEnabled());
            QVERIFY(!d->cmdApply->isEnabled());
            check(d, {0});
            // An attribute alone is not enough: Apply also needs something to work on, and the
            // list is still empty.
            QVERIFY(!d->cmdApply->isEnabled());  // no file listed
            QTest::mouseClick(d->optWhere[2], Qt::LeftButton);
            QVERIFY(!d->lstFiles->isEnabled() && d->cboFilter->isEnabled());
            // The folder answer has to be queued before the double-click that asks for it.
            f.ui().folderAnswers.push_back(f.dir.path());
            QTest::mouseDClick(d->lblStartDir, Qt::LeftButton);
            QCOMPARE(f.ui().folderTitles, QStringList{"Select the starting directory."});
            QCOMPARE(d->lblStartDir->text(), f.dir.path());
            QVERIFY(d->cmdApply->isEnabled());
            // This second click unchecks HREF, so no attribute is left and Apply turns off again.
            check(d, {0});
            QVERIFY(!d->cmdApply->isEnabled());  // no attribute
            QTest::mouseClick(d->cmdHelp, Qt::LeftButton);
            QVERIFY(HelpWindow::instance());
            QVERIFY(HelpWindow::instance()->currentPage().endsWith("/HTML Help/24.html"));
            HelpWindow::instance()->close();
        });
    }

    // Rows per file and attribute in order; every byte but the values kept.
    void listedFiles()
    {
        // The second value, <%= Url %>, is expected back unchanged (not "<%= URL %>"), and the
        // CRLF line ends stay as they were.
        const QString one = f.write("one.html", "<A HREF=\"Pages/Index.html\"><IMG SRC=\"a.Gif\"></A>\r\n"
                                                "<a href=\"<%= Url %>\">x</a>\r\n");
        // Upper-casing "straße" gives "STRASSE", so the value grows by one character and the file
        // stays UTF-8.
        const QString two = f.write("two.html", QString::fromUtf8("<a href=\"straße.htm\">\n<a href=\"b.htm\" "
                                                                  "name=\"keep\">").toUtf8());
        // A Latin-1 file: \xe9 upper-cases to \xc9, and its lone CR line end is kept.
        const QString three = f.write("three.html", "<a href=\"caf\xe9.htm\">\r<img src=\"X.gif\">");
        // Compared again after the run, to show that no temporary or extra file is left in the
        // folder.
        const QStringList namesBefore = QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        inDialog([&](frmCaseChange *d) {
            addFiles(d, {one, two, three});
            QVERIFY(d->cmdRemoveOne->isEnabled() && d->cmdClear->isEnabled());
            QCOMPARE(d->lstFiles->currentRow(), 0);
            check(d, {0, 1});
            QTest::mouseClick(d->optCase[1], Qt::LeftButton);
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            // Every listed file gets one row per checked attribute, even when the attribute is
            // absent: two.html has no SRC yet still shows a SRC row.
            QCOMPARE(rowsOf(d->ListView1),
                     QStringList({one + "|HREF=\"|1", one + "|SRC=\"|1", two + "|HREF=\"|1", two + "|SRC=\"|1",
                                  three + "|HREF=\"|1", three + "|SRC=\"|1"}));
            // After a run the Results tab, index 2, is in front.
            QCOMPARE(d->SSTab1->currentIndex(), 2);
        });
        QCOMPARE(readBytes(one), QByteArray("<A HREF=\"PAGES/INDEX.HTML\"><IMG SRC=\"A.GIF\"></A>\r\n"
                                            "<a href=\"<%= Url %>\">x</a>\r\n"));
        QCOMPARE(readBytes(two), QString::fromUtf8("<a href=\"STRASSE.HTM\">\n<a href=\"B.HTM\" name=\"keep\">")
                                     .toUtf8());
        QCOMPARE(readBytes(three), QByteArray("<a href=\"CAF\xc9.HTM\">\r<img src=\"X.GIF\">"));
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 namesBefore);
    }

    // A file that cannot be worked on gets the error image on each of its
    // rows and keeps its bytes; the run goes on.
    void filesInError()
    {
        const QString locked = f.write("locked.html", "<a href=\"A.htm\">");
        // Read-only for everyone, so the rewrite has to fail.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup));
        const QString gone = f.write("gone.html", "<a href=\"A.htm\">");
        QPlainTextEdit *edited = f.openText("edited.html", "<a href=\"A.htm\">");
        // This edit leaves the open document with an unsaved change, so its file must not be
        // rewritten.
        edited->insertPlainText(" ");
        const QString editedPath = f.dir.filePath("edited.html");
        QPlainTextEdit *clean = f.openText("clean.html", "<a href=\"A.htm\">");
        const QString cleanPath = f.dir.filePath("clean.html");
        const QString good = f.write("good.html", "<a href=\"A.htm\">");
        // Forgets what opening the documents recorded, so only the run's own records are counted.
        f.ui().clearRecords();
        inDialog([&](frmCaseChange *d) {
            addFiles(d, {locked, gone, editedPath, cleanPath, good});
            // The file is removed only after it has been listed, so the run meets a missing file.
            QVERIFY(QFile::remove(gone));
            check(d, {0});
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            QCOMPARE(rowsOf(d->ListView1),
                     QStringList({locked + "|HREF=\"|2", gone + "|HREF=\"|2", editedPath + "|HREF=\"|2",
                                  cleanPath + "|HREF=\"|1", good + "|HREF=\"|1"}));
            QVERIFY(d->cmdApply->isEnabled());
        });
        QCOMPARE(readBytes(locked), QByteArray("<a href=\"A.htm\">"));
        QCOMPARE(readBytes(editedPath), QByteArray("<a href=\"A.htm\">"));
        // A clean open document's file is rewritten, and the open text follows it (see the last
        // check).
        QCOMPARE(readBytes(cleanPath), QByteArray("<a href=\"a.htm\">"));
        QCOMPARE(readBytes(good), QByteArray("<a href=\"a.htm\">"));
        // The unsaved document keeps its own text, including the added space.
        QCOMPARE(edited->toPlainText(), QString(" <a href=\"A.htm\">"));
        QCOMPARE(clean->toPlainText(), QString("<a href=\"a.htm\">"));
    }

    // A listed file keeps its encoding: UTF-8 with a stray byte keeps the
    // byte and its letters, UTF-16 stays UTF-16, and a Latin-1 value whose
    // capitals Latin-1 has not leaves the file as it was, marked in error.
    void listedFilesKeepTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The mode is the optCase index to click.
        QTest::addColumn<int>("mode");  // 0 lower, 1 upper
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("image");
        // The result is the two BOM bytes followed by the text encoded as UTF-16.
        const auto utf16 = [](const char *bom, const QString &text, TextEncoding encoding) {
            return QByteArray(bom, 2) + encodeCharacters(text, encoding);
        };
        // Lower mode: each É (\xc3\x89) becomes é (\xc3\xa9), and both \xff bytes, inside and
        // outside the value, survive.
        QTest::newRow("UTF-8 with a stray byte")
            << QByteArray("<a href=\"\xc3\x89T\xc3\x89/\xff.htm\">\xff\r\n") << 0
            << QByteArray("<a href=\"\xc3\xa9t\xc3\xa9/\xff.htm\">\xff\r\n") << 1;
        QTest::newRow("UTF-16 LE")
            << utf16("\xff\xfe", QString::fromUtf8("<a href=\"Été.htm\">\r\n"), TextEncoding::Utf16Le) << 0
            << utf16("\xff\xfe", QString::fromUtf8("<a href=\"été.htm\">\r\n"), TextEncoding::Utf16Le) << 1;
        QTest::newRow("UTF-16 BE")
            << utf16("\xfe\xff", QString::fromUtf8("<a href=\"été.htm\">\n"), TextEncoding::Utf16Be) << 1
            << utf16("\xfe\xff", QString::fromUtf8("<a href=\"ÉTÉ.HTM\">\n"), TextEncoding::Utf16Be) << 1;
        QTest::newRow("Latin-1") << QByteArray("<a href=\"CAF\xc9.htm\">\r\n") << 0
                                 << QByteArray("<a href=\"caf\xe9.htm\">\r\n") << 1;
        // The \xff value has no capital in Latin-1, so the whole file is left alone, including
        // b.htm, which could be upper-cased, and its row gets image 2.
        QTest::newRow("Latin-1 without the capitals")
            << QByteArray("<a href=\"\xff.htm\"><a href=\"b.htm\">") << 1
            << QByteArray("<a href=\"\xff.htm\"><a href=\"b.htm\">") << 2;
    }
    void listedFilesKeepTheirEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, mode);
        QFETCH(QByteArray, after);
        QFETCH(int, image);
        const QString page = f.write("page.html", bytes);
        inDialog([&](frmCaseChange *d) {
            addFiles(d, {page});
            check(d, {0});
            QTest::mouseClick(d->optCase[mode], Qt::LeftButton);
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            QCOMPARE(rowsOf(d->ListView1), QStringList({page + "|HREF=\"|" + QString::number(image)}));
        });
        QCOMPARE(readBytes(page), after);
        QVERIFY(f.ui().messages.isEmpty());
    }

    // The active document changes in one edit: one undo takes it back.
    void activeDocumentOneUndoStep()
    {
        // Only HREF and ACTION are checked, so the img src value is not among the rows.
        const QString text = QString::fromUtf8("<a href=\"Straße.htm\"><img src=\"P/X.GIF\">\n"
                                               "<form action=\"GO.cgi\"><a href=\"Z.htm\">");
        QPlainTextEdit *box = f.openText("doc.html", text.toUtf8());
        // A document's rows show its window caption, not a file path.
        const QString caption = f.w->MDIClient->activeSubWindow()->widget()->windowTitle();
        inDialog([&](frmCaseChange *d) {
            QVERIFY(d->optWhere[0]->isChecked() && d->optWhere[0]->isEnabled());
            QVERIFY(!d->lstFiles->isEnabled());
            check(d, {0, 2});
            QTest::mouseClick(d->optCase[1], Qt::LeftButton);
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            QCOMPARE(rowsOf(d->ListView1), QStringList({caption + "|HREF=\"|1", caption + "|ACTION=\"|1"}));
        });
        QCOMPARE(box->toPlainText(), QString::fromUtf8("<a href=\"STRASSE.HTM\"><img src=\"P/X.GIF\">\n"
                                                       "<form action=\"GO.CGI\"><a href=\"Z.HTM\">"));
        // A single undo restores the whole original text, including both values and the ß.
        box->undo();
        QCOMPARE(box->toPlainText(), text);
    }

    // Every file of a folder that matches the filter, in the walker's order.
    void folderSource_data()
    {
        // The filter is a cboFilter index: 1 for the HTML extensions, 2 for .asp, and 3 for both.
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("html, this folder") << 1 << false << QStringList({"a.htm", "b.html"});
        QTest::newRow("html, below too") << 1 << true << QStringList({"a.htm", "b.html", "sub/d.htm"});
        QTest::newRow("asp") << 2 << false << QStringList({"c.asp"});
        QTest::newRow("html and asp") << 3 << false << QStringList({"a.htm", "b.html", "c.asp"});
    }
    void folderSource()
    {
        QFETCH(int, filter);
        QFETCH(bool, subfolders);
        QFETCH(QStringList, files);
        const QString root = f.dir.filePath("site");
        QVERIFY(QDir().mkpath(root + "/sub"));
        // e.txt matches no filter, and sub/d.htm is reached only when subfolders are searched.
        for (const char *name : {"a.htm", "b.html", "c.asp", "e.txt", "sub/d.htm"}) {
            QFile file(root + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<a href=\"UP.htm\">");
        }
        inDialog([&](frmCaseChange *d) {
            QTest::mouseClick(d->optWhere[2], Qt::LeftButton);
            f.ui().folderAnswers.push_back(root);
            QTest::mouseDClick(d->lblStartDir, Qt::LeftButton);
            d->cboFilter->setCurrentIndex(filter);
            d->chkSubDir->setChecked(subfolders);
            check(d, {0});
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            QStringList expected;
            for (const QString &name : files)
                expected << root + "/" + name + "|HREF=\"|1";
            QCOMPARE(rowsOf(d->ListView1), expected);
        });
        // Files the filter did not pick keep their upper-case "UP.htm".
        for (const char *name : {"a.htm", "b.html", "c.asp", "e.txt", "sub/d.htm"})
            QCOMPARE(readBytes(root + "/" + name),
                     QByteArray(files.contains(name) ? "<a href=\"up.htm\">" : "<a href=\"UP.htm\">"));
    }

    void emptyFolderSaysSo()
    {
        const QString root = f.dir.filePath("empty");
        QVERIFY(QDir().mkpath(root));
        inDialog([&](frmCaseChange *d) {
            QTest::mouseClick(d->optWhere[2], Qt::LeftButton);
            f.ui().folderAnswers.push_back(root);
            QTest::mouseDClick(d->lblStartDir, Qt::LeftButton);
            check(d, {1});
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            QCOMPARE(f.ui().messages.size(), 1);
            QCOMPARE(f.ui().lastMessage().title, QString("No files to search"));
            // The folder is named with a "/" after the chosen root.
            QCOMPARE(f.ui().lastMessage().text,
                     "There are no files matching the selected filter(s) in " + root + "/");
            QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
            // After the message the dialog is ready for another run, and the main window is
            // enabled again.
            QVERIFY(d->cmdApply->isEnabled());
            QCOMPARE(d->cmdClose->text(), QString("&Close"));
            QVERIFY(f.w->isEnabled());
        });
    }

    // While a run goes on the main window is disabled, Cancel still works,
    // and the file in work is finished.
    void cancelDuringRun()
    {
        QStringList files;
        for (int i = 0; i < 3; ++i)
            files << f.write(QString("f%1.html").arg(i), "<a href=\"A.htm\"><img src=\"B.gif\">");
        QString seen;
        inDialog([&](frmCaseChange *d) {
            d->eventInterval = 0;
            addFiles(d, files);
            check(d, {0, 1});
            // A zero-interval timer fires whenever the run lets events through. It acts once, as
            // soon as the first file's two rows are in.
            QTimer timer;
            timer.setInterval(0);
            connect(&timer, &QTimer::timeout, d, [&] {
                if (d->ListView1->topLevelItemCount() != 2 || !seen.isEmpty())
                    return;
                // Records the states in the middle of the run: during the run the Close button
                // reads "&Cancel".
                seen = QStringLiteral("main %1, dialog %2, %3 %4")
                           .arg(f.w->isEnabled() ? "on" : "off", d->isEnabled() ? "on" : "off",
                                d->cmdClose->text(), d->cmdClose->isEnabled() ? "on" : "off");
                // Yes is queued for the confirmation box that the Cancel click opens.
                f.ui().msgAnswers.push_back(MsgAnswer::Yes);
                QTest::mouseClick(d->cmdClose, Qt::LeftButton);
            });
            timer.start();
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            timer.stop();
            // Only the first file's rows appear: it was finished, and the second file was never
            // started.
            QCOMPARE(rowsOf(d->ListView1), QStringList({files[0] + "|HREF=\"|1", files[0] + "|SRC=\"|1"}));
            QCOMPARE(d->cmdClose->text(), QString("&Close"));
        });
        QCOMPARE(seen, QString("main off, dialog on, &Cancel on"));
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().messages[0].title, QString("Confirm cancel"));
        QCOMPARE(f.ui().messages[0].text, QString("Are you sure that you wish to cancel?"));
        // The file in work when Cancel came is fully written; the next one keeps its bytes.
        QCOMPARE(readBytes(files[0]), QByteArray("<a href=\"a.htm\"><img src=\"b.gif\">"));
        QCOMPARE(readBytes(files[1]), QByteArray("<a href=\"A.htm\"><img src=\"B.gif\">"));
        QVERIFY(f.w->isEnabled());
    }

    // Each option's caption is the title of the frame beside it, and looks
    // as the option is: enabled whenever the option can be chosen, chosen
    // or not; only the chosen frame's contents can be used.
    void optionCaptionsLookAsTheOptionsAre_data()
    {
        QTest::addColumn<bool>("document");
        QTest::newRow("a document open") << true;
        QTest::newRow("no document") << false;
    }
    void optionCaptionsLookAsTheOptionsAre()
    {
        QFETCH(bool, document);
        if (document)
            f.openText("doc.html", "x");
        inDialog([&](frmCaseChange *d) {
            QCOMPARE(d->optWhere[0]->isEnabled(), document);
            // Both lists are in optWhere order: document (Frame2, Label3), file list (Frame3,
            // lstFiles), and folder (Frame1, cboFilter).
            const QList<QGroupBox *> frames = {d->Frame2, d->Frame3, d->Frame1};
            const QList<QWidget *> contents = {d->Label3, d->lstFiles, d->cboFilter};
            // Visits each option and ends on the folder. The document option is skipped while it
            // is disabled, so with no document that step only checks again.
            for (int chosen : {2, 1, 0, 2}) {
                if (d->optWhere[chosen]->isEnabled())
                    QTest::mouseClick(d->optWhere[chosen], Qt::LeftButton);
                for (int i = 0; i < 3; ++i) {
                    QCOMPARE(frames[i]->isEnabled(), d->optWhere[i]->isEnabled());
                    QCOMPARE(contents[i]->isEnabled(), d->optWhere[i]->isChecked());
                }
            }
            QVERIFY(d->optWhere[2]->isChecked());
        });
    }

    // The source the user chose stays when the file dialog closes.
    void chosenSourceStays()
    {
        f.openText("doc.html", "x");
        const QString file = f.write("one.html", "<a href=\"A.htm\">");
        inDialog([&](frmCaseChange *d) {
            // With a document open, the document is the source the dialog offers first.
            QVERIFY(d->optWhere[0]->isChecked());
            addFiles(d, {file});
            // Hiding and showing again must not return the dialog to the document source that
            // adding files replaced.
            d->hide();
            d->show();
            QVERIFY(d->optWhere[1]->isChecked());
            QCOMPARE(d->lstFiles->count(), 1);
            QTest::mouseClick(d->cmdRemoveOne, Qt::LeftButton);
            // Removing the only listed file leaves nothing to work on or to remove.
            QVERIFY(!d->cmdApply->isEnabled() && !d->cmdRemoveOne->isEnabled());
        });
    }
};

// Builds the application and runs each private slot test, with init and cleanup around each one.
QTEST_MAIN(TestCaseChange)
#include "test_case_change.moc"
