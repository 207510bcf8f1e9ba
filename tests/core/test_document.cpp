// The document: open, edit, save, save as, preview and close, through the
// real child window, source box and tab strip of a stand-in main window.

#include "CommonDialog.h"
#include "DocumentBytes.h"
#include "DocumentFilter.h"
#include "DocumentFixture.h"
#include "FileSizeLimit.h"
#include "PreviewPolicy.h"
#include "RuntimeError.h"
#include "TLForm.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBlock>
#include <QWebEngineView>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Registers TextEncoding as a Qt meta type, which QTest::addColumn and QFETCH need before
// writeDocument_largeTextByWorkers_data can use TextEncoding as a data column.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// The text of a text document as a box holds it: each block end a "\n".
QString sourceTextOf(const QTextDocument &document)
{
    // toRawText keeps characters that toPlainText would change, such as a non-breaking space.
    // Between blocks it puts a U+2029 paragraph separator, which is turned into "\n" here. The
    // result is compared with what encodeText writes for the same text.
    return document.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// What writeDocument writes, or what stopped it.
QByteArray writtenBytes(QTextDocument &document, const LineBreaks &breaks, const TextFormat &format, int piece)
{
    // writeDocument writes into an in-memory buffer, so the only write failure possible is one it
    // reports itself.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Each EncodeResult is mapped to one byte array, so a test can check the outcome with a single
    // QCOMPARE. The sentinels "<not Latin-1>" and "<failed>" then show up in the failure message
    // in place of file bytes.
    switch (writeDocument(&document, breaks, format, buffer, piece)) {
    case EncodeResult::Written:
        return buffer.data();
    case EncodeResult::NotLatin1:
        return "<not Latin-1>";
    case EncodeResult::WriteFailed:
        break;
    }
    // Reached for WriteFailed, and for any result the switch does not list.
    return "<failed>";
}

// Every change of a box's width (as its view sees it), and whether the box
// held text then.
class ResizeLog : public QObject {
public:
    // The filter lives as long as this object. The box it watches must outlive it, since m_box is
    // read on every resize.
    explicit ResizeLog(QPlainTextEdit *box) : m_box(box) { box->viewport()->installEventFilter(this); }
    // One entry per width change, in order. Height changes are not recorded, because only a new
    // width makes the lines wrap differently.
    QList<bool> widthChanges;  // true: with text in the box
    int widthChangesWithText() const { return int(widthChanges.count(true)); }

protected:
    // Returns false for every event, so the viewport still gets its resize. The log only observes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            if (resize->oldSize().width() != resize->size().width())
                widthChanges << !m_box->document()->isEmpty();
        }
        // Not consuming the event keeps the box's own layout working as it would without the log.
        return false;
    }

private:
    QPlainTextEdit *m_box;
};

// A dialog of a later window, standing in by name for the search windows.
class NamedForm : public TLForm {
public:
    explicit NamedForm(const QString &name) { setObjectName(name); }
};

// The patterns a Qt name filter "Description (p1 p2)" stands for.
QStringList patternsOf(const QString &nameFilter)
{
    // The pattern is anchored at the end and excludes parentheses, so it captures only the last
    // parenthesised group. For "Web Related (*.asp, *.js) (*.asp *.js)" it captures "*.asp *.js".
    // A filter with no trailing group gives an empty list.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(([^()]*)\\)$")).match(nameFilter);
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

bool isInFront(QWidget *window, QWidget *control)
{
    // childAt returns the topmost visible child at the window's centre. A control hidden behind
    // another one is therefore not found there.
    QWidget *front = window->childAt(window->rect().center());
    // A descendant also counts, because a click on a QPlainTextEdit lands on its viewport rather
    // than on the edit itself. A null front (nothing at the centre) counts as not in front.
    return front && (front == control || control->isAncestorOf(front));
}

// One line with a CR LF end. The box shows it as "<p>old</p>\n", and an unedited save must give
// these bytes back.
const QByteArray kPage = "<p>old</p>\r\n";

QByteArray nativeName(const QString &path)
{
    // Converts a path to the local 8-bit form that the POSIX calls below (lstat, chmod, chown,
    // link, mkfifo) expect.
    return QFile::encodeName(path);
}

// Uses lstat, so a symbolic link is reported as the link itself and not as its target.
// save_throughASymbolicLink_keepsTheLink relies on this to see that the link survives.
struct stat statOf(const QString &path)
{
    struct stat info {};
    // Any failure ends the whole run through qFatal, not just the current test. Every caller
    // expects the path to exist.
    if (::lstat(nativeName(path).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return info;
}

} // namespace

// Each test function gets a fresh fixture: init sets it up before the test and cleanup tears it
// down after. State such as the open documents, the answers queued for the message boxes and the
// log therefore starts empty each time.
class TestDocument : public QObject {
    Q_OBJECT

    DocumentFixture f;

private slots:
    // Runs before every test function and before every data row of a data-driven test.
    void init() { f.setUp(); }
    // Runs after each test, including after a failed one, so a document left open cannot leak into
    // the next test.
    void cleanup() { f.tearDown(); }

    // ---- The document file filter ----

    void documentFilter_translatesToQtNameFilters()
    {
        // The filter is written as pairs of "description|patterns", eight pairs in all, with the
        // patterns in each pair separated by ";".
        QCOMPARE(documentFileFilter(),
                 QStringLiteral("All Files (*.*)|*.*|Active Server Pages (*.asp)|*.asp;|CGI Source Files (*.cgi, "
                                "*.pl, *.pm, *.c, *.h)|*.pl;*.cgi;*.c;*.pm;*.h|HTML Files (*.html, *.htm, "
                                "*.shtml)|*.html;*.htm;*.shtml|JavaScript Files (*.js)|*.js|Text Files "
                                "(*.txt)|*.txt|VBScript Files (*.vbs)|*.vbs|Web Related (*.asp, *.js, *.vbs, "
                                "*.tpl, *.cdf)|*.asp;*.js;*.vbs;*.tpl;*.cdf"));
        // qtNameFilters turns each pair into a Qt filter of the form "Description (p1 p2)". That
        // is why the count is 8, one for each pair.
        const QStringList filters = qtNameFilters(documentFileFilter());
        QCOMPARE(filters.size(), 8);
        // The "*.*" of the first pair becomes "*". A plain "*" also matches names with no dot, as
        // the "Makefile" row below requires.
        QCOMPARE(patternsOf(filters.at(0)), QStringList{"*"});
        // The empty pattern after "*.asp;" is no pattern at all.
        QCOMPARE(patternsOf(filters.at(1)), QStringList{"*.asp"});
        QCOMPARE(patternsOf(filters.at(2)), (QStringList{"*.pl", "*.cgi", "*.c", "*.pm", "*.h"}));
        QCOMPARE(patternsOf(filters.at(3)), (QStringList{"*.html", "*.htm", "*.shtml"}));
        QCOMPARE(patternsOf(filters.at(7)), (QStringList{"*.asp", "*.js", "*.vbs", "*.tpl", "*.cdf"}));
        // The name stays as written; Qt's patterns follow it, and the dialog shows the name alone.
        QCOMPARE(filters.at(7), QStringLiteral("Web Related (*.asp, *.js, *.vbs, *.tpl, *.cdf) (*.asp *.js *.vbs *.tpl *.cdf)"));
    }

    // The entry column is a 0-based index into the eight Qt filters. Each row checks one name
    // against that entry's patterns with QDir::match.
    void documentFilter_matches_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("all files: no dot") << 0 << "Makefile" << true;
        QTest::newRow("all files: a dot") << 0 << "index.html" << true;
        QTest::newRow("asp") << 1 << "default.asp" << true;
        // QDir::match compares the whole name against the wildcard, so "*.asp" does not match
        // "default.aspx".
        QTest::newRow("asp is not aspx") << 1 << "default.aspx" << false;
        QTest::newRow("asp: no dot") << 1 << "README" << false;
        QTest::newRow("cgi: header") << 2 << "tool.h" << true;
        QTest::newRow("html: shtml") << 3 << "a.shtml" << true;
        QTest::newRow("html: not txt") << 3 << "a.txt" << false;
        // A name with a space still matches, since "*" in a wildcard takes spaces like any other
        // character.
        QTest::newRow("web related: template") << 7 << "Default Template.tpl" << true;
    }
    void documentFilter_matches()
    {
        QFETCH(int, entry);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        const QStringList filters = qtNameFilters(documentFileFilter());
        // QDir::match with a list of patterns is true if any one of them matches the name.
        QCOMPARE(QDir::match(patternsOf(filters.at(entry)), name), matches);
    }

    // Stored values are 0-based and the returned index is 1-based. "3" gives 4 and "7" gives 8.
    // Every value outside 0 to 7 gives 1, and so do an absent setting and a value that is not a
    // number.
    void documentFilterIndex_readsDFilter_data()
    {
        QTest::addColumn<QString>("stored");  // "<none>": not stored
        QTest::addColumn<int>("index");
        QTest::newRow("absent") << "<none>" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("3") << "3" << 4;
        QTest::newRow("7") << "7" << 8;
        // There are only eight entries (0 to 7), so "8" counts as out of range and falls back to
        // 1, the same as an absent setting.
        QTest::newRow("8 is out of range") << "8" << 1;
        QTest::newRow("negative") << "-1" << 1;
        QTest::newRow("not a number") << "html" << 1;
    }
    void documentFilterIndex_readsDFilter()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        if (stored != QLatin1String("<none>"))
            SettingsStore::saveSetting("User", "DFilter", stored);
        QCOMPARE(documentFilterIndex(), index);
    }

    // ---- Bytes in, bytes out ----

    void roundTrip_data()
    {
        // afterEdit is the file after "X" is typed at box position 0. When the file starts with a
        // byte-order mark, the X comes after the mark's three bytes, because the mark is not part
        // of the box's text.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("afterEdit");  // "X" typed at the start
        QTest::newRow("CR LF") << QByteArray("<html>\r\n<p>x</p>\r\n</html>\r\n")
                               << QByteArray("X<html>\r\n<p>x</p>\r\n</html>\r\n");
        QTest::newRow("LF") << QByteArray("<html>\n<p>x</p>\n</html>\n") << QByteArray("X<html>\n<p>x</p>\n</html>\n");
        QTest::newRow("invalid UTF-8 stays Latin-1")
            << QByteArray("caf\xe9\r\n\xff\xfe end") << QByteArray("Xcaf\xe9\r\n\xff\xfe end");
        // The length is given explicitly because the literal holds a NUL. The const char*
        // constructor would stop at that byte.
        QTest::newRow("NUL byte") << QByteArray("a\0b\r\nc", 6) << QByteArray("Xa\0b\r\nc", 7);
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\n")
                                         << QByteArray("\xEF\xBB\xBFX<p>\xC3\xA9</p>\n");
        QTest::newRow("non-breaking space") << QByteArray("a\xC2\xA0" "b\n") << QByteArray("Xa\xC2\xA0" "b\n");
        QTest::newRow("Latin-1 non-breaking space") << QByteArray("a\xA0" "b\r\n") << QByteArray("Xa\xA0" "b\r\n");
        QTest::newRow("line separator") << QByteArray("a\xE2\x80\xA8" "b") << QByteArray("Xa\xE2\x80\xA8" "b");
        // An empty file gains no line end when "X" is typed and saved. The file is just the one
        // byte.
        QTest::newRow("empty") << QByteArray() << QByteArray("X");
        // The box shows each of these as a line break; the file gets back
        // the very characters it had.
        QTest::newRow("lone CR") << QByteArray("a\rb\r\n") << QByteArray("Xa\rb\r\n");
        QTest::newRow("lone CR first") << QByteArray("a\rb\nc") << QByteArray("Xa\rb\nc");
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\r\n") << QByteArray("Xa\r\nb\nc\r\n");
        // The first line end is a LF. The CR and the CR LF later in the line must still come back
        // exactly as they were.
        QTest::newRow("CR before CR LF in an LF file")
            << QByteArray("a\nb\r\r\nc\n") << QByteArray("Xa\nb\r\r\nc\n");
        QTest::newRow("CR LF in an LF file") << QByteArray("a\nb\r\nc") << QByteArray("Xa\nb\r\nc");
        QTest::newRow("paragraph separator")
            << QByteArray("a\xE2\x80\xA9" "b\r\n") << QByteArray("Xa\xE2\x80\xA9" "b\r\n");
        QTest::newRow("non-characters U+FDD0 and U+FDD1")
            << QByteArray("a\xEF\xB7\x90" "b\xEF\xB7\x91" "c\n") << QByteArray("Xa\xEF\xB7\x90" "b\xEF\xB7\x91" "c\n");
        // Only the first mark is read as a byte-order mark. The second one is a character of the
        // text, so the typed X goes between the two.
        QTest::newRow("second byte-order mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\n") << QByteArray("\xEF\xBB\xBF" "X\xEF\xBB\xBF" "a\n");
        QTest::newRow("Latin-1 lone CR and CR LF in an LF file")
            << QByteArray("\xE9\nb\rc\r\n") << QByteArray("X\xE9\nb\rc\r\n");
        QTest::newRow("non-characters U+FFFE and U+FFFF")
            << QByteArray("a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\n") << QByteArray("Xa\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\n");
        QTest::newRow("control characters")
            << QByteArray("\x0B\x0C\x1F\x7F\x1B\r\n") << QByteArray("X\x0B\x0C\x1F\x7F\x1B\r\n");
    }
    // Each row makes three checks: saves with no edit, a save after one typed character, and a
    // second save of the same text. Between them they show that the file's bytes depend only on
    // the text and not on how often it is saved.
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, afterEdit);
        const QString path = f.write("page.html", bytes);
        CDocument *doc = f.open(path);
        QVERIFY(doc);

        // Unedited: byte for byte, in place and under another name.
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), bytes);
        const QString copy = f.dir().filePath("copy.html");
        // SaveDocAs also makes the copy the document's file. From here on every SaveDoc writes to
        // copy, and path keeps the bytes it had.
        QVERIFY(doc->SaveDocAs(copy));
        QCOMPARE(f.read(copy), bytes);

        // Edited: every character kept, in the file's encoding and line ends.
        moveCaret(doc->SourceRTB(), 0);
        typeInto(doc->SourceRTB(), "X");
        QVERIFY(!doc->IsSaved());
        QVERIFY(doc->SaveDoc());
        // Reads copy and not path, because the save-as above moved the document to the copy.
        QCOMPARE(f.read(copy), afterEdit);
        QVERIFY(doc->IsSaved());
        // Saving again writes the same bytes.
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(copy), afterEdit);
    }

    // A small corpus of encodings, opened, saved unedited, edited, saved,
    // and one undo: the bytes on the disk each time are the file's own with
    // the typed text's bytes put in; nothing is asked; the window says how
    // the file was read.
    void encodings_keptAndSaid_data()
    {
        // bytes is the file as written. shown is the box's text right after opening. at is the box
        // position where the text is typed, and byteAt is the offset in the file where its bytes
        // must appear.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");  // the box's text as opened
        QTest::addColumn<int>("at");         // where the text is typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("byteAt");     // where its bytes go among the file's
        QTest::addColumn<QByteArray>("typedBytes");
        QTest::addColumn<QString>("note");
        // The note the window shows for a file read as Latin-1. An empty note means no label is
        // shown at all.
        const QString latin1Note = "Read as Latin-1 (ISO 8859-1): the file is not UTF-8. It is saved as Latin-1 "
                                   "unless it comes to hold characters Latin-1 has not.";
        const QString oneStray = "Read as UTF-8. 1 byte is not part of any UTF-8 character: it shows as a "
                                 "replacement mark and is saved as it was.";
        // A byte that is not part of any UTF-8 character appears in the box as U+DC00 plus the
        // byte. For example, 0xFF becomes U+DCFF. This keeps the byte's value so the save can
        // write it back unchanged.
        const auto stray = [](uchar byte) { return QString(QChar(char16_t(0xDC00 | byte))); };
        QTest::newRow("Latin-1") << QByteArray("caf\xe9 \xff\r\nx") << QString::fromUtf8("café ÿ\nx") << 3
                                 << QString::fromUtf8("é") << 3 << QByteArray("\xe9") << latin1Note;
        QTest::newRow("UTF-8 with a stray byte")
            << QByteArray("caf\xc3\xa9 \xff\n") << QString::fromUtf8("café ") + stray(0xFF) + "\n" << 0
            << QString::fromUtf8("€") << 0 << QByteArray("\xe2\x82\xac") << oneStray;
        // Seven é take 14 bytes and " a" takes 2, so box position 9 (seven é, a space and "a") is
        // byte 16. Three groups of stray bytes (2 + 2 + 3) make the 7 bytes the note counts.
        QTest::newRow("UTF-8, stray bytes of every kind")
            << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 a\xe2\x82 b\xc0\xaf c\xed\xa0\x80\r\n")
            << QString::fromUtf8("ééééééé a") + stray(0xE2) + stray(0x82) + " b" + stray(0xC0) + stray(0xAF) + " c"
                   + stray(0xED) + stray(0xA0) + stray(0x80) + "\n"
            << 9 << QString::fromUtf8("ü") << 16 << QByteArray("\xc3\xbc")
            << "Read as UTF-8. 7 bytes are not part of any UTF-8 character: they show as replacement marks and "
               "are saved as they were.";
        // The X typed at box position 0 lands at byte 3, after the three-byte mark, which the box
        // does not show.
        QTest::newRow("UTF-8 with a byte-order mark and a stray byte")
            << QByteArray("\xef\xbb\xbf\xff<p>\r\n") << stray(0xFF) + "<p>\n" << 0 << "X" << 3 << QByteArray("X")
            << oneStray;
        // "café" is five bytes after the three-byte mark, so box position 4 (just before the line
        // break) is byte 3 + 5 = 8. The note is empty, so no label shows.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xef\xbb\xbf" "caf\xc3\xa9\r\n") << QString::fromUtf8("café\n") << 4 << QString::fromUtf8("€")
            << 8 << QByteArray("\xe2\x82\xac") << "";
        // The length is given because the literal holds NULs. Box position 3 is before "é", which
        // is byte 2 + 3 × 2 = 8. The typed "\n" comes out as the file's CR LF, in two-byte units.
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe" "c\0a\0f\0\xe9\0\r\0\n\0=\xd8\x00\xde", 18)
                                   << QString::fromUtf8("café\n😀") << 3 << QString::fromUtf8("€\n") << 8
                                   << QByteArray("\xac\x20\r\0\n\0", 6)
                                   << "Read as UTF-16 LE (byte-order mark): it is saved as UTF-16 LE.";
        QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff" "\0c\0a\0f\0\xe9\0\r\0\n\xd8=\xde\x00", 18)
                                   << QString::fromUtf8("café\n😀") << 3 << QString::fromUtf8("€\n") << 8
                                   << QByteArray("\x20\xac\0\r\0\n", 6)
                                   << "Read as UTF-16 BE (byte-order mark): it is saved as UTF-16 BE.";
        // The lone U+DC00 is kept in the box as it is. Box position 2 (after "a\n") is byte 2 + 2
        // × 2 = 6. The typed break is written as a LF, the kind of this file's first line end.
        QTest::newRow("UTF-16 LE, LF line ends, a lone surrogate")
            << QByteArray("\xff\xfe" "a\0\n\0\x00\xdc" "b\0", 10) << QString("a\n") + QChar(0xDC00) + "b" << 2
            << QString::fromUtf8("ß\n") << 6 << QByteArray("\xdf\0\n\0", 4)
            << "Read as UTF-16 LE (byte-order mark): it is saved as UTF-16 LE.";
        // Five bytes cannot be UTF-16, which has two bytes per unit. The file is read as Latin-1,
        // with the mark's bytes shown as two characters and the NUL shown as QChar(0). One
        // character is one byte, so box position 2 is byte 2.
        QTest::newRow("UTF-16 mark, odd length: Latin-1")
            << QByteArray("\xff\xfe" "a\0b", 5) << QString::fromUtf8("ÿþa") + QChar(0) + "b" << 2 << "x" << 2
            << QByteArray("x") << latin1Note;
    }
    // One row per file. The text is opened and checked, saved unedited, typed into, saved, undone
    // and saved again. Each save is compared byte for byte.
    void encodings_keptAndSaid()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(int, at);
        QFETCH(QString, typed);
        QFETCH(int, byteAt);
        QFETCH(QByteArray, typedBytes);
        QFETCH(QString, note);
        const QString path = f.write("page.html", bytes);
        CDocument *doc = f.open(path);
        QVERIFY(doc);
        QPlainTextEdit *box = doc->SourceRTB();
        QCOMPARE(sourceText(box), shown);
        editWindow *window = doc->SourceForm();
        QCOMPARE(window->encodingNote(), note);
        auto *noteLabel = window->findChild<QLabel *>("EncodingNote");
        QVERIFY(noteLabel);
        // The note label is visible only when there is a note.
        QCOMPARE(noteLabel->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QVERIFY(noteLabel->geometry().bottom() < box->geometry().top());

        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), bytes);

        moveCaret(box, at);
        box->setFocus();
        // Text with a break is inserted as one edit, like a paste. A single character goes through
        // a key event instead, so the box's own key handling is part of what is checked.
        if (typed.contains('\n'))
            box->insertPlainText(typed);  // one edit, as a paste makes it
        else  // typed as a keyboard types it: a key event with its text
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed, Qt::NoModifier);
        QVERIFY(!doc->IsSaved());
        QVERIFY(doc->SaveDoc());
        // The expected file is the original bytes with typedBytes spliced in at byteAt. Nothing
        // else in the file may change.
        QCOMPARE(f.read(path), bytes.left(byteAt) + typedBytes + bytes.mid(byteAt));
        // None of these encodings leads to a question when saved.
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(window->encodingNote(), note);

        // One undo takes the box back to the text as opened, and the save after it must give back
        // the original bytes.
        box->undo();
        QCOMPARE(sourceText(box), shown);
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), bytes);
    }

    // A Latin-1 file that gains a character Latin-1 cannot hold is saved as
    // UTF-8 only when the user says so; No writes nothing.
    void latin1GainingOtherCharacters_asksFirst_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("answer");
        QTest::newRow("Save, Yes") << false << int(MsgAnswer::Yes);
        QTest::newRow("Save, No") << false << int(MsgAnswer::No);
        QTest::newRow("Save As, Yes") << true << int(MsgAnswer::Yes);
        QTest::newRow("Save As, No") << true << int(MsgAnswer::No);
    }
    // Each row queues one answer for the encoding question. It then checks either the UTF-8 file
    // that Yes writes, or that No leaves everything as it was.
    void latin1GainingOtherCharacters_asksFirst()
    {
        QFETCH(bool, saveAs);
        QFETCH(int, answer);
        const QByteArray original("caf\xe9\r\n\xff");
        const QString path = f.write("page.html", original);
        const QString target = saveAs ? f.dir().filePath("copy.html") : path;
        CDocument *doc = f.open(path);
        // "é" as a single byte followed by CR LF is not valid UTF-8, so the file is read as
        // Latin-1.
        QCOMPARE(doc->textFormat().encoding, TextEncoding::Latin1);
        moveCaret(doc->SourceRTB(), 0);
        // The euro sign is the character Latin-1 cannot hold, and it triggers the question.
        doc->SourceRTB()->insertPlainText(QStringLiteral("\u20AC"));
        // Clears the records left by opening and editing, so the log below holds only what the
        // save did.
        f.ui().clearRecords();
        f.ui().msgAnswers.push_back(MsgAnswer(answer));

        bool saved = false;
        bool cancelled = false;
        // A No answer comes out of SaveDoc and SaveDocAs as a RuntimeError with
        // ErrNo::CancelSelected. In that case saved stays false and cancelled becomes true.
        try {
            saved = saveAs ? doc->SaveDocAs(target) : doc->SaveDoc();
        } catch (const RuntimeError &e) {
            cancelled = e.number() == ErrNo::CancelSelected;
        }

        QCOMPARE(f.ui().log, (QStringList{"beep", "msgbox File Encoding"}));
        const MessageRequest &box = f.ui().lastMessage();
        QCOMPARE(box.icon, MsgIcon::Question);
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(box.defaultButton, 2);
        QCOMPARE(box.text, QStringLiteral("The file [") + target
                               + QStringLiteral("] is encoded as Latin-1, which cannot hold some of the characters "
                                                "it now contains.\r\nDo you want to save it as UTF-8?  Choose No "
                                                "to cancel the save."));
        if (answer == int(MsgAnswer::Yes)) {
            QVERIFY(saved);
            // Yes rewrites the whole file as UTF-8, not only the new character. The Latin-1 bytes
            // of é and ÿ become their two-byte UTF-8 forms.
            QCOMPARE(f.read(target), QByteArray("\xE2\x82\xAC" "caf\xC3\xA9\r\n\xC3\xBF"));
            QCOMPARE(doc->textFormat().encoding, TextEncoding::Utf8);
            QVERIFY(doc->IsSaved());
            QCOMPARE(doc->LongFileName(), target);
            // Now UTF-8, the file is not asked about again.
            doc->SourceRTB()->insertPlainText(QStringLiteral("\u20AC"));
            QVERIFY(doc->SaveDoc());
            QCOMPARE(f.ui().messages.size(), 1);
        } else {
            QVERIFY(cancelled);
            QCOMPARE(f.read(path), original);
            // No writes nothing at all: no target, no copy.html, and no temporary file beside
            // them.
            QCOMPARE(QDir(f.dir().path()).entryList(QDir::Files), QStringList{"page.html"});
            QVERIFY(!doc->IsSaved());
            QVERIFY(!doc->IsUntitled());
            QCOMPARE(doc->textFormat().encoding, TextEncoding::Latin1);
            QCOMPARE(doc->LongFileName(), path);
            // Status panel 1 still shows the unsaved state after the cancelled save.
            QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: No"));
        }
    }

    // Random texts full of the characters a text box is apt to change,
    // saved after one edit: every character the edit did not touch goes
    // back to the file as it came.
    void editedSave_keepsEveryUntouchedCharacter()
    {
        // One character of the text, or one line break, as the box holds it and as the file holds
        // it. For a break, box is always "\n" while file is the break's own bytes.
        struct Unit {
            QString box;   // what the box holds for it (a break is one "\n")
            QString file;  // what the file holds for it
        };
        // Builds the string by hand from a code point, as two surrogates above U+FFFF. For U+1F600
        // this gives a two-unit string, which boxPosition below counts as 2.
        const auto ch = [](char32_t c) {
            // (QString::fromUcs4 would read a U+FEFF as its byte-order mark.)
            const QString s = QChar::requiresSurrogates(c)
                                  ? QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c))
                                  : QString(QChar(char16_t(c)));
            return Unit{s, s};
        };
        // A break whose file form is given. The box always shows it as one "\n", whatever its file
        // form.
        const auto brk = [](const QString &file) { return Unit{QStringLiteral("\n"), file}; };
        // The UTF-8 alphabet. Each CR, LF, CR LF, U+2029, U+FDD0 and U+FDD1 is entered as a break
        // that the box shows as one "\n". U+2028, U+0085, U+FEFF and NUL stay characters.
        const QList<Unit> utf8Units = {
            ch('a'), ch('b'), ch('<'), ch(' '), ch(0xE9), ch(0x20AC), ch(0xA0), ch(0x85), ch(0x2028), ch(0xFEFF),
            ch(0), ch(0x1F600), ch(0xFFFC), brk("\n"), brk("\r\n"), brk("\r"), brk(QString(QChar(0x2029))),
            brk(QString(QChar(0xFDD0))), brk(QString(QChar(0xFDD1)))};
        // Only code points Latin-1 can hold, so the file can be written with toLatin1 with nothing
        // lost.
        const QList<Unit> latin1Units = {ch('a'), ch('b'), ch('<'),    ch(0xE9),  ch(0xA0), ch(0x85),
                                         ch(0xFF), ch(0),  brk("\n"), brk("\r\n"), brk("\r")};

        // A fixed seed gives the same 60 texts and edits on every run, so a failing trial number
        // can be repeated.
        QRandomGenerator random(11);
        for (int trial = 0; trial < 60; ++trial) {
            // trial % 3 picks the encoding: 0 is UTF-8, 1 is UTF-8 with a mark, 2 is Latin-1.
            // trial % 4 picks the edit. Over the 60 trials each of the 12 pairs of these occurs 5
            // times.
            const bool latin1 = trial % 3 == 2;
            const bool bom = !latin1 && trial % 3 == 1;
            const QList<Unit> &alphabet = latin1 ? latin1Units : utf8Units;
            QList<Unit> units;
            if (latin1)  // "é!" is no UTF-8: the file reads as Latin-1
                units << ch(0xE9) << ch('!');
            // Each text has 20 to 319 units, counting the "é!" prefix of a Latin-1 text.
            const int length = 20 + int(random.bounded(300));
            while (units.size() < length) {
                const Unit &next = alphabet.at(int(random.bounded(alphabet.size())));
                // A CR before a LF is one CR LF, and a file that starts with
                // U+FEFF has a byte-order mark.
                const bool crLf = !units.isEmpty() && units.last().file.endsWith('\r') && next.file.startsWith('\n');
                // A U+FEFF at the very start of a file with no mark would be read as a mark. It is
                // allowed only later in the text.
                const bool bomLike = units.isEmpty() && !bom && next.file == QString(QChar(0xFEFF));
                if (!crLf && !bomLike)
                    units << next;
            }
            const auto fileBytes = [&](const QList<Unit> &list) {
                QString text;
                for (const Unit &u : list)
                    text += u.file;
                // The mark's bytes go in front only when the trial has one. The rest of the text
                // is encoded in the trial's encoding.
                return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + (latin1 ? text.toLatin1() : text.toUtf8());
            };
            const QByteArray original = fileBytes(units);
            // A new break takes the file's line end: the kind of its first
            // line end (CR LF, LF or a lone CR), CR LF when it has none.
            QString newBreak = QStringLiteral("\r\n");
            // Scans the bytes for the first CR or LF. For example, "a\rb\r\n" finds a CR followed
            // by "b", so a new break is a lone CR. A file with no CR or LF keeps CR LF.
            for (qsizetype i = 0; i < original.size(); ++i) {
                if (original.at(i) == '\n') {
                    newBreak = QStringLiteral("\n");
                    break;
                }
                if (original.at(i) == '\r') {
                    // A CR as the last byte, or one not followed by LF, is a lone CR.
                    if (i + 1 == original.size() || original.at(i + 1) != '\n')
                        newBreak = QStringLiteral("\r");
                    break;
                }
            }
            const QString path = f.write(QStringLiteral("fuzz%1.html").arg(trial), original);
            // A QPointer, so the check after closing can see that the document was deleted.
            QPointer<CDocument> doc = f.open(path);
            QVERIFY(doc);
            QPlainTextEdit *box = doc->SourceRTB();
            // Unedited, the text gives back the very bytes it was read from.
            QVERIFY(doc->SaveDoc());
            QVERIFY2(f.read(path) == original, QByteArray::number(trial).constData());
            // Turns a unit index into a box position by adding up the box lengths before it. For
            // units [a, CR LF break, U+1F600, b], unit 3 is at 1 + 1 + 2 = 4.
            const auto boxPosition = [&](int unit) {
                int position = 0;
                for (int i = 0; i < unit; ++i)
                    position += int(units.at(i).box.size());
                return position;
            };

            // One edit somewhere, of one of four kinds.
            const int at = int(random.bounded(units.size() + 1));
            QTextCursor cursor(box->document());
            cursor.setPosition(boxPosition(at));
            QList<Unit> expected = units;
            QString what;
            switch (trial % 4) {
            case 0:
                what = QStringLiteral("insert text");
                cursor.insertText(QStringLiteral("XY"));
                // Two plain characters are inserted at the unit boundary. The expected file gets
                // exactly those two characters there.
                expected = expected.mid(0, at) + QList<Unit>{ch('X'), ch('Y')} + expected.mid(at);
                break;
            case 1:
                what = QStringLiteral("insert a line");
                cursor.insertText(QStringLiteral("P\nQ"));
                // A break typed into the text must take the file's kind, worked out above as
                // newBreak.
                expected = expected.mid(0, at) + QList<Unit>{ch('P'), brk(newBreak), ch('Q')} + expected.mid(at);
                break;
            case 2: {
                // Deletes 0 to 5 units, but never past the end of the text. A count of 0 leaves
                // the text unchanged, and the save must still give back the same bytes.
                const int count = qMin(int(random.bounded(6)), int(units.size()) - at);
                what = QStringLiteral("delete %1").arg(count);
                // Both ends are unit boundaries, so a surrogate pair is never split in two.
                cursor.setPosition(boxPosition(at + count), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                expected.remove(at, count);
                break;
            }
            default:
                what = QStringLiteral("type a line");
                // This edit goes through the keyboard, so the box's Return handling is the code
                // that makes the new break.
                box->setTextCursor(cursor);
                typeInto(box, QStringLiteral("Z"));
                QTest::keyClick(box, Qt::Key_Return);
                expected = expected.mid(0, at) + QList<Unit>{ch('Z'), brk(newBreak)} + expected.mid(at);
                break;
            }
            // Names the trial, the kind of edit and where it was made, so a failure can be found
            // again.
            const QByteArray message = QStringLiteral("trial %1 (%2 at unit %3)").arg(trial).arg(what).arg(at).toUtf8();
            QVERIFY2(doc->SaveDoc(), message.constData());
            QVERIFY2(f.read(path) == fileBytes(expected), message.constData());
            // And again, as it now is.
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("E"));
            expected << ch('E');
            QVERIFY2(doc->SaveDoc(), message.constData());
            QVERIFY2(f.read(path) == fileBytes(expected), message.constData());
            QVERIFY(f.ui().messages.isEmpty());
            // Closes each trial's document before the next one. Without this, 60 windows would
            // pile up in the one main window.
            doc->CloseDoc();
            f.settle();
            QVERIFY(doc.isNull());
        }
    }

    // Edits made in one edit block are reported as one span: the breaks in
    // it count as edited, those outside it keep how they were written.
    void editBlock_breaksOutsideItsSpanKeepTheirKind()
    {
        // A CR file (its first line end): the CR LF in the span becomes a CR.
        const QString path = f.write("page.html", "a\rb\nc\r\nd\re\n");
        CDocument *doc = f.open(path);
        QTextCursor cursor(doc->SourceRTB()->document());
        cursor.beginEditBlock();
        cursor.setPosition(4);  // before "c"
        cursor.insertText(QStringLiteral("X"));
        cursor.setPosition(7);  // before "d"
        cursor.insertText(QStringLiteral("Y"));
        cursor.endEditBlock();
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), QByteArray("a\rb\nXc\rYd\re\n"));
    }

    // A line too long to lay out at every key shows cut into lines of
    // 10,000 characters; the file keeps it whole, edited or not, and the
    // characters panel counts the file's characters.
    void longLine_showsCutSavesWhole_data()
    {
        // lineLengths are the lengths of the box's blocks. characters is the count status panel 6
        // shows. editAt is a box position, where a cut counts 1 like any block end.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("lineLengths");  // of the box
        QTest::addColumn<int>("characters");          // panel 6
        QTest::addColumn<int>("editAt");              // "X" typed there (in the box)
        QTest::addColumn<QByteArray>("afterEdit");
        const QByteArray a(25000, 'a');
        // 25000 characters show as blocks of 10000, 10000 and 5000. Box position 10001 is the
        // start of the second block, which is file offset 10000.
        QTest::newRow("one line") << a << QList<int>{10000, 10000, 5000} << 25000 << 10001
                                  << QByteArray(10000, 'a') + "X" + QByteArray(15000, 'a');
        // A line of exactly 10000 characters is not cut. Position 10000 is its end.
        QTest::newRow("exactly the limit") << QByteArray(10000, 'b') << QList<int>{10000} << 10000 << 10000
                                           << QByteArray(10000, 'b') + "X";
        const QByteArray c(10000, 'c');
        // Blocks are "x", 10000 "c", 10000 "c" and "y". The third block starts at 1 + 1 + 10000 +
        // 1 = 10003. The count 20006 is every character of the file, with each CR LF counted as 2.
        QTest::newRow("CR LF lines around") << "x\r\n" + c + c + "\r\ny" << QList<int>{1, 10000, 10000, 1} << 20006
                                            << 10003 << "x\r\n" + c + "X" + c + "\r\ny";
        const QByteArray d(9999, 'd');
        // A cut at 10000 would split the surrogate pair, so the first block stops at 9999. The
        // second block holds the pair's two units and the four "e". Position 10000 is before the
        // pair.
        QTest::newRow("surrogate pair at the cut")
            << d + "\xF0\x9F\x98\x80" + "eeee" << QList<int>{9999, 6} << 10005 << 10000
            << d + "X\xF0\x9F\x98\x80" + "eeee";
        const QByteArray e(15000, 'e');
        // A file read as Latin-1 is cut the same way: 10000 and 5001 characters, then the empty
        // block after the final LF.
        QTest::newRow("Latin-1") << "\xE9" + e + "\n" << QList<int>{10000, 5001, 0} << 15003 << 0
                                 << "X\xE9" + e + "\n";
    }
    void longLine_showsCutSavesWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, lineLengths);
        QFETCH(int, characters);
        QFETCH(int, editAt);
        QFETCH(QByteArray, afterEdit);
        const QString path = f.write("long.html", bytes);
        CDocument *doc = f.open(path);
        QVERIFY(doc);
        QList<int> lengths;
        // QTextBlock::length includes the block's own separator, hence the -1.
        for (QTextBlock block = doc->SourceRTB()->document()->begin(); block.isValid(); block = block.next())
            lengths << block.length() - 1;
        QCOMPARE(lengths, lineLengths);
        // Panel 6 reads "Characters: N ", with a trailing space.
        QCOMPARE(f.mainWindow->statusPanel(6), QStringLiteral("Characters: %1 ").arg(characters));

        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), bytes);
        moveCaret(doc->SourceRTB(), editAt);
        typeInto(doc->SourceRTB(), "X");
        // One typed character adds one to the count, even in a line that is shown cut.
        QCOMPARE(f.mainWindow->statusPanel(6), QStringLiteral("Characters: %1 ").arg(characters + 1));
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), afterEdit);
    }

    // Keys at a cut: joining the lines there changes no byte of the file; a
    // new line is a line of the file.
    // A key that takes line breaks away is undone and redone with every
    // break as the file had it, whatever its kind.
    void keysTakingBreaksAway_undoKeepsTheirKinds_data()
    {
        // The box holds "a\nb\nc\nd", and the file is "a", CR, "b", LF, "c", CR LF, "d". Its first
        // line end is a CR, so a new break is a CR.
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("anchor");  // -1: no selection
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        // "a" CR "b" LF "c" CR LF "d": a CR file (its first line end decides)
        // with a LF and a CR LF.
        QTest::newRow("Backspace after a lone CR") << 2 << -1 << int(Qt::Key_Backspace) << QString()
                                                  << QByteArray("ab\nc\r\nd");
        QTest::newRow("Delete before a LF") << 3 << -1 << int(Qt::Key_Delete) << QString()
                                            << QByteArray("a\rbc\r\nd");
        // Selecting from 1 to 5 covers the CR and the LF. "x" replaces them, and the CR LF before
        // "d" stays.
        QTest::newRow("typing over two breaks") << 1 << 5 << 0 << QStringLiteral("x") << QByteArray("ax\r\nd");
        // Return replaces the selection with one new break in the file's kind (a CR). The CR LF
        // after the selection is untouched, which gives "a", CR, CR LF, "d".
        QTest::newRow("Return over two breaks") << 1 << 5 << int(Qt::Key_Return) << QString()
                                                << QByteArray("a\r\r\nd");
        // Selecting from 0 to 4 removes "a", CR, "b", LF. The CR LF before "d" is kept.
        QTest::newRow("Backspace over a selection") << 0 << 4 << int(Qt::Key_Backspace) << QString()
                                                    << QByteArray("c\r\nd");
    }
    void keysTakingBreaksAway_undoKeepsTheirKinds()
    {
        QFETCH(int, caret);
        QFETCH(int, anchor);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        const QByteArray bytes("a\rb\nc\r\nd");
        const QString path = f.write("mixed.html", bytes);
        CDocument *doc = f.open(path);
        QPlainTextEdit *box = doc->SourceRTB();
        QTextCursor cursor = box->textCursor();
        // The cursor goes to the anchor first, then moves to the caret while keeping the anchor,
        // which makes the selection. With anchor -1 both moves go to the caret, so nothing is
        // selected.
        cursor.setPosition(anchor < 0 ? caret : anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        box->setFocus();
        if (typed.isEmpty())
            QTest::keyClick(box, Qt::Key(key));
        else
            QTest::keyClicks(box, typed);
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), expected);
        // Undo brings back the breaks the key removed, each as the file had it, so the save writes
        // the original bytes.
        box->undo();
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), bytes);
        // Redo must give the same bytes as the first save after the key.
        box->redo();
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), expected);
    }

    void longLine_keysAtTheCut()
    {
        // 20000 "a" followed by "\n" show as blocks of 10000, 10000 and an empty one. The cut is
        // at box position 10000.
        const QByteArray a(10000, 'a');
        const QString path = f.write("long.html", a + a + "\n");
        CDocument *doc = f.open(path);
        QPlainTextEdit *box = doc->SourceRTB();
        // Right after the cut: Backspace takes the character before it,
        // and the cut stays where the box shows it.
        moveCaret(box, 10001);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Backspace);
        // Backspace at the start of the second block would normally join the two blocks. Here it
        // removes the last "a" before the cut and the block count stays at 3.
        QCOMPARE(box->document()->blockCount(), 3);
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), a.left(9999) + a + "\n");
        // Return there makes the cut the one line end the user asked for.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->document()->blockCount(), 3);
        QCOMPARE(f.mainWindow->statusPanel(6), QStringLiteral("Characters: 20003 "));
        QVERIFY(doc->SaveDoc());
        QCOMPARE(f.read(path), a.left(9999) + "\n" + a + "\n");
    }

    // The box has its size before the text goes in: a box whose width
    // changes lays out every line of its text again.
    void open_boxSizedBeforeTheTextGoesIn()
    {
        // 500 CR LF lines give 501 blocks, counting the empty block after the last line end.
        QByteArray bytes;
        for (int i = 0; i < 500; ++i)
            bytes += "<p>line</p>\r\n";
        const QString path = f.write("page.html", bytes);
        // Built step by step instead of through the fixture's open, so the ResizeLog can be
        // attached to the box before OpenDoc puts any text in. The manager, the windows and the
        // key are set in the order the other hand-built opens use.
        QPointer<CDocument> doc = new CDocument;
        doc->setDocumentManager(f.manager.get());
        f.mainWindow->documentWindows->follow(doc);
        doc->setUniqueDocID(f.mainWindow->count);
        ResizeLog resizes(doc->SourceRTB());
        QVERIFY(doc->OpenDoc(path, false));
        f.settle();
        QCOMPARE(doc->SourceRTB()->document()->blockCount(), 501);
        QVERIFY(doc->SourceRTB()->isVisible());
        // At least one width change must have happened, otherwise the check that none happened
        // with text in the box would prove nothing.
        QVERIFY(!resizes.widthChanges.isEmpty());
        QCOMPARE(resizes.widthChangesWithText(), 0);
    }

    // A document written a piece of its text at a time gives the bytes of
    // its whole text, wherever a piece ends (inside a surrogate pair, on a
    // line break).
    void writeDocument_piecesMakeTheWholeText_data()
    {
        // A piece is how many characters writeDocument takes at a time. Pieces of 2, 3, 5, 7 and
        // 17 end inside surrogate pairs, multi-byte characters and CR LF pairs. A piece of 1 << 20
        // holds the whole text at once.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("piece");
        // A UTF-8 file with a mark, mixed CR LF, LF and lone CR ends, a U+2029, surrogate pairs,
        // and a second U+FEFF at the end that is a character.
        const QByteArray utf8("\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80x\r\n\r\n\xE2\x80\xA9y\rz\n\xEF\xBB\xBF");
        const QByteArray latin1("caf\xE9\r\nx\ry\n\n\xFF");
        // Runs of ASCII longer and shorter than the many units copied at
        // once, broken by every other length of character.
        const QByteArray ascii40("<P CLASS=\"x\">0123456789abcdefghijklmno</P>");
        const QByteArray longRuns = ascii40 + "\xC3\xA9" + ascii40.left(17) + "\xE2\x82\xAC" + ascii40.left(15)
                                    + "\xF0\x9F\x98\x80\r\n" + ascii40 + "\r\n" + ascii40.left(16) + "\r\n\r\n"
                                    + ascii40.left(33) + "\xDF\xBF\xE0\xA0\x80" + ascii40;
        const QByteArray longLatin1 = ascii40 + "\xE9" + ascii40.left(17) + "\r\n" + ascii40.left(16) + "\xFF\r\n" + ascii40;
        // The UTF-16 text includes a lone U+DC80, which a UTF-16 file can hold and a UTF-8 file
        // cannot.
        const QString utf16Text = QString::fromUtf8("caf\xC3\xA9\r\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80x\r\n\r\n\xE2\x80\xA9y\rz\n")
                                  + QChar(0xDC80) + QString::fromLatin1(ascii40);
        const QByteArray utf16le = "\xFF\xFE" + encodeCharacters(utf16Text, TextEncoding::Utf16Le);
        const QByteArray utf16be = "\xFE\xFF" + encodeCharacters(utf16Text, TextEncoding::Utf16Be);
        const QByteArray strays("caf\xC3\xA9\xFF\r\n\xF0\x9F\x92\x80\x80\xE2\x82\r\nx\xC3\xA9\xC3\xA9");
        // Each of the seven texts is written at each of the six piece sizes, which makes 42 rows.
        // The empty text is added once.
        for (int piece : {2, 3, 5, 7, 17, 1 << 20}) {
            QTest::addRow("UTF-8, pieces of %d", piece) << utf8 << piece;
            QTest::addRow("Latin-1, pieces of %d", piece) << latin1 << piece;
            QTest::addRow("long runs, UTF-8, pieces of %d", piece) << longRuns << piece;
            QTest::addRow("long runs, Latin-1, pieces of %d", piece) << longLatin1 << piece;
            QTest::addRow("UTF-16 LE, pieces of %d", piece) << utf16le << piece;
            QTest::addRow("UTF-16 BE, pieces of %d", piece) << utf16be << piece;
            QTest::addRow("UTF-8 with stray bytes, pieces of %d", piece) << strays << piece;
        }
        QTest::addRow("empty") << QByteArray() << 2;
    }
    void writeDocument_piecesMakeTheWholeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, piece);
        // decodeText returns the text, the line breaks with their kinds, and the format (encoding
        // and mark). Writing them back must give the very bytes that were read.
        const DecodedText decoded = decodeText(bytes);
        QTextDocument document;
        // The QTextDocument holds only the text. The break kinds and the format go to
        // writeDocument as separate arguments.
        document.setPlainText(decoded.text);
        QCOMPARE(writtenBytes(document, decoded.breaks, decoded.format, piece), bytes);
        // A character Latin-1 cannot write: nothing for Latin-1, the text
        // for UTF-8.
        QTextCursor(&document).insertText(QStringLiteral("\u20AC"));
        TextFormat format = decoded.format;
        format.encoding = TextEncoding::Latin1;
        // Latin-1 cannot write the euro sign, so the write stops with NotLatin1 and not with
        // partial bytes.
        QCOMPARE(writtenBytes(document, decoded.breaks, format, piece), QByteArray("<not Latin-1>"));
        format.encoding = TextEncoding::Utf8;
        format.bom = false;
        // The piecewise write must agree with encodeText run once over the whole text, for the
        // same breaks and format.
        QCOMPARE(writtenBytes(document, decoded.breaks, format, piece),
                 encodeText(sourceTextOf(document), decoded.breaks, format));
        // The UTF-16 forms are compared against encodeText in the same way, with a mark.
        for (const TextEncoding utf16 : {TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
            format.encoding = utf16;
            format.bom = true;
            QCOMPARE(writtenBytes(document, decoded.breaks, format, piece),
                     encodeText(sourceTextOf(document), decoded.breaks, format));
        }
    }

    // The document keeps its text in pieces, and an edit may leave the two
    // halves of a surrogate pair in different pieces: the pair is still
    // one character of the file, and a half alone is written as "?".
    void writeDocument_pairAcrossTheDocumentsPieces()
    {
        QTextDocument document;
        // "a", a lone high surrogate, "b", and a second lone high surrogate.
        document.setPlainText(QStringLiteral("a\xD83D" "b\xD83D"));
        QTextCursor cursor(&document);
        cursor.setPosition(2);
        // Inserting the low half after the first high half makes the pair U+1F600 across two
        // pieces of the document's storage. It must be written as one four-byte character.
        cursor.insertText(QStringLiteral("\xDE00"));  // the second half, kept apart
        cursor.setPosition(0);
        // This low half has nothing before it, and the high half at the end has nothing after it.
        // Each is written as "?", which gives "?za", the pair, "b?".
        cursor.insertText(QStringLiteral("\xDE01z"));  // a second half with no first
        TextFormat format;
        format.encoding = TextEncoding::Utf8;
        format.bom = false;
        // The same bytes must come out whether the pieces are 2, 3 or 1 << 18 characters long.
        for (int piece : {2, 3, 1 << 18})
            QCOMPARE(writtenBytes(document, LineBreaks(), format, piece),
                     QByteArray("?za\xF0\x9F\x98\x80" "b?"));
    }

    // A text large enough to be read and encoded by worker threads, run by
    // run: every kind of character and of line break, anywhere, comes out
    // byte for byte; a character Latin-1 cannot write stops it wherever it
    // stands; a device that takes no more stops it.
    void writeDocument_largeTextByWorkers_data()
    {
        // strays adds bytes that belong to no UTF-8 character. The "small runs" rows use pieces of
        // 4099, which gives several hundred pieces for the same text.
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<int>("piece");
        QTest::addColumn<bool>("strays");  // UTF-8 with bytes of no character
        QTest::newRow("UTF-8") << TextEncoding::Utf8 << false << (1 << 18) << false;
        QTest::newRow("UTF-8 with BOM, small runs") << TextEncoding::Utf8 << true << 4099 << false;
        QTest::newRow("Latin-1") << TextEncoding::Latin1 << false << (1 << 18) << false;
        QTest::newRow("UTF-8 with stray bytes") << TextEncoding::Utf8 << false << (1 << 18) << true;
        QTest::newRow("UTF-16 LE") << TextEncoding::Utf16Le << true << (1 << 18) << false;
        QTest::newRow("UTF-16 BE, small runs") << TextEncoding::Utf16Be << true << 4099 << false;
    }
    void writeDocument_largeTextByWorkers()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(bool, bom);
        QFETCH(int, piece);
        QFETCH(bool, strays);
        // True for both UTF-16 rows as well. Their text is built as UTF-8 first and only
        // re-encoded as UTF-16 further down.
        const bool utf8 = encoding != TextEncoding::Latin1;
        // A fixed seed, so every run builds the same text.
        QRandomGenerator random(20240611);
        // CR LF appears three times in five entries. The text's first line end is then most often
        // a CR LF, while LF and lone CR still occur.
        const QList<QByteArray> ends = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
        QList<QByteArray> others = utf8 ? QList<QByteArray>{"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                                             "\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\xA9", "\x00"}
                                        : QList<QByteArray>{"\xE9", "\xA0", "\xFF", "\x00"};
        // A lone 0xFF, a lone continuation byte and a cut-short three-byte sequence.
        if (strays)
            others << "\xFF" << "\x80" << "\xE2\x82";
        // Only UTF-8 gets its mark here. A UTF-16 text gets its mark from encodeText below.
        QByteArray bytes = bom && encoding == TextEncoding::Utf8 ? "\xEF\xBB\xBF" : "";
        // The text grows until it holds at least 3 << 20 bytes, which is 3 MiB.
        while (bytes.size() < (3 << 20)) {
            // Out of 100000 picks, 2 add a 25000-character run that the box must cut, about 3000
            // add a line end, about 3000 add another character, and the rest add a letter.
            const quint32 pick = random.bounded(100000);
            if (pick < 2)
                bytes += QByteArray(25000, 'x');  // shown cut, written whole
            else if (pick < 3000)
                bytes += ends[random.bounded(int(ends.size()))];
            else if (pick < 6000)
                bytes += others[random.bounded(int(others.size()))];
            else
                bytes += char('a' + random.bounded(26));
        }
        if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
            TextFormat utf16;
            utf16.encoding = encoding;
            utf16.bom = true;
            // fromUtf8 is exact here, because the UTF-16 rows have no stray bytes. encodeText with
            // bom set puts the two-byte mark in front.
            bytes = encodeText(QString::fromUtf8(bytes), utf16);
        }
        DecodedText decoded = decodeText(bytes);
        // The text is cut at 10000 characters, as the box does when it opens a file. The breaks
        // then include cuts that writeDocument must leave out.
        wrapLongLines(decoded, 10000);
        QCOMPARE(decoded.format.encoding, encoding);
        QCOMPARE(decoded.strayBytes > 0, strays);
        // These two checks make sure the random text really mixes line-end kinds and really has
        // lines long enough to be cut.
        QVERIFY(!decoded.breaks.uniform());
        QVERIFY(decoded.breaks.wrapCount() > 0);
        QTextDocument document;
        document.setPlainText(decoded.text);
        // At least eight pieces, so the text is split into many runs rather than handled in one.
        QVERIFY(document.characterCount() / piece >= 8);
        QVERIFY(writtenBytes(document, decoded.breaks, decoded.format, piece) == bytes);

        if (encoding == TextEncoding::Latin1) {
            // The euro sign is put near the start, in the middle and near the end. The NotLatin1
            // result must not depend on which run it falls in.
            for (const double at : {0.01, 0.5, 0.99}) {
                QTextDocument changed;
                changed.setPlainText(decoded.text);
                QTextCursor cursor(&changed);
                cursor.setPosition(int(changed.characterCount() * at));
                cursor.insertText(QStringLiteral("\u20AC"));
                QCOMPARE(writtenBytes(changed, decoded.breaks, decoded.format, piece), QByteArray("<not Latin-1>"));
            }
        }
        // On Linux every write to /dev/full fails as if the disk were full. Unbuffered makes the
        // failure happen at the write itself rather than at a later flush.
        QFile full(QStringLiteral("/dev/full"));
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(writeDocument(&document, decoded.breaks, decoded.format, full, piece), EncodeResult::WriteFailed);
    }

    // Half a surrogate pair, which no file read gives but a paste can, is
    // written as Qt writes it anywhere else.
    void writeDocument_loneSurrogatesAsQtWritesThem()
    {
        // A lone high, a lone low, and then a high and a low 20 characters apart, so that neither
        // forms a pair.
        const QString text = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00)
                             + QChar(0xDBFF) + QString(20, QLatin1Char('c')) + QChar(0xDFFF);
        QTextDocument document;
        document.setPlainText(text);
        TextFormat format;
        format.encoding = TextEncoding::Utf8;
        // The expected bytes come from QString::toUtf8 of the same text, so lone halves must be
        // written just as Qt writes them.
        QCOMPARE(writtenBytes(document, LineBreaks(), format, 1 << 20), text.toUtf8());
    }

    // A device that takes no more: the save fails, the old file stays.
    void writeDocument_deviceFull()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("abc\ndef"));
        QFile full(QStringLiteral("/dev/full"));
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Uses the default TextFormat and the default piece size.
        QCOMPARE(writeDocument(&document, LineBreaks(), TextFormat(), full), EncodeResult::WriteFailed);
    }

    void sourceText_keepsWhatToPlainTextLoses()
    {
        QPlainTextEdit box;
        // toPlainText turns a non-breaking space into a plain space. sourceText must give back
        // each of these characters unchanged.
        const QString text = QStringLiteral("a") + QChar(0xA0) + QChar(0x2028) + QChar(0) + QStringLiteral("\nb");
        box.setPlainText(text);
        QCOMPARE(sourceText(&box), text);
    }

    // ---- Open ----

    void openFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "missing.html";
        QTest::newRow("a folder") << "folder";
        // Neither is ever read: the FIFO would hold the open until some
        // program wrote to it, the device never ends.
        QTest::newRow("a FIFO") << "fifo";
        // An absolute name: QDir::filePath returns it unchanged, so this row opens /dev/zero
        // itself.
        QTest::newRow("a device") << "/dev/zero";
    }
    void openFailure()
    {
        QFETCH(QString, name);
        // The folder and the FIFO are made for every row, not only for the rows that open them.
        QDir(f.dir().path()).mkdir("folder");
        QCOMPARE(::mkfifo(nativeName(f.dir().filePath("fifo")).constData(), 0600), 0);
        QPointer<CDocument> doc = new CDocument;
        doc->setDocumentManager(f.manager.get());
        f.mainWindow->documentWindows->follow(doc);
        doc->setUniqueDocID(f.mainWindow->count);
        // OpenDoc must return false without reading: the FIFO would block and the device would
        // never end.
        QVERIFY(!doc->OpenDoc(QDir(f.dir().path()).filePath(name), false));
        // Even a failed open needs CloseDoc, and after the deferred deletions run nothing of the
        // document may remain.
        doc->CloseDoc();
        f.settle();
        QVERIFY(doc.isNull());
        QCOMPARE(f.mainWindow->tabStrip1->count(), 0);
        QCOMPARE(f.manager->MyDocuments().Count(), 0);
        QCOMPARE(f.mainWindow->area->subWindowList().size(), 0);
        QVERIFY(f.ui().messages.isEmpty());
        // A failed open makes no call to the main window and shows no message.
        QVERIFY(f.mainWindow->calls.isEmpty());
    }

    // An open that fails once the text is in the box leaves nothing to ask
    // about, and never takes another document's tab.
    void openFailure_afterLoading_data()
    {
        QTest::addColumn<bool>("takenKey");
        QTest::newRow("no place for its window") << false;
        QTest::newRow("key in use") << true;
    }
    void openFailure_afterLoading()
    {
        QFETCH(bool, takenKey);
        // A first, working document whose tab and entry must survive the failed open of the
        // second.
        CDocument *first = f.open(f.write("first.html", kPage));
        QVERIFY(first);
        QPointer<CDocument> doc = new CDocument;
        doc->setDocumentManager(f.manager.get());
        // Windows kept in step with a strip but with no area to put them in.
        DocumentWindows nowhere(f.mainWindow->tabStrip1, f.mainWindow->picture2, nullptr);
        if (takenKey) {
            f.mainWindow->documentWindows->follow(doc);
            // Key 0 is the first document's key ("TABID0"), so registering the second document
            // under it must fail.
            doc->setUniqueDocID(0);
        } else {
            nowhere.follow(doc);
            doc->setUniqueDocID(f.mainWindow->count);
        }
        QVERIFY(!doc->OpenDoc(f.write("second.html", kPage), false));
        doc->CloseDoc();
        f.settle();
        QVERIFY(doc.isNull());
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(f.mainWindow->tabStrip1->count(), 1);
        // The one tab left is still the first document's, found by its key.
        QCOMPARE(f.mainWindow->tabStrip1->tabData(0).toString(), first->StrUniqueID());
        QCOMPARE(f.manager->MyDocuments().items(), QList<CDocument *>{first});
    }

    void openAsTemplate_isUntitled()
    {
        // The untitled name takes its number from untitledCount, so 3 gives "Untitled 3".
        f.mainWindow->untitledCount = 3;
        CDocument *doc = f.open(f.write("Default Template.tpl", kPage), true);
        QVERIFY(doc);
        QVERIFY(doc->IsUntitled());
        QVERIFY(doc->IsSaved());
        QCOMPARE(doc->LongFileName(), QStringLiteral("Untitled 3"));
        QCOMPARE(doc->ShortFileName(), QStringLiteral("Untitled 3"));
        QCOMPARE(f.mainWindow->tabStrip1->tabText(0), QStringLiteral("Untitled 3"));
        QCOMPARE(doc->SourceForm()->windowTitle(), QStringLiteral("Untitled 3"));
        QCOMPARE(doc->SourceForm()->subWindow()->windowTitle(), QStringLiteral("Untitled 3"));
        // Opened as a template, the file's text is in the box, while the name and the untitled
        // state are the document's own.
        QCOMPARE(doc->SourceRTB()->toPlainText(), QStringLiteral("<p>old</p>\n"));
    }

    void openTitled_setsNamesTabAndCaption()
    {
        QDir(f.dir().path()).mkdir("site");
        const QString path = f.write("site/index.html", kPage);
        CDocument *doc = f.open(path);
        QVERIFY(doc);
        QVERIFY(!doc->IsUntitled());
        QCOMPARE(doc->LongFileName(), path);
        QCOMPARE(doc->ShortFileName(), QStringLiteral("index.html"));
        QCOMPARE(doc->URLForDocument(), path);
        QCOMPARE(f.mainWindow->tabStrip1->tabText(0), QStringLiteral("index.html"));
        // The window's title is the full path, while the tab shows only the short name.
        QCOMPARE(doc->SourceForm()->subWindow()->windowTitle(), path);
        QCOMPARE(f.mainWindow->area->activeSubWindow(), doc->SourceForm()->subWindow());
        QCOMPARE(f.mainWindow->tabStrip1->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), doc->SourceRTB());
        QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: Yes"));
        // Opening starts no browser.
        QVERIFY(!doc->PreviewWB());
    }

    void untitledSaveWithoutName_isRefused()
    {
        // A relative save of "Untitled 1" would land in the test folder, where the check below
        // looks for it.
        QVERIFY(QDir::setCurrent(f.dir().path()));
        CDocument *doc = f.open(f.write("t.tpl", kPage), true);
        QVERIFY(doc);
        typeInto(doc->SourceRTB(), "x");
        QVERIFY(!doc->SaveDoc());
        // Passing the document's own untitled name is refused as well, not only a save with no
        // name.
        QVERIFY(!doc->SaveDoc(doc->LongFileName()));
        QVERIFY(!QFile::exists(f.dir().filePath("Untitled 1")));
        QVERIFY(!doc->IsSaved());
        QVERIFY(doc->IsUntitled());
    }

    // ---- Keys ----

    void uniqueIds_neverRepeat()
    {
        // count starts at 0 and goes up by one with each open. The key is "TABID" followed by
        // count at the time of the open.
        QCOMPARE(f.mainWindow->count, 0);
        QPointer<CDocument> first = f.open(f.write("a.html", "a"));
        QVERIFY(first);
        QCOMPARE(first->StrUniqueID(), QStringLiteral("TABID0"));
        QCOMPARE(f.mainWindow->count, 1);
        first->CloseDoc();
        f.settle();
        QVERIFY(first.isNull());

        CDocument *second = f.open(f.write("b.html", "b"));
        CDocument *third = f.open(f.write("c.html", "c"));
        // Keys are never reused: closing TABID0 does not free 0, so the next two are TABID1 and
        // TABID2.
        QCOMPARE(second->StrUniqueID(), QStringLiteral("TABID1"));
        QCOMPARE(third->StrUniqueID(), QStringLiteral("TABID2"));
        QCOMPARE(f.mainWindow->count, 3);
        QCOMPARE(f.mainWindow->tabStrip1->count(), 2);
        const QList<CDocument *> docs = {second, third};
        for (int i = 0; i < docs.size(); ++i) {
            QCOMPARE(f.mainWindow->tabStrip1->tabData(i).toString(), docs.at(i)->StrUniqueID());
            QCOMPARE(f.manager->MyDocuments().Item(docs.at(i)->StrUniqueID()), docs.at(i));
        }
        // MyDocuments keeps the documents in the order they were opened, the same order as their
        // tabs.
        QCOMPARE(f.manager->MyDocuments().items(), docs);
    }

    // The first tab is announced once it carries its key and its document
    // is registered, so whoever looks the document up finds it.
    void firstTab_announcedWhenRegistered()
    {
        QStringList seen;
        QTabBar *strip = f.mainWindow->tabStrip1;
        // currentChanged fires when the first tab is added. At that moment the handler looks the
        // tab's key up in MyDocuments.
        const QMetaObject::Connection listener = connect(strip, &QTabBar::currentChanged, this, [&](int index) {
            const QString key = strip->tabData(index).toString();
            seen << (f.manager->MyDocuments().Contains(key) ? key : QStringLiteral("<unknown>"));
        });
        f.open(f.write("a.html", "a"));
        // The connection's context is the test object, which outlives this function. It is cut
        // here so the lambda never runs again with references to locals that are gone.
        disconnect(listener);
        QVERIFY(!seen.isEmpty());
        QVERIFY(!seen.contains(QStringLiteral("<unknown>")));
        QCOMPARE(seen.first(), QStringLiteral("TABID0"));
    }

    // ---- Edit, save, save as ----

    void editSaveSaveAs()
    {
        const QString path = f.write("page.html", kPage);
        CDocument *doc = f.open(path);
        moveCaret(doc->SourceRTB(), 0);
        typeInto(doc->SourceRTB(), "NEW");
        QVERIFY(!doc->IsSaved());
        // The panel follows the typed edit at once. The file on disk is still untouched until the
        // save.
        QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: No"));
        QCOMPARE(f.read(path), kPage);

        QVERIFY(doc->SaveDoc());
        QVERIFY(doc->IsSaved());
        QCOMPARE(f.read(path), QByteArray("NEW") + kPage);

        typeInto(doc->SourceRTB(), "2");
        const QString other = f.dir().filePath("other.html");
        f.mainWindow->setStatusPanel(1, QStringLiteral("File Saved: No"));
        QVERIFY(doc->SaveDocAs(other));
        QCOMPARE(f.read(other), QByteArray("NEW2") + kPage);
        // Save As leaves the old file as it was after the last SaveDoc.
        QCOMPARE(f.read(path), QByteArray("NEW") + kPage);
        QCOMPARE(doc->LongFileName(), other);
        QCOMPARE(doc->ShortFileName(), QStringLiteral("other.html"));
        QCOMPARE(f.mainWindow->tabStrip1->tabText(0), QStringLiteral("other.html"));
        QCOMPARE(doc->SourceForm()->subWindow()->windowTitle(), other);
        QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: Yes"));
    }

    void saveAs_endsUntitledState()
    {
        CDocument *doc = f.open(f.write("t.tpl", kPage), true);
        typeInto(doc->SourceRTB(), "x");
        const QString target = f.dir().filePath("named.html");
        QVERIFY(doc->SaveDocAs(target));
        QVERIFY(!doc->IsUntitled());
        QVERIFY(doc->IsSaved());
        QCOMPARE(doc->LongFileName(), target);
        // SaveDoc alone never ends the untitled state.
        CDocument *second = f.open(f.write("t2.tpl", kPage), true);
        // SaveDoc with a name writes the file, but the document stays untitled. Only SaveDocAs
        // names it.
        QVERIFY(second->SaveDoc(f.dir().filePath("second.html")));
        QVERIFY(second->IsUntitled());
    }

    void failedSave_keepsOldBytesAndState()
    {
        const QString path = f.write("page.html", kPage);
        CDocument *doc = f.open(path);
        typeInto(doc->SourceRTB(), "a longer text than the limit allows");
        {
            // The size limit holds only inside this block. Both saves must fail while it does, and
            // leave the old file and every name as they were.
            FileSizeLimit full(8);
            QVERIFY(!doc->SaveDoc());
            QVERIFY(!doc->SaveDocAs(f.dir().filePath("new.html")));
        }
        QCOMPARE(f.read(path), kPage);
        QVERIFY(!doc->IsSaved());
        QCOMPARE(doc->LongFileName(), path);
        QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: No"));
        // No temporary file is left beside the target.
        QCOMPARE(QDir(f.dir().path()).entryList(QDir::Files), QStringList{"page.html"});

        // A folder that does not exist fails the save in the same way, and the document keeps its
        // name.
        QVERIFY(!doc->SaveDocAs(f.dir().filePath("no such folder/new.html")));
        QCOMPARE(doc->LongFileName(), path);
    }

    // ---- What a save keeps of the file ----

    // The new file keeps the old one's owner, group and exact mode.
    void save_keepsOwnerAndMode_data()
    {
        QTest::addColumn<uint>("mode");
        // For the rows with another owner, the file is first given owner 12345 and group 54321.
        QTest::addColumn<bool>("otherOwner");  // 12345:54321 rather than the saver
        QTest::newRow("0644") << 0644u << false;
        QTest::newRow("0600") << 0600u << false;
        QTest::newRow("0664, another owner") << 0664u << true;
        QTest::newRow("0444, read-only") << 0444u << false;
        QTest::newRow("0400") << 0400u << false;
        QTest::newRow("04755, set-user-ID") << 04755u << false;
        QTest::newRow("02775, set-group-ID") << 02775u << false;
        QTest::newRow("06750, set-IDs of another owner") << 06750u << true;
        QTest::newRow("01644, sticky") << 01644u << false;
    }
    void save_keepsOwnerAndMode()
    {
        QFETCH(uint, mode);
        QFETCH(bool, otherOwner);
        // Changing the owner, or writing a file whose owner has no write bit (0200), needs root.
        // For example, 0444 & 0200 is 0, so that row is skipped for any other user.
        if ((otherOwner || !(mode & 0200)) && ::geteuid() != 0)
            QSKIP("only root may give a file away or write a file its owner may not");
        const QString path = f.write("page.html", kPage);
        if (otherOwner)
            QCOMPARE(::chown(nativeName(path).constData(), 12345, 54321), 0);
        QCOMPARE(::chmod(nativeName(path).constData(), mode), 0);
        const struct stat before = statOf(path);

        CDocument *doc = f.open(path);
        moveCaret(doc->SourceRTB(), 0);
        typeInto(doc->SourceRTB(), "new");
        QVERIFY(doc->SaveDoc());

        QCOMPARE(f.read(path), QByteArray("new") + kPage);
        const struct stat after = statOf(path);
        // A different inode shows that a new file was written and given the name.
        QVERIFY(after.st_ino != before.st_ino);  // a new file took the name
        // The mask keeps the permission bits together with the set-user-ID, set-group-ID and
        // sticky bits, and drops the file type.
        QCOMPARE(uint(after.st_mode & 07777), mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        // QDir::Hidden also lists dot-files, so a hidden temporary file left behind would show up
        // here.
        QCOMPARE(QDir(f.dir().path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.html"});
    }

    // A file with other names (hard links) is written in place: every name
    // shows the new text and it stays the one file, with its owner and
    // mode. A write that fails puts the old text back.
    void save_hardLinkedFileIsWrittenInPlace()
    {
        const QString path = f.write("page.html", kPage);
        const QString other = f.dir().filePath("other name.html");
        // A second name for the same inode, which gives a link count of 2.
        QCOMPARE(::link(nativeName(path).constData(), nativeName(other).constData()), 0);
        QCOMPARE(::chmod(nativeName(path).constData(), 0640), 0);
        const struct stat before = statOf(path);
        const QStringList names{"other name.html", "page.html"};

        CDocument *doc = f.open(path);
        moveCaret(doc->SourceRTB(), 0);
        typeInto(doc->SourceRTB(), "new ");
        QVERIFY(doc->SaveDoc());
        const QByteArray saved = QByteArray("new ") + kPage;
        QCOMPARE(f.read(path), saved);
        QCOMPARE(f.read(other), saved);
        const struct stat after = statOf(path);
        // The same inode: the file was written where it is, not replaced, so both names still
        // share it.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_nlink, nlink_t(2));
        QCOMPARE(uint(after.st_mode & 07777), 0640u);
        QCOMPARE(after.st_uid, before.st_uid);
        // The copy of the old text went once the new one was written.
        QCOMPARE(QDir(f.dir().path()).entryList(QDir::Files | QDir::Hidden), names);

        // 200 more characters than the limit set below will allow.
        typeInto(doc->SourceRTB(), QString(200, QLatin1Char('x')));
        {
            // The limit is 50 bytes above the saved size while the text is about 200 longer, so
            // the write fails partway and the old text must be put back.
            FileSizeLimit full(saved.size() + 50);
            QVERIFY(!doc->SaveDoc());
        }
        QCOMPARE(f.read(path), saved);
        QCOMPARE(f.read(other), saved);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        QCOMPARE(QDir(f.dir().path()).entryList(QDir::Files | QDir::Hidden), names);
        QVERIFY(!doc->IsSaved());
    }

    // Saved through a symbolic link, the link stays and its file gets the text.
    void save_throughASymbolicLink_keepsTheLink()
    {
        const QString target = f.write("page.html", kPage);
        QCOMPARE(::chmod(nativeName(target).constData(), 0640), 0);
        const QString link = f.dir().filePath("link.html");
        // On Unix QFile::link makes a symbolic link.
        QVERIFY(QFile::link(target, link));
        CDocument *doc = f.open(link);
        moveCaret(doc->SourceRTB(), 0);
        typeInto(doc->SourceRTB(), "new");
        QVERIFY(doc->SaveDoc());
        // statOf uses lstat, so this sees the link itself and shows it is still a link.
        QVERIFY(S_ISLNK(statOf(link).st_mode));
        QCOMPARE(f.read(target), QByteArray("new") + kPage);
        QCOMPARE(uint(statOf(target).st_mode & 07777), 0640u);
    }

    // A folder or a FIFO is never replaced by a file.
    void saveAs_overAFolderOrFifo_fails_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("a folder") << false;
        QTest::newRow("a FIFO") << true;
    }
    void saveAs_overAFolderOrFifo_fails()
    {
        QFETCH(bool, fifo);
        const QString path = f.write("page.html", kPage);
        const QString target = f.dir().filePath("target");
        if (fifo)
            QCOMPARE(::mkfifo(nativeName(target).constData(), 0600), 0);
        else
            QVERIFY(QDir(f.dir().path()).mkdir("target"));
        CDocument *doc = f.open(path);
        typeInto(doc->SourceRTB(), "new");
        QVERIFY(!doc->SaveDocAs(target));
        // The target keeps its type: still a FIFO, or still a folder.
        const mode_t kind = statOf(target).st_mode & S_IFMT;
        QCOMPARE(kind, fifo ? mode_t(S_IFIFO) : mode_t(S_IFDIR));
        QCOMPARE(doc->LongFileName(), path);
        QVERIFY(!doc->IsSaved());
    }

    // ---- Closing and the save question ----

    // Yes to the save question, then No to saving a Latin-1 file as UTF-8:
    // nothing is written, no error is shown and the window stays open.
    void closeQuestion_latin1FileAnsweredNo_staysOpen()
    {
        const QByteArray original("caf\xe9\r\n");
        const QString path = f.write("page.html", original);
        QPointer<CDocument> doc = f.open(path);
        moveCaret(doc->SourceRTB(), 0);
        doc->SourceRTB()->insertPlainText(QStringLiteral("\u20AC"));
        f.mainWindow->calls.clear();
        // The first answer is Yes to the save question, the second is No to saving as UTF-8.
        f.ui().msgAnswers = {MsgAnswer::Yes, MsgAnswer::No};
        // Closing the child window is what asks the save question.
        doc->SourceForm()->subWindow()->close();
        f.settle();

        QVERIFY(doc);
        // The log shows the save question, then the beep and the encoding question, and nothing
        // after them.
        QCOMPARE(f.ui().log, (QStringList{"msgbox Tagloom", "beep", "msgbox File Encoding"}));
        QCOMPARE(f.read(path), original);
        QVERIFY(!doc->IsSaved());
        QCOMPARE(f.mainWindow->area->subWindowList().size(), 1);
        // A cancelled save records no open file.
        QVERIFY(!f.mainWindow->calls.contains(QStringLiteral("updateOpenFileCollection")));

        // Yes to both: saved as UTF-8 and closed.
        f.ui().msgAnswers = {MsgAnswer::Yes, MsgAnswer::Yes};
        doc->SourceForm()->subWindow()->close();
        f.settle();
        QVERIFY(doc.isNull());
        QCOMPARE(f.read(path), QByteArray("\xE2\x82\xAC" "caf\xC3\xA9\r\n"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("edit");
        // answer is the reply to the save question. dialog is the name picked in the save dialog,
        // or "<cancel>". diskFull limits the file size during the close. savedTo is the name that
        // must hold the edited text. failedName is the name the error box shows.
        QTest::addColumn<int>("answer");       // 0: no question expected
        QTest::addColumn<QString>("dialog");   // "": no dialog, "<cancel>", or a name under the folder
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("savedTo");  // name whose bytes must be the edited text
        QTest::addColumn<QString>("failedName");  // name in the save-error box

        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No), cancel = int(MsgAnswer::Cancel);
        QTest::newRow("unedited: no question") << false << false << 0 << "" << false << true << "" << "";
        QTest::newRow("titled, Yes: saved in place") << false << true << yes << "" << false << true << "page.html" << "";
        // An untitled document has no file to save to, so Yes opens the save dialog.
        QTest::newRow("untitled, Yes: save dialog") << true << true << yes << "saved.html" << false << true
                                                    << "saved.html" << "";
        QTest::newRow("No: closed unsaved") << false << true << no << "" << false << true << "" << "";
        QTest::newRow("Cancel: stays open") << false << true << cancel << "" << false << false << "" << "";
        QTest::newRow("untitled, dialog cancelled") << true << true << yes << "<cancel>" << false << false << ""
                                                    << "";
        // The save in place fails under the size limit: an error box follows the question and the
        // document stays open.
        QTest::newRow("titled, save fails") << false << true << yes << "" << true << false << "" << "page.html";
        // The dialog picks a name in a folder that does not exist, so the save fails and the
        // document stays open.
        QTest::newRow("untitled, save into a missing folder")
            << true << true << yes << "missing/saved.html" << false << false << "" << "missing/saved.html";
    }
    void closeQuestion()
    {
        QFETCH(bool, untitled);
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QFETCH(QString, dialog);
        QFETCH(bool, diskFull);
        QFETCH(bool, closed);
        QFETCH(QString, savedTo);
        QFETCH(QString, failedName);

        // The save dialog opens in lastDirectory, which the dialog check below expects to be the
        // test folder.
        lastDirectory = f.dir().path();
        // Stored filter choice "3", which the dialog request below is checked against.
        SettingsStore::saveSetting("User", "DFilter", "3");
        const QString path = f.write(untitled ? "t.tpl" : "page.html", kPage);
        QPointer<CDocument> doc = f.open(path, untitled);
        QVERIFY(doc);
        const QString nameBefore = doc->LongFileName();
        if (edit) {
            moveCaret(doc->SourceRTB(), 0);
            typeInto(doc->SourceRTB(), "NEW");
        }
        f.mainWindow->calls.clear();
        // answer 0 queues nothing. The unedited row must not ask anything.
        if (answer)
            f.ui().msgAnswers.push_back(MsgAnswer(answer));
        if (dialog == QLatin1String("<cancel>"))
            f.ui().cancelFileDialog();
        else if (!dialog.isEmpty())
            f.ui().answerFiles({f.dir().filePath(dialog)});

        QMdiSubWindow *sub = doc->SourceForm()->subWindow();
        {
            // The limit lives only while the window closes, and only for the full-disk row. A null
            // pointer means no limit.
            std::unique_ptr<FileSizeLimit> full(diskFull ? new FileSizeLimit(8) : nullptr);
            sub->close();
        }
        f.settle();

        // The question.
        if (answer) {
            QVERIFY(!f.ui().messages.isEmpty());
            const MessageRequest &question = f.ui().messages.first();
            QCOMPARE(question.icon, MsgIcon::Question);
            QCOMPARE(question.buttons, MsgButtons::YesNoCancel);
            QCOMPARE(question.title, QStringLiteral("Tagloom"));
            // The question names the document by the name it had before closing. For an untitled
            // one that is "Untitled 1".
            QCOMPARE(question.text, QStringLiteral("The text in [") + nameBefore
                                        + QStringLiteral("] has changed.\r\nDo you want to save the changes?"));
        } else {
            QVERIFY(f.ui().messages.isEmpty());
        }
        // The save dialog, for an untitled document only.
        if (dialog.isEmpty()) {
            QVERIFY(f.ui().fileDialogs.isEmpty());
        } else {
            QCOMPARE(f.ui().fileDialogs.size(), 1);
            const FileDialogRequest &request = f.ui().fileDialogs.first();
            QCOMPARE(request.kind, FileDialogKind::Save);
            QCOMPARE(request.title, QStringLiteral("Save HTML file as"));
            QCOMPARE(request.initDir, f.dir().path());
            QCOMPARE(request.nameFilters, qtNameFilters(documentFileFilter()));
            QCOMPARE(request.filterIndex, 3);
            QVERIFY(request.overwritePrompt);
        }
        // The failure box, and nothing else after the question.
        if (!failedName.isEmpty()) {
            QCOMPARE(f.ui().messages.size(), 2);
            const MessageRequest &box = f.ui().messages.at(1);
            QCOMPARE(box.icon, MsgIcon::Critical);
            QCOMPARE(box.title, QStringLiteral("File Save Error"));
            QCOMPARE(box.text, QStringLiteral("An error occured while saving the file [") + f.dir().filePath(failedName)
                                   + QStringLiteral("]."));
            // The last two log entries are the beep and the error box.
            QCOMPARE(f.ui().log.mid(f.ui().log.size() - 2), (QStringList{"beep", "msgbox File Save Error"}));
        } else if (answer) {
            // A save that worked, and an answer of No, add no message after the question.
            QCOMPARE(f.ui().messages.size(), 1);
        }

        QCOMPARE(doc.isNull(), closed);
        if (!closed) {
            QCOMPARE(doc->LongFileName(), nameBefore);
            QVERIFY(!doc->IsSaved());
            QCOMPARE(f.mainWindow->area->subWindowList().size(), 1);
            QCOMPARE(f.mainWindow->tabStrip1->count(), 1);
            QCOMPARE(f.manager->MyDocuments().Count(), 1);
        } else {
            QCOMPARE(f.mainWindow->area->subWindowList().size(), 0);
            QCOMPARE(f.mainWindow->tabStrip1->count(), 0);
            QCOMPARE(f.manager->MyDocuments().Count(), 0);
        }
        if (savedTo.isEmpty()) {
            QVERIFY(!f.mainWindow->calls.contains(QStringLiteral("updateOpenFileCollection")));
        } else {
            QCOMPARE(f.read(f.dir().filePath(savedTo)), QByteArray("NEW") + kPage);
            // A saved close records its file, by its new name, in the recent files.
            QCOMPARE(f.mainWindow->recentCaptions, QStringList{f.dir().filePath(savedTo)});
        }
        // The file it was opened from is only written by a save in place.
        if (savedTo != QLatin1String("page.html"))
            QCOMPARE(f.read(path), kPage);
    }

    // With two documents, the question about the one that is not active
    // brings it forward, so the recent files get its own name.
    void closeQuestion_recordsTheClosedDocument()
    {
        const QString first = f.write("first.html", kPage);
        CDocument *a = f.open(first);
        typeInto(a->SourceRTB(), "x");
        CDocument *b = f.open(f.write("second.html", kPage));
        // The second document is the active one. The question about the first brings the first
        // forward.
        QCOMPARE(f.mainWindow->area->activeSubWindow(), b->SourceForm()->subWindow());
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        a->CloseDoc();
        f.settle();
        // The recent files get the first document's own name, not the active one's.
        QCOMPARE(f.mainWindow->recentCaptions, QStringList{first});
        QCOMPARE(f.manager->MyDocuments().items(), QList<CDocument *>{b});
    }

    void closeDoc_untitledEditedAsks()
    {
        QPointer<CDocument> doc = f.open(f.write("t.tpl", kPage), true);
        typeInto(doc->SourceRTB(), "x");
        f.ui().msgAnswers.push_back(MsgAnswer::Cancel);
        doc->CloseDoc();
        f.settle();
        // Cancel keeps the document open.
        QVERIFY(!doc.isNull());
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().messages.first().text,
                 QStringLiteral("The text in [Untitled 1] has changed.\r\nDo you want to save the changes?"));
    }

    // The document tells what happens to it, and when; the main window
    // keeps its tab and captions from that alone.
    void reportsWhatHappensInOrder()
    {
        QPointer<CDocument> other = f.open(f.write("other.html", "o"));
        QVERIFY(other);
        QPointer<CDocument> doc = new CDocument;
        doc->setDocumentManager(f.manager.get());
        f.mainWindow->documentWindows->follow(doc);
        doc->setUniqueDocID(f.mainWindow->count);
        QStringList reports;
        // Declared after the variables its handlers write to, so it is destroyed first, and the
        // connections go before those variables do.
        QObject listener;  // goes before what its handlers write to
        connect(doc, &CDocument::opened, &listener, [&](CDocument *d) { reports << "opened " + d->ShortFileName(); });
        connect(doc, &CDocument::nameChanged, &listener, [&](CDocument *d) { reports << "name " + d->LongFileName(); });
        connect(doc, &CDocument::savedStateChanged, &listener,
                [&](CDocument *, bool saved) { reports << (saved ? "saved" : "unsaved"); });
        connect(doc, &CDocument::closing, &listener, [&](CDocument *d) {
            reports << "closing";
            f.mainWindow->steps << "closing " + d->StrUniqueID();
        });
        connect(doc, &CDocument::closed, &listener, [&](CDocument *d) {
            reports << "closed";
            f.mainWindow->steps << "closed, still listed: " + QString::number(f.manager->MyDocuments().Contains(d->StrUniqueID()));
        });

        const QString path = f.write("page.html", kPage);
        QVERIFY(doc->OpenDoc(path, false));
        // The name is reported before opened. A listener that hears opened already finds the name
        // set.
        QCOMPARE(reports, QStringList({"name " + path, "opened page.html"}));
        QCOMPARE(f.mainWindow->tabStrip1->tabText(1), QStringLiteral("page.html"));

        reports.clear();
        typeInto(doc->SourceRTB(), "ab");
        QCOMPARE(reports, QStringList({"unsaved"}));
        const QString renamed = f.dir().filePath("renamed.html");
        QVERIFY(doc->SaveDocAs(renamed));
        // Save As reports the new name before the saved state, and the main window's tab and title
        // follow those reports.
        QCOMPARE(reports, QStringList({"unsaved", "name " + renamed, "saved"}));
        QCOMPARE(f.mainWindow->tabStrip1->tabText(1), QStringLiteral("renamed.html"));
        QCOMPARE(doc->SourceForm()->subWindow()->windowTitle(), renamed);

        // A cancelled close reports nothing.
        reports.clear();
        typeInto(doc->SourceRTB(), "c");
        f.ui().msgAnswers.push_back(MsgAnswer::Cancel);
        doc->CloseDoc();
        f.settle();
        // Only typing reported anything. The cancelled close reported neither closing nor closed.
        QCOMPARE(reports, QStringList({"unsaved"}));

        // The last document: its report comes before the no-document state;
        // its tab goes when it reports itself closed, its MyDocuments entry
        // right after.
        other->CloseDoc();
        f.settle();
        QVERIFY(other.isNull());
        reports.clear();
        f.mainWindow->steps.clear();
        f.ui().msgAnswers.push_back(MsgAnswer::No);
        doc->CloseDoc();
        f.settle();
        QVERIFY(doc.isNull());
        QCOMPARE(reports, QStringList({"closing", "closed"}));
        // The steps run in this order: closing, then the no-document state (menus, panels, forms),
        // then the tab's removal. closed comes last, while MyDocuments still lists the document
        // (1), and the entry goes only after that.
        QCOMPARE(f.mainWindow->steps,
                 (QStringList{"closing TABID1", "disableMenuItems", "panel 5: [Line:]", "panel 6: [Characters:]",
                              "panel 1: [File Saved: No Files Open ]", "unloadFixedForms", "tab removed",
                              "closed, still listed: 1"}));
        QCOMPARE(f.manager->MyDocuments().Count(), 0);
    }

    void lastDocumentClosed_entersNoDocumentState()
    {
        QPointer<CDocument> a = f.open(f.write("a.html", "a"));
        QPointer<CDocument> b = f.open(f.write("b.html", "b"));
        f.mainWindow->calls.clear();
        a->CloseDoc();
        f.settle();
        QVERIFY(a.isNull());
        // Closing a document while another stays open calls nothing on the main window.
        QVERIFY(f.mainWindow->calls.isEmpty());
        QCOMPARE(f.mainWindow->tabStrip1->count(), 1);
        QCOMPARE(f.mainWindow->tabStrip1->tabData(0).toString(), b->StrUniqueID());

        f.mainWindow->steps.clear();
        b->CloseDoc();
        f.settle();
        QVERIFY(b.isNull());
        QCOMPARE(f.mainWindow->calls, (QStringList{"disableMenuItems", "unloadFixedForms"}));
        // The no-document state first, the tab last.
        QCOMPARE(f.mainWindow->steps,
                 (QStringList{"disableMenuItems", "panel 5: [Line:]", "panel 6: [Characters:]",
                              "panel 1: [File Saved: No Files Open ]", "unloadFixedForms", "tab removed"}));
        // Status panels 1, 5 and 6 show the no-document texts.
        QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: No Files Open "));
        QCOMPARE(f.mainWindow->statusPanel(5), QStringLiteral("Line:"));
        QCOMPARE(f.mainWindow->statusPanel(6), QStringLiteral("Characters:"));
        QCOMPARE(f.mainWindow->tabStrip1->count(), 0);
        QCOMPARE(f.manager->MyDocuments().Count(), 0);
        QVERIFY(f.ui().messages.isEmpty());
    }

    void unload_clearsTheSearchWindowsFile()
    {
        auto *find = new NamedForm("find");
        auto *findReplace = new NamedForm("findReplace");
        // Loading the forms makes them the loaded forms by these names.
        find->loadForm();
        findReplace->loadForm();
        // Each form holds the current file under its own property name. Closing the document that
        // was open must clear both.
        find->setProperty("theCurrentFile", "a.html");
        findReplace->setProperty("theCurrentFile2", "a.html");
        CDocument *a = f.open(f.write("a.html", "a"));
        f.open(f.write("b.html", "b"));
        a->CloseDoc();
        f.settle();
        QCOMPARE(find->property("theCurrentFile").toString(), QString());
        QCOMPARE(findReplace->property("theCurrentFile2").toString(), QString());
        QVERIFY(f.ui().messages.isEmpty());
        // The test loaded these forms itself, so it unloads them itself.
        find->unloadForm();
        findReplace->unloadForm();
        f.settle();
    }

    void unload_withoutSearchWindows()
    {
        QVERIFY(!TLForm::loadedForm("find"));
        CDocument *a = f.open(f.write("a.html", "a"));
        a->CloseDoc();
        f.settle();
        QVERIFY(f.ui().messages.isEmpty());
        // Closing a document must not load a search window that was not loaded.
        QVERIFY(!TLForm::loadedForm("find"));
    }

    // ---- The window's load step ----

    void loadStep()
    {
        QVERIFY(f.mainWindow->picture2->isHidden());
        CDocument *doc = f.open(f.write("a.html", "abc"));
        // picture2 is hidden before any document and shown once one is open.
        QVERIFY(!f.mainWindow->picture2->isHidden());
        QCOMPARE(currentWindow, QStringLiteral("editWindow"));
        QCOMPARE(f.mainWindow->count, 1);
        QVERIFY(doc->objTLRichTextBox());
        QCOMPARE(doc->objTLRichTextBox()->HookedRichTextBox(), doc->SourceRTB());
        // 1 is the source view. ChangeMode(2) is the preview.
        QCOMPARE(doc->ViewMode(), 1);
    }

    void loadStep_userColours_data()
    {
        // Colours are longs laid out as 0x00BBGGRR: 0x00102030 is red 0x30, green 0x20, blue 0x10.
        // -1 means not set, and both must be set for the colours to be applied.
        QTest::addColumn<long>("back");
        QTest::addColumn<long>("text");
        QTest::addColumn<bool>("applied");
        QTest::newRow("both set") << 0x00102030L << 0x00A0B0C0L << true;
        QTest::newRow("text not set") << 0x00102030L << -1L << false;
        QTest::newRow("back not set") << -1L << 0x00A0B0C0L << false;
    }
    void loadStep_userColours()
    {
        QFETCH(long, back);
        QFETCH(long, text);
        QFETCH(bool, applied);
        userBackColor = back;
        userTextColor = text;
        // A plain box with the default palette, for the row where no colour is applied.
        QPlainTextEdit plain;
        CDocument *doc = f.open(f.write("a.html", "abc\ndef"));
        const QPalette palette = doc->SourceRTB()->palette();
        if (applied) {
            QCOMPARE(palette.color(QPalette::Base), QColor(0x30, 0x20, 0x10));
            QCOMPARE(palette.color(QPalette::Text), QColor(0xC0, 0xB0, 0xA0));
            // Setting the colours leaves the caret at the start of the text.
            QCOMPARE(doc->SourceRTB()->textCursor().position(), 0);
        } else {
            QCOMPARE(palette.color(QPalette::Base), plain.palette().color(QPalette::Base));
        }
        // Colouring is no edit.
        QVERIFY(doc->IsSaved());
        QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: Yes"));
    }

    void keyDown_takesTheUserTextColour()
    {
        CDocument *doc = f.open(f.write("a.html", "abc"));
        // Set after the open, so only the typed key can apply it. 0x000000FF is red 0xFF.
        userTextColor = 0x000000FF;
        typeInto(doc->SourceRTB(), "x");
        QCOMPARE(doc->SourceRTB()->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
        QCOMPARE(doc->SourceRTB()->toPlainText(), QStringLiteral("xabc"));
    }

    // ---- Views ----

    void changeMode_savedTitledDocumentPreviews()
    {
        const QString path = f.write("page.html", "<html><body>hi</body></html>");
        CDocument *doc = f.open(path);
        editWindow *window = doc->SourceForm();
        QVERIFY(isInFront(window, doc->SourceRTB()));

        // A saved, named document gets a browser in preview mode, named "WebBrowser1".
        doc->ChangeMode(2);
        QCOMPARE(doc->ViewMode(), 2);
        QWebEngineView *browser = doc->PreviewWB();
        QVERIFY(browser);
        QCOMPARE(browser->objectName(), QStringLiteral("WebBrowser1"));
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        // previewedFile maps the browser's URL back to the file's path. The status bar shows that
        // path too.
        QCOMPARE(previewedFile(browser->url()), path);
        QCOMPARE(window->StatusBar1->currentMessage(), path);
        QVERIFY(isInFront(window, browser));
        // The page may take up to 20 seconds to load, and it must load without failing.
        QVERIFY(loaded.wait(20000));
        QCOMPARE(loaded.first().first().toBool(), true);

        // The browser leaves room for the status bar below it.
        const int statusHeight = window->StatusBar1->sizeHint().height();
        // The browser takes the whole window except the status bar's height at the bottom.
        QCOMPARE(browser->geometry(), QRect(0, 0, window->width(), window->height() - statusHeight));
        QCOMPARE(window->StatusBar1->geometry(),
                 QRect(0, window->height() - statusHeight, window->width(), statusHeight));
        QCOMPARE(window->childAt(QPoint(window->width() / 2, window->height() - statusHeight / 2)),
                 window->StatusBar1);

        doc->ChangeMode(1);
        QCOMPARE(doc->ViewMode(), 1);
        QVERIFY(isInFront(window, doc->SourceRTB()));
        // Back in source view, the browser is kept and used again for the next preview.
        QCOMPARE(doc->PreviewWB(), browser);
    }

    void changeMode_unsavedOrUntitledStaysInSource_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::newRow("unsaved") << false;
        QTest::newRow("untitled") << true;
    }
    void changeMode_unsavedOrUntitledStaysInSource()
    {
        QFETCH(bool, untitled);
        CDocument *doc = f.open(f.write("page.html", kPage), untitled);
        if (!untitled)
            typeInto(doc->SourceRTB(), "x");
        doc->ChangeMode(2);
        // The view mode is 2 even though there is no browser and the source box stays in front.
        QCOMPARE(doc->ViewMode(), 2);
        QVERIFY(!doc->PreviewWB());
        QVERIFY(isInFront(doc->SourceForm(), doc->SourceRTB()));
        QVERIFY(doc->SourceForm()->StatusBar1->currentMessage().isEmpty());
        // In preview mode the document does not take the focus.
        f.mainWindow->setFocus();
        // With preview mode set, SetDocFocus does not put the focus in the source box.
        doc->SetDocFocus();
        QVERIFY(QApplication::focusWidget() != doc->SourceRTB());
    }

    void resize_sourceBoxFillsTheWindow()
    {
        CDocument *doc = f.open(f.write("a.html", "a"));
        doc->SourceForm()->subWindow()->resize(420, 310);
        // Lets the window lay out its new size before the box is measured.
        QCoreApplication::processEvents();
        editWindow *window = doc->SourceForm();
        // The source box fills the window's whole client area.
        QCOMPARE(doc->SourceRTB()->geometry(), window->rect());
    }

    // ---- Tabs and activation ----

    void tabsAndWindowsFollowEachOther()
    {
        CDocument *a = f.open(f.write("a.html", "a"));
        CDocument *b = f.open(f.write("b.html", "b"));
        // The most recent document's tab is the current one.
        QCOMPARE(f.mainWindow->tabStrip1->currentIndex(), 1);

        f.mainWindow->tabStrip1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(f.mainWindow->area->activeSubWindow(), a->SourceForm()->subWindow());
        QCOMPARE(QApplication::focusWidget(), a->SourceRTB());

        f.mainWindow->area->setActiveSubWindow(b->SourceForm()->subWindow());
        QCoreApplication::processEvents();
        QCOMPARE(f.mainWindow->tabStrip1->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), b->SourceRTB());
    }

    void clickOnTheSelectedTab_focusesItsSource()
    {
        CDocument *doc = f.open(f.write("a.html", "a"));
        QTabBar *strip = f.mainWindow->tabStrip1;
        QVERIFY(strip->isVisible());
        f.mainWindow->setFocus();
        QVERIFY(QApplication::focusWidget() != doc->SourceRTB());
        // A click on the tab that is already current does not emit currentChanged, so the focus
        // must come from the click itself.
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(0).center());
        QCOMPARE(strip->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), doc->SourceRTB());
    }

    // Keys never reach a source box the preview covers: coming back to a
    // previewed document through its tab or its window and typing leaves
    // its text alone.
    void preview_sourceTakesNoKeys()
    {
        const QString path = f.write("page.html", kPage);
        CDocument *doc = f.open(path);
        CDocument *other = f.open(f.write("other.html", "x"));
        f.mainWindow->tabStrip1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), doc->SourceRTB());
        doc->ChangeMode(2);
        // Switching to preview takes the focus away from the source box.
        QVERIFY(QApplication::focusWidget() != doc->SourceRTB());

        f.mainWindow->tabStrip1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), other->SourceRTB());
        f.mainWindow->tabStrip1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(f.mainWindow->area->activeSubWindow(), doc->SourceForm()->subWindow());
        QVERIFY(QApplication::focusWidget() != doc->SourceRTB());
        // Typing, pasting and Backspace are sent to whatever has the focus, and none of them may
        // reach the covered box.
        QTest::keyClicks(QApplication::focusWidget(), "typed");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(doc->SourceRTB()->toPlainText(), QStringLiteral("<p>old</p>\n"));
        QVERIFY(doc->IsSaved());
        // Even Ctrl+V never reached the main window's edit actions.
        QVERIFY(f.mainWindow->editActions.isEmpty());
        QCOMPARE(f.mainWindow->statusPanel(1), QStringLiteral("File Saved: Yes"));

        // Back in source view the box is there again and takes the keys.
        doc->ChangeMode(1);
        // In source view the box is in front again, and switching tabs away and back gives it the
        // focus.
        QVERIFY(isInFront(doc->SourceForm(), doc->SourceRTB()));
        QCOMPARE(QApplication::focusWidget(), doc->SourceRTB());
        f.mainWindow->tabStrip1->setCurrentIndex(1);
        f.mainWindow->tabStrip1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), doc->SourceRTB());
        moveCaret(doc->SourceRTB(), 0);
        QTest::keyClicks(doc->SourceRTB(), "new");
        QCOMPARE(doc->SourceRTB()->toPlainText(), QStringLiteral("new<p>old</p>\n"));
        QVERIFY(!doc->IsSaved());
    }

    // A second preview after a save shows the text as saved.
    void preview_afterSaveShowsTheSavedText()
    {
        const QString path = f.write("page.html", "<html><body>first</body></html>");
        CDocument *doc = f.open(path);
        // Reads the page's text through the browser's asynchronous call and waits up to 10 seconds
        // for the answer. "<no answer>" means the call never answered.
        auto pageText = [&]() -> QString {
            QString text;
            bool done = false;
            doc->PreviewWB()->page()->toPlainText([&](const QString &t) {
                text = t;
                done = true;
            });
            return QTest::qWaitFor([&] { return done; }, 10000) ? text : QStringLiteral("<no answer>");
        };
        doc->ChangeMode(2);
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(pageText().trimmed(), QStringLiteral("first"));

        doc->ChangeMode(1);
        // The cursor selects "first", so the typed "second" replaces it.
        QTextCursor cursor(doc->SourceRTB()->document()->find(QStringLiteral("first")));
        doc->SourceRTB()->setTextCursor(cursor);
        doc->SourceRTB()->setFocus();
        QTest::keyClicks(doc->SourceRTB(), "second");
        QVERIFY(doc->SaveDoc());
        // Clears the first load, so wait only sees the load of the second preview.
        loaded.clear();
        doc->ChangeMode(2);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(pageText().trimmed(), QStringLiteral("second"));
    }

    // ---- Keys and mouse on the source box ----

    void editKeys_goToTheMainWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The action number the main window gets for the key. -1 means the key is left to the box.
        QTest::addColumn<int>("action");  // -1: not taken
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("Ctrl+V paste") << int(Qt::Key_V) << ctrl << 0;
        QTest::newRow("Ctrl+X cut") << int(Qt::Key_X) << ctrl << 1;
        QTest::newRow("Ctrl+C copy") << int(Qt::Key_C) << ctrl << 2;
        QTest::newRow("Ctrl+A select all") << int(Qt::Key_A) << ctrl << 3;
        QTest::newRow("Ctrl+Z undo") << int(Qt::Key_Z) << ctrl << 4;
        QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
        QTest::newRow("Ctrl+Alt+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier) << -1;
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << -1;
    }
    void editKeys_goToTheMainWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, action);
        CDocument *doc = f.open(f.write("a.html", "abc"));
        // Something to undo, so a Ctrl+Z that the box handled itself would change the text.
        typeInto(doc->SourceRTB(), "x");  // something to undo
        // Caret at 1 with no selection. A Ctrl+A that the box handled would leave a selection
        // behind.
        moveCaret(doc->SourceRTB(), 1);
        f.mainWindow->calls.clear();
        QTest::keyClick(doc->SourceRTB(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (action >= 0) {
            // The main window gets the action exactly once.
            QCOMPARE(f.mainWindow->editActions, QList<int>{action});
            // The box itself did nothing with the key.
            QCOMPARE(doc->SourceRTB()->toPlainText(), QStringLiteral("xabc"));
            QVERIFY(!doc->SourceRTB()->textCursor().hasSelection());
        } else {
            QVERIFY(f.mainWindow->editActions.isEmpty());
        }
    }

    void rightClick_popsUpTheEditorMenu()
    {
        CDocument *doc = f.open(f.write("a.html", "abc"));
        f.mainWindow->calls.clear();
        QWidget *viewport = doc->SourceRTB()->viewport();
        QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
        // A right click asks about the selection first and then pops up the menu, at the click's
        // global position.
        QCOMPARE(f.mainWindow->calls, (QStringList{"checkSelText", "popUpRClickMenu"}));
        QCOMPARE(f.mainWindow->popUpPositions, QList<QPoint>{viewport->mapToGlobal(QPoint(10, 5))});
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
        // A left click adds no call to the two made by the right click.
        QCOMPARE(f.mainWindow->calls.size(), 2);
    }

    // ---- The main window going away with documents open ----

    // The main window releases the document manager before its document
    // windows go: the documents must not reach the released manager then.
    void managerReleasedFirst_documentsLeaveQuietly()
    {
        QPointer<CDocument> a = f.open(f.write("a.html", "a"));
        QPointer<CDocument> b = f.open(f.write("b.html", "b"));
        // The first document is edited and active, yet tearing down must not ask about saving it.
        typeInto(a->SourceRTB(), "x");
        f.mainWindow->area->setActiveSubWindow(a->SourceForm()->subWindow());
        f.manager.reset();
        // The global pointer is cleared along with the fixture's, so nothing can reach the
        // released manager through it.
        objDocManager = nullptr;
        QVERIFY(!a->DocumentManager());
        QVERIFY(!b->DocumentManager());
        f.mainWindow->calls.clear();
        f.mainWindow.reset();
        f.settle();
        QVERIFY(a.isNull());
        QVERIFY(b.isNull());
        QVERIFY(f.ui().messages.isEmpty());
    }

    void mainWindowTornDown_documentsLeaveQuietly()
    {
        QPointer<CDocument> doc = f.open(f.write("a.html", "a"));
        typeInto(doc->SourceRTB(), "x");
        f.mainWindow.reset();
        f.settle();
        QVERIFY(doc.isNull());
        // The manager outlives the main window here, and no document is left listed in it.
        QCOMPARE(f.manager->MyDocuments().Count(), 0);
        QVERIFY(f.ui().messages.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The widgets and the browser need a QApplication, not just a core one.
    QApplication app(argc, argv);
    TestDocument test;
    // Records this file's folder as the test source path, for test data looked up relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_document.moc"
