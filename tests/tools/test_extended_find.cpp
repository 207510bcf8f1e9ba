/*
 * Tests Extended Find, which counts a text in every file of a folder. The counting helpers
 * (countOccurrences, OccurrenceCounter, asciiLowered, fileFilters, countTextLess) are tested
 * directly, and the frmEfind dialog through a SearchDialogFixture that records beeps and message
 * boxes and answers folder choosers and questions from queues. init gives each test a new
 * QTemporaryDir; put writes files into it, and fillFolder builds a fixed tree with a subfolder, a
 * link and a folder named like a page. Dialog tests choose the folder, fill the find box, click
 * Begin and compare rows() and stateOf(). Mid-search cases use whenDone, a zero-interval timer
 * that acts once the search has done a set number of files.
 */
#include "CDocument.h"
#include "Common.h"
#include "CountInFiles.h"
#include "HelpWindow.h"
#include "SearchDialogFixture.h"
#include "SourceBox.h"
#include "TextCodec.h"
#include "frmEfind.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>

class TestExtendedFind : public QObject {
    Q_OBJECT
    SearchDialogFixture f;
    // Recreated in init and deleted in cleanup, so every test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> m_folder;

    QString folder() const { return m_folder->path(); }
    QString inFolder(const QString &name) const { return m_folder->filePath(name); }

    void put(const QString &name, const QByteArray &bytes)
    {
        const QString path = inFolder(name);
        // Creates any subfolder in the name first, e.g. "sub" for "sub/d.htm".
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed or short write stops the whole run with qFatal, since put returns nothing a
        // test could check.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    // A folder of files to count in: several types, one in a subfolder, a
    // link back to the folder itself and a folder named like a page.
    void fillFolder()
    {
        put("a.htm", "aaaa");
        put("b.html", "Abc abc ABC aa");
        put("c.txt", "error");
        put("e.vbs", "abc");
        put("f.js", "ABC");
        put("g.c", "abc\r\nabc");
        put("sub/d.htm", "aaa");
        // A folder whose name matches *.htm; the search expectations never list it, so it is not
        // counted as a file.
        QDir().mkpath(inFolder("dir.htm"));
        // A link from sub back to the folder itself; the subfolder search lists sub/d.htm only
        // once, so it is not followed.
        QVERIFY(QFile::link(folder(), inFolder("sub/loop")));
    }

    frmEfind *showDialog() { return f.showFromMenu<frmEfind>("mnuEdit_eFind", "frmEfind"); }

    // Chooses the folder as the user does, by a double click on its label.
    void chooseFolder(frmEfind *dialog, const QString &path)
    {
        // The answer is queued before the double click so the fixture's folder chooser returns it.
        f.ui().folderAnswers.push_back(path);
        QTest::mouseDClick(dialog->lblDirFolder, Qt::LeftButton);
    }

    // The results list: "path relative to the folder=count" per row.
    QStringList rows(frmEfind *dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = dialog->ListView1->topLevelItem(i);
            const QString path = row->text(0);
            // Strips the folder and its slash; any other path, such as the folder itself, is shown
            // whole.
            const QString shown = path.startsWith(folder() + '/') ? path.mid(folder().size() + 1) : path;
            // Column 1 holds the count, or "Error" for a file that could not be read.
            texts << shown + '=' + row->text(1);
        }
        return texts;
    }

    QStringList selectedRows(frmEfind *dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog->ListView1->topLevelItemCount(); ++i)
            if (dialog->ListView1->topLevelItem(i)->isSelected())
                texts << QFileInfo(dialog->ListView1->topLevelItem(i)->text(0)).fileName();
        return texts;
    }

    // Enabled controls, the close button and the status: the dialog's state.
    static QString stateOf(frmEfind *d)
    {
        QStringList on;
        for (QWidget *control : std::initializer_list<QWidget *>{d->lblDirFolder, d->cboFilter, d->rtbFind, d->chkCase,
                                                                 d->chkSubDir, d->cmdBegin})
            if (control->isEnabled())
                on << control->objectName();
        // Five fields joined by '|': the enabled controls, the Close caption with on or off, the
        // status label, whether the Results tab is enabled, and whether the progress bar shows.
        // kIdle is one example; mid-search the first field is empty.
        return on.join(',') + '|' + d->cmdClose->text() + (d->cmdClose->isEnabled() ? " on" : " off") + '|'
               + d->lblStatus->text() + '|' + (d->SSTab1->isTabEnabled(1) ? "results" : "no results") + '|'
               + (d->ProgressBar1->isVisible() ? "progress" : "no progress");
    }

    // Runs the action the first time events are handled while the search
    // has done `done` files.
    struct MidSearch {
        // A zero-interval timer fires whenever events are handled, including the event handling
        // the search does between files.
        QTimer timer;
        bool ran = false;
        QString stateSeen;
    };
    void whenDone(MidSearch &mid, frmEfind *dialog, int done, const std::function<void()> &action)
    {
        mid.timer.setInterval(0);
        // Captures mid by reference, so the MidSearch must live until the search returns; each
        // test declares it before clicking Begin.
        connect(&mid.timer, &QTimer::timeout, this, [&mid, dialog, done, action] {
            // Acts only while the status reads "Searching files:" and the bar equals done. ran
            // stops a second run if the timer fires again.
            if (!mid.ran && dialog->lblStatus->text() == "Searching files:" && dialog->ProgressBar1->value() == done) {
                mid.ran = true;
                mid.timer.stop();
                // The state is taken before the action, so it shows the dialog mid-search.
                mid.stateSeen = stateOf(dialog);
                action();
            }
        });
        mid.timer.start();
    }

    frmEfind *searchFor(const QString &what, int entry, bool subfolders, bool matchCase)
    {
        frmEfind *dialog = showDialog();
        chooseFolder(dialog, folder());
        dialog->rtbFind->setPlainText(what);
        dialog->cboFilter->setCurrentIndex(entry);
        dialog->chkSubDir->setChecked(subfolders);
        dialog->chkCase->setChecked(matchCase);
        // Cleared after the setup, so the log holds only what Begin causes.
        f.ui().clearRecords();
        // The click returns only after the search ends, since the rows are read right after it.
        QTest::mouseClick(dialog->cmdBegin, Qt::LeftButton);
        return dialog;
    }

    // A dialog over files p1.htm ... holding "x" n times each, set to count
    // "x" with events at every file; the next question answered so.
    frmEfind *readyToSearch(int files, MsgAnswer answer)
    {
        // File pi.htm holds i x's, so its row reads pi.htm=i, e.g. p3.htm=3.
        for (int i = 1; i <= files; ++i)
            put(QString("p%1.htm").arg(i), QByteArray("x").repeated(i));
        frmEfind *dialog = showDialog();
        // With an interval of 0, events are handled after each file, so whenDone can act at an
        // exact count.
        dialog->eventInterval = 0;
        chooseFolder(dialog, folder());
        dialog->rtbFind->setPlainText("x");
        f.ui().clearRecords();
        // Queued for the confirm-cancel question the test will cause.
        f.ui().msgAnswers.push_back(answer);
        return dialog;
    }

    static const QString kIdle;

private slots:
    void init()
    {
        // A new folder is made before the fixture is set up.
        m_folder = std::make_unique<QTemporaryDir>();
        f.setUp();
    }
    void cleanup()
    {
        f.tearDown();
        m_folder.reset();
        // After tearDown, no busy cursor may be left behind by any test.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void counting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("count");
        // Counting resumes after each hit, so "aaaa" holds "aa" twice, not three times.
        QTest::newRow("hits never overlap") << "aaaa" << "aa" << false << 2;
        QTest::newRow("odd run") << "aaaaa" << "aa" << true << 2;
        // The second "aba" starts inside the first hit, so only one is counted.
        QTest::newRow("overlap inside a pattern") << "ababab" << "aba" << true << 1;
        QTest::newRow("without case") << "Abc abc ABC" << "Abc" << false << 3;
        QTest::newRow("with case") << "Abc abc ABC" << "Abc" << true << 1;
        QTest::newRow("none") << "xyz" << "a" << false << 0;
        // The text to find may hold a line break and still match.
        QTest::newRow("across a line break") << "a\nb a\nb" << "a\nb" << true << 2;
        QTest::newRow("letters outside ASCII") << QString::fromUtf8("ÉTÉ été") << QString::fromUtf8("été") << false
                                               << 2;
        // Empty text to find counts 0 rather than a hit at every position.
        QTest::newRow("empty text to find") << "abc" << "" << false << 0;
    }
    void counting()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(bool, matchCase);
        QFETCH(int, count);
        QCOMPARE(countOccurrences(text, what, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), qsizetype(count));
    }

    // Counting on the bytes gives what counting on the read text gives,
    // whatever the file's encoding and line ends.
    void bytesCountAsTheReadText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("count");
        // onBytes: whether the counter works on the raw bytes instead of decoded text.
        QTest::addColumn<bool>("onBytes");
        QTest::newRow("CR LF file") << QByteArray("<P>x</P>\r\n<p>y</p>\r\n") << "<p>" << false << 2 << true;
        QTest::newRow("CR LF file, case") << QByteArray("<P>x</P>\r\n<p>y</p>\r\n") << "<p>" << true << 1 << true;
        QTest::newRow("Latin-1 file") << QByteArray("caf\xE9 CAF\xC9 cafe") << "caf" << false << 3 << true;
        QTest::newRow("Latin-1 letter") << QByteArray("caf\xE9 CAF\xC9") << QString::fromUtf8("é") << false << 2
                                        << false;
        QTest::newRow("UTF-8 letter") << QByteArray("caf\xC3\xA9 CAF\xC3\x89") << QString::fromUtf8("é") << true << 1
                                      << false;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFok ok") << "OK" << false << 2 << true;
        QTest::newRow("line break in the text") << QByteArray("a\r\nb a\nb a\rb") << "a\nb" << true << 3 << false;
        QTest::newRow("Kelvin sign") << QByteArray("k \xE2\x84\xAA K") << "k" << false << 3 << true;
        QTest::newRow("Kelvin sign, case") << QByteArray("k \xE2\x84\xAA K") << "k" << true << 1 << true;
        QTest::newRow("long s") << QByteArray("s \xC5\xBF S") << "S" << false << 3 << true;
        QTest::newRow("the word error") << QByteArray("error") << "error" << false << 1 << true;
        // The explicit length keeps the NUL bytes, which a plain literal would cut off.
        QTest::newRow("NUL bytes") << QByteArray("a\0a\0aa", 6) << "a" << true << 4 << true;
        // Each row whose text to find is ASCII without a line break expects byte counting, even
        // for this UTF-16 file and the byte-order mark row.
        QTest::newRow("UTF-16 LE file") << QByteArray("\xFF\xFEo\0k\0 \0O\0K\0", 12) << "ok" << false << 2 << true;
        QTest::newRow("UTF-16 BE file, case") << QByteArray("\xFE\xFF\0o\0k\0 \0O\0K", 12) << "OK" << true << 1
                                              << true;
    }
    void bytesCountAsTheReadText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, what);
        QFETCH(bool, matchCase);
        QFETCH(int, count);
        QFETCH(bool, onBytes);
        const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const OccurrenceCounter counter(what, cs);
        // The byte count and the count on decodeText's text must give the same number in every
        // row.
        QCOMPARE(counter.countsBytes(), onBytes);
        QCOMPARE(counter.count(bytes), qsizetype(count));
        QCOMPARE(countOccurrences(decodeText(bytes).text, what, cs), qsizetype(count));
    }

    // Counting on the bytes without regard to case relies on this: of all
    // characters outside ASCII only the Kelvin sign and the long s match an
    // ASCII one without regard to case.
    void onlyTwoLettersMatchAsciiWithoutCase()
    {
        QString all;
        // Every code unit from 0x80 up, skipping surrogates, which are not characters on their
        // own.
        for (char16_t c = 0x80; c < 0xFFFF; ++c)
            if (!QChar::isSurrogate(c))
                all += QChar(c);
        QStringList matched;
        // Printable ASCII, from space to tilde.
        for (char c = 0x20; c < 0x7F; ++c) {
            const qsizetype hits = countOccurrences(all, QString(QChar(c)), Qt::CaseInsensitive);
            if (hits)
                matched << QString(QChar(c)) + '=' + QString::number(hits);
        }
        // Each letter is matched by exactly one character outside ASCII, and no other ASCII
        // character by any.
        QCOMPARE(matched.join(QLatin1Char(' ')), QString("K=1 S=1 k=1 s=1"));
    }

    // Every byte value at every place of an eight-byte word and in the tail.
    void loweringBytes()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // With shift from 0 to 8, the '@' prefix moves the 256 bytes across every alignment.
        // left(shift) adds a tail shorter than a word, e.g. shift 3 gives 3 + 256 + 3 = 262 bytes.
        for (int shift = 0; shift < 9; ++shift) {
            const QByteArray bytes = QByteArray(shift, '@') + all + all.left(shift);
            QByteArray expected = bytes;
            // Only A to Z are lowered. Bytes from 0x80 are negative as char here, fail the range
            // test and stay as they are.
            for (char &c : expected)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            QCOMPARE(asciiLowered(bytes), expected);
        }
        // Empty input gives empty output.
        QCOMPARE(asciiLowered(QByteArray()), QByteArray());
    }

    void theFilters()
    {
        QStringList table;
        for (const FileFilter &filter : fileFilters())
            table << filter.entry + " -> " + filter.patterns.join(' ');
        // The entry shown in the combo box and the patterns behind it, in combo box order.
        QCOMPARE(table, QStringList({
                            "(All files) -> *.*",
                            ".htm, .html, .shtml -> *.htm *.shtml",
                            ".cgi -> *.cgi",
                            ".c -> *.c",
                            ".vbs -> *.vbs",
                            ".js -> *.js",
                            ".pl -> *.pl",
                            ".pl, .cgi, .c -> *.pl *.cgi *.c",
                            ".txt -> *.txt",
                            ".asp -> *.asp",
                            ".html, .htm, .shtml, .cgi, .pl, .c, .vbs, .js, .txt, .asp -> "
                            "*.htm *.shtml *.cgi *.pl *.c *.vbs *.js *.txt *.asp",
                        }));
    }

    void theCountOrder()
    {
        QStringList counts = {"9", "Error", "10", "0", "100", "2"};
        // "Error" sorts before every number, and numbers compare by value, so 9 < 10 < 100 unlike
        // text order.
        std::sort(counts.begin(), counts.end(), countTextLess);
        QCOMPARE(counts, QStringList({"Error", "0", "2", "9", "10", "100"}));
    }

    void controlsAndCaptions()
    {
        frmEfind *dialog = showDialog();
        QCOMPARE(dialog->windowTitle(), QString("Extended Find"));
        QCOMPARE(dialog->SSTab1->tabText(0), QString("Criteria"));
        QCOMPARE(dialog->SSTab1->tabText(1), QString("Results"));
        QCOMPARE(dialog->lbl1->text(), QString("Look in:"));
        QCOMPARE(dialog->lblDirFolder->text(), QString());
        QCOMPARE(dialog->lblDirFolder->toolTip(), QString("Double click to browse..."));
        QCOMPARE(dialog->lblFilter->text(), QString("Filter"));
        // One combo box entry per filter, with index 10 the combined entry.
        QCOMPARE(dialog->cboFilter->count(), 11);
        QCOMPARE(dialog->cboFilter->currentIndex(), 0);
        QCOMPARE(dialog->cboFilter->itemText(10), fileFilters().at(10).entry);
        QCOMPARE(dialog->chkCase->text(), QString("&Match case"));
        QCOMPARE(dialog->chkSubDir->text(), QString("&Include subdirectories"));
        QCOMPARE(dialog->ListView1->headerItem()->text(0), QString("Filename"));
        QCOMPARE(dialog->ListView1->headerItem()->text(1), QString("Total items found"));
        QCOMPARE(dialog->ListView1->toolTip(), QString("Click a columnheader to sort the items."));
        QCOMPARE(dialog->ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(dialog->cmdBegin->text(), QString("&Begin"));
        QCOMPARE(dialog->cmdHelp->text(), QString("&Help"));
        QCOMPARE(dialog->mnuLV1->actions().size(), 3);
        QCOMPARE(dialog->mnuLV1_open->text(), QString("Open selected files"));
        QVERIFY(dialog->mnuLV1_line1->isSeparator());
        QCOMPARE(dialog->mnuLV1_Clear->text(), QString("Clear all Selections"));
        QVERIFY(qobject_cast<SourceBox *>(dialog->findChild<QPlainTextEdit *>("rtbFind")));
        // At first Begin is disabled, since there is neither text nor folder, and the progress bar
        // is hidden.
        QCOMPARE(stateOf(dialog), "lblDirFolder,cboFilter,rtbFind,chkCase,chkSubDir|&Close on|Status:|no results|"
                                  "no progress");
        // The HTML keys work in the text box, without the document commands.
        dialog->rtbFind->setFocus();
        // Ctrl+Shift+Q inserts a pair of quotes in the find box.
        QTest::keyClick(dialog->rtbFind, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(sourceText(dialog->rtbFind), QString("\"\""));
        QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
        QVERIFY(HelpWindow::instance());
        // The dialog's help page is 22.html.
        QVERIFY(HelpWindow::instance()->currentPage().endsWith("/HTML Help/22.html"));
        HelpWindow::instance()->close();
        // One instance: the item shows the loaded dialog again.
        QCOMPARE(showDialog(), dialog);
    }

    void beginNeedsTextAndFolder()
    {
        frmEfind *dialog = showDialog();
        dialog->rtbFind->setPlainText("abc");
        // Text alone does not enable Begin; a folder is needed too.
        QVERIFY(!dialog->cmdBegin->isEnabled());
        // A cancelled chooser keeps the label as it was.
        QTest::mouseDClick(dialog->lblDirFolder, Qt::LeftButton);
        QCOMPARE(f.ui().folderTitles, QStringList({"Select the starting directory."}));
        QCOMPARE(dialog->lblDirFolder->text(), QString());
        QVERIFY(!dialog->cmdBegin->isEnabled());
        // A folder name with markup in it.
        chooseFolder(dialog, "/some/<b>folder</b>");
        QCOMPARE(dialog->lblDirFolder->text(), QString("/some/<b>folder</b>"));
        // Plain text shows the name literally instead of rendering the tags.
        QCOMPARE(dialog->lblDirFolder->textFormat(), Qt::PlainText);
        QVERIFY(dialog->cmdBegin->isEnabled());
        // No answer is queued, so this chooser is cancelled too and the name stays.
        QTest::mouseDClick(dialog->lblDirFolder, Qt::LeftButton);
        QCOMPARE(dialog->lblDirFolder->text(), QString("/some/<b>folder</b>"));
        // Emptying the text disables Begin again.
        dialog->rtbFind->clear();
        QVERIFY(!dialog->cmdBegin->isEnabled());
    }

    void aSearch_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QStringList>("expected");
        // Entry 1 without subfolders: "aa" twice in a.htm and once in b.html.
        QTest::newRow("aa in .htm files") << "aa" << 1 << false << false << QStringList({"a.htm=2", "b.html=1"});
        QTest::newRow("and below, not through the link")
            << "aa" << 1 << true << false << QStringList({"a.htm=2", "b.html=1", "sub/d.htm=1"});
        // With case, only the first word of b.html matches "Abc"; files without a hit are still
        // listed with 0.
        QTest::newRow("all files with case")
            << "Abc" << 0 << false << true
            << QStringList({"a.htm=0", "b.html=1", "c.txt=0", "e.vbs=0", "f.js=0", "g.c=0"});
        // Without case, b.html counts 3, and g.c counts 2 across its CR LF line.
        QTest::newRow("all files without case")
            << "abc" << 0 << false << false
            << QStringList({"a.htm=0", "b.html=3", "c.txt=0", "e.vbs=1", "f.js=1", "g.c=2"});
        // Entry 8, only .txt: c.txt holds the word "error" and shows the number 1.
        QTest::newRow("a file reading error is counted") << "error" << 8 << false << false << QStringList({"c.txt=1"});
        // Rows follow the entry's patterns in turn, *.htm first and *.txt last, not name order.
        QTest::newRow("every type of the label, pattern after pattern")
            << "abc" << 10 << false << false
            << QStringList({"a.htm=0", "b.html=3", "g.c=2", "e.vbs=1", "f.js=1", "c.txt=0"});
        // Entry 3, only .c: the text's line break matches g.c's CR LF once.
        QTest::newRow("a line break matches the file's CR LF") << "abc\nabc" << 3 << false << true
                                                                << QStringList({"g.c=1"});
    }
    void aSearch()
    {
        QFETCH(QString, what);
        QFETCH(int, entry);
        QFETCH(bool, subfolders);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, expected);
        fillFolder();
        frmEfind *dialog = searchFor(what, entry, subfolders, matchCase);
        QCOMPARE(rows(dialog), expected);
        // No beep and no message box during a successful search.
        QCOMPARE(f.ui().log, QStringList());
        // Idle again, the options cleared, the results in front with the
        // first row current but not selected.
        QCOMPARE(stateOf(dialog), kIdle);
        // A finished search leaves both check boxes cleared.
        QVERIFY(!dialog->chkCase->isChecked());
        QVERIFY(!dialog->chkSubDir->isChecked());
        QCOMPARE(dialog->SSTab1->currentIndex(), 1);
        QCOMPARE(dialog->ListView1->currentItem(), dialog->ListView1->topLevelItem(0));
        QCOMPARE(selectedRows(dialog), QStringList());
        // Column 0 holds the full path; rows() strips the folder for display.
        QCOMPARE(dialog->ListView1->topLevelItem(0)->text(0), folder() + '/' + expected.first().section('=', 0, 0));
    }

    // A collected file that is gone, or is no file, when its turn comes.
    void aFileThatCannotBeRead()
    {
        put("here.htm", "abc");
        frmEfind *dialog = showDialog();
        dialog->rtbFind->setPlainText("abc");
        // Puts the dialog in its searching state as Begin would, so fileList can be set by hand
        // and counted with findMatch.
        dialog->disableControls();
        // A missing file, a readable one, the folder itself and a repeat. Each entry gets its own
        // row, the repeat included.
        dialog->fileList = {inFolder("gone.htm"), inFolder("here.htm"), folder(), inFolder("here.htm")};
        dialog->findMatch();
        QCOMPARE(rows(dialog), QStringList({"gone.htm=Error", "here.htm=1", folder() + "=Error", "here.htm=1"}));
        // Errors in the list still end in the idle state.
        QCOMPARE(stateOf(dialog), kIdle);
    }

    void noFilesToSearch_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("no matching file") << true;
        QTest::newRow("the folder has gone") << false;
    }
    void noFilesToSearch()
    {
        QFETCH(bool, folderExists);
        put("page.txt", "abc");
        frmEfind *dialog = showDialog();
        // Either the real folder, which has no .htm files, or a folder that does not exist.
        const QString chosen = folderExists ? folder() : inFolder("gone");
        chooseFolder(dialog, chosen);
        dialog->rtbFind->setPlainText("abc");
        dialog->cboFilter->setCurrentIndex(1);
        dialog->chkCase->setChecked(true);
        f.ui().clearRecords();
        QTest::mouseClick(dialog->cmdBegin, Qt::LeftButton);
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox No files to search"}));
        const MessageRequest &box = f.ui().lastMessage();
        // The chosen path is followed by a slash in the message.
        QCOMPARE(box.text, "There are no files matching the selected filter in " + chosen + "/");
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.buttons, MsgButtons::OK);
        // The first three fields as when idle, but the Results tab stays disabled.
        QCOMPARE(stateOf(dialog), kIdle.section('|', 0, 2) + "|no results|no progress");
        // Match case is cleared even when nothing was searched.
        QVERIFY(!dialog->chkCase->isChecked());
        QCOMPARE(dialog->ListView1->topLevelItemCount(), 0);
    }

    void cancelDuringTheSearch_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("listed");
        // No lets the search go on to all 6 files; Yes stops it after the 3 already done.
        QTest::newRow("no: searches on") << MsgAnswer::No << 6;
        QTest::newRow("yes: lists the files searched") << MsgAnswer::Yes << 3;
    }
    void cancelDuringTheSearch()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(int, listed);
        frmEfind *dialog = readyToSearch(6, answer);
        MidSearch mid;
        // During the search Close reads &Cancel; clicking it asks before stopping.
        whenDone(mid, dialog, 3, [&] { QTest::mouseClick(dialog->cmdClose, Qt::LeftButton); });
        QTest::mouseClick(dialog->cmdBegin, Qt::LeftButton);
        // Mid-search every listed control is disabled and only Cancel works.
        QCOMPARE(mid.stateSeen, QString("|&Cancel on|Searching files:|no results|progress"));
        QCOMPARE(f.ui().log, QStringList({"msgbox Confirm Cancel"}));
        QCOMPARE(f.ui().lastMessage().text, QString("Are you sure you want to cancel?"));
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Question);
        QCOMPARE(f.ui().lastMessage().buttons, MsgButtons::YesNo);
        const QStringList all = {"p1.htm=1", "p2.htm=2", "p3.htm=3", "p4.htm=4", "p5.htm=5", "p6.htm=6"};
        QCOMPARE(rows(dialog), all.mid(0, listed));
        QCOMPARE(stateOf(dialog), kIdle);
    }

    // The close box during a search asks, and the window stays.
    void theCloseBoxDuringTheSearch()
    {
        frmEfind *dialog = readyToSearch(4, MsgAnswer::Yes);
        MidSearch mid;
        // Closing the window during a search asks the same question. With Yes the search stops
        // after 2 files, but the window stays open.
        whenDone(mid, dialog, 2, [&] { dialog->close(); });
        QPointer<frmEfind> alive(dialog);
        QTest::mouseClick(dialog->cmdBegin, Qt::LeftButton);
        QCOMPARE(f.ui().log, QStringList({"msgbox Confirm Cancel"}));
        QVERIFY(alive && dialog->isVisible());
        QCOMPARE(rows(dialog), QStringList({"p1.htm=1", "p2.htm=2"}));
        // Idle, it closes as usual.
        dialog->close();
        // The dialog is gone only after events run, so the check retries.
        QTRY_VERIFY(!alive);
    }

    // Closing the editor during a search asks the search's question first;
    // agreed, the editor closes once the search has stopped.
    void closingTheEditorDuringTheSearch_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("no: the editor stays") << MsgAnswer::No;
        QTest::newRow("yes: it closes after the search") << MsgAnswer::Yes;
    }
    void closingTheEditorDuringTheSearch()
    {
        QFETCH(MsgAnswer, answer);
        frmEfind *dialog = readyToSearch(4, answer);
        MidSearch mid;
        // Closing the main window mid-search, after 2 files.
        whenDone(mid, dialog, 2, [&] { f.w->close(); });
        QPointer<frmEfind> alive(dialog);
        QTest::mouseClick(dialog->cmdBegin, Qt::LeftButton);
        QVERIFY(alive);
        QCOMPARE(f.ui().log, QStringList({"msgbox Confirm Cancel"}));
        // Yes stops after the 2 files done; No searches on to all 4.
        QCOMPARE(rows(dialog).size(), answer == MsgAnswer::Yes ? 2 : 4);
        if (answer == MsgAnswer::Yes) {
            QTRY_VERIFY(!f.w->isVisible());
            QTRY_VERIFY(!alive);
        } else {
            // Gives any deferred close time to run before checking that both windows stay.
            QTest::qWait(20);
            QVERIFY(f.w->isVisible());
            QVERIFY(dialog->isVisible());
        }
    }

    void sortingByAColumn()
    {
        put("a.htm", QByteArray("x").repeated(9));
        put("b.htm", QByteArray("x").repeated(10));
        // An empty file counts 0.
        put("c.htm", "");
        put("d.htm", QByteArray("x").repeated(100));
        frmEfind *dialog = showDialog();
        dialog->rtbFind->setPlainText("x");
        dialog->disableControls();
        // gone.htm is never written, so its row reads Error.
        dialog->fileList = {inFolder("c.htm"), inFolder("gone.htm"), inFolder("a.htm"), inFolder("d.htm"),
                            inFolder("b.htm")};
        dialog->findMatch();
        QHeaderView *header = dialog->ListView1->header();
        const auto clickColumn = [&](int column) {
            // Clicks 5 pixels into the column's header section, half way down.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        // The first click on the count column orders by count from highest, with Error last.
        clickColumn(1);
        QCOMPARE(rows(dialog), QStringList({"d.htm=100", "b.htm=10", "a.htm=9", "c.htm=0", "gone.htm=Error"}));
        // The name column orders by name from a.
        clickColumn(0);
        QCOMPARE(rows(dialog), QStringList({"a.htm=9", "b.htm=10", "c.htm=0", "d.htm=100", "gone.htm=Error"}));
        // A new search lists in walker order again.
        chooseFolder(dialog, folder());
        QTest::mouseClick(dialog->cmdBegin, Qt::LeftButton);
        QCOMPARE(rows(dialog), QStringList({"a.htm=9", "b.htm=10", "c.htm=0", "d.htm=100"}));
        QVERIFY(!header->isSortIndicatorShown());
    }

    // Two rows opened, one of which fails: the other becomes a document
    // and is deselected, the failed one stays selected.
    void openingSelectedRows()
    {
        put("one.htm", "abc one");
        put("two.htm", "abc two");
        put("three.htm", "abc three");
        frmEfind *dialog = searchFor("abc", 1, false, false);
        // The walker lists one, three, two.
        QCOMPARE(rows(dialog), QStringList({"one.htm=1", "three.htm=1", "two.htm=1"}));
        dialog->ListView1->topLevelItem(0)->setSelected(true);
        dialog->ListView1->topLevelItem(2)->setSelected(true);
        // one.htm is deleted after it was listed, so opening it fails.
        QVERIFY(QFile::remove(inFolder("one.htm")));
        const int before = f.w->documentWindowCount();
        f.ui().clearRecords();
        // The right button on a row brings the pop-up menu.
        const QRect rect = dialog->ListView1->visualItemRect(dialog->ListView1->topLevelItem(1));
        // A right click on the middle row brings up the menu. It is closed again and its action
        // triggered directly.
        QTest::mouseClick(dialog->ListView1->viewport(), Qt::RightButton, {}, rect.center());
        QTRY_VERIFY(dialog->mnuLV1->isVisible());
        dialog->mnuLV1->close();
        // Opens every selected row: one.htm fails and two.htm opens.
        dialog->mnuLV1_open->trigger();
        QCOMPARE(f.w->documentWindowCount(), before + 1);
        QCOMPARE(activeDocument()->LongFileName(), inFolder("two.htm"));
        QCOMPARE(selectedRows(dialog), QStringList({"one.htm"}));
        QVERIFY(f.ui().log.contains("msgbox File open error"));
        const auto failed = std::find_if(f.ui().messages.cbegin(), f.ui().messages.cend(),
                                         [](const MessageRequest &m) { return m.title == "File open error"; });
        // The error text starts with the path, then CR LF.
        QVERIFY(failed->text.startsWith("An error occurred while opening " + inFolder("one.htm") + "\r\n"));
        // "Clear all Selections".
        dialog->ListView1->topLevelItem(1)->setSelected(true);
        dialog->mnuLV1_Clear->trigger();
        QCOMPARE(selectedRows(dialog), QStringList());
        // A double click opens the row under it.
        const QRect third = dialog->ListView1->visualItemRect(dialog->ListView1->topLevelItem(1));
        // A click then a double click on the middle row, three.htm, opens it.
        QTest::mouseClick(dialog->ListView1->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(dialog->ListView1->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(activeDocument()->LongFileName(), inFolder("three.htm"));
        QCOMPARE(f.w->documentWindowCount(), before + 2);
    }
};

// All six controls enabled, Close caption, "Status:", the Results tab enabled and no progress bar.
const QString TestExtendedFind::kIdle =
    "lblDirFolder,cboFilter,rtbFind,chkCase,chkSubDir,cmdBegin|&Close on|Status:|results|no progress";

QTEST_MAIN(TestExtendedFind)
#include "test_extended_find.moc"
