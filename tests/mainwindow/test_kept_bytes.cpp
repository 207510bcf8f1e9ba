// Every command saves the bytes it means to change and no others. Each
// command of the table runs as the user runs it on each file of a small
// corpus; what it should save is computed from the file's own bytes; one
// undo saves the file as it was; and no piece the box shows is longer than
// 10,000 characters. A file added to the corpus runs through every command.

#include "CDocument.h"
#include "Common.h"
#include "DocumentText.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SourceBox.h"
#include "TLForm.h"
#include "findReplace.h"
#include "formatDoc.h"
#include "frmScratchPad.h"
#include "textFormat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

namespace {

// How a file's bytes read as characters and go back: each character of a
// line end stays a character of its own, so that the expected bytes are
// worked out on the text as the file holds it.
struct Codec {
    QString (*decode)(const QByteArray &);
    QByteArray (*encode)(const QString &);
};

const Codec kUtf8{[](const QByteArray &bytes) { return QString::fromUtf8(bytes); },
                  [](const QString &text) { return text.toUtf8(); }};

// One file of the corpus and where the commands work in it, in characters
// of its decoded bytes (a CR LF counts two): the caret for the commands
// that insert, and the stretch the selecting commands select.
struct CorpusFile {
    QString name;
    QByteArray bytes;
    Codec codec;
    qsizetype caret;
    qsizetype selectFrom;
    qsizetype selectTo;
};

// Five short lines, in small letters and capitals; the commands select
// from "b2" to just past the "F" of "F6", over three line ends and a tab,
// and the caret stands at the end of the first line.
CorpusFile shortLines(const QString &name, const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return {name, bytes, kUtf8, text.indexOf(QLatin1String("b2")) + 2, text.indexOf(QLatin1String("b2")),
            text.indexOf(QLatin1String("F6")) + 1};
}

std::vector<CorpusFile> corpus()
{
    std::vector<CorpusFile> files{
        shortLines("CR LF", "a1 b2\r\nC3\tD4\r\n\xC3\x89" "5\r\nF6 g7\r\nh8\r\n"),
        shortLines("LF", "a1 b2\nC3\tD4\n\xC3\x89" "5\nF6 g7\nh8"),
        shortLines("CR only", "a1 b2\rC3\tD4\r\xC3\x89" "5\rF6 g7\rh8\r"),
        shortLines("mixed, CR LF first", "a1 b2\r\nC3\tD4\n\xC3\x89" "5\rF6 g7\r\nh8"),
        shortLines("mixed, CR first", "a1 b2\rC3\tD4\r\n\xC3\x89" "5\nF6 g7\rh8\r\n"),
        shortLines("mixed, LF first", "a1 b2\nC3\tD4\r\n\xC3\x89" "5\rF6 g7\nh8\n"),
        shortLines("no line end", "a1 b2 C3\tD4 \xC3\x89" "5 F6 g7"),
    };
    // One line of 12,002 characters, shown cut after its 10,000th: "b2"
    // starts at the cut. The caret stands at the cut, and the selection
    // runs from before it over two more line ends.
    const QByteArray longLine = QByteArray(9997, 'x') + "a1 b2" + QByteArray(2000, 'y');
    CorpusFile cut = shortLines("a long line with a cut", longLine + "\r\nC3\tD4\n\xC3\x89" "5\rF6 g7");
    cut.caret = 10000;
    cut.selectFrom = 9990;
    files.push_back(cut);
    return files;
}

enum KeptBytesCommand {
    UpperCase,
    LowerCase,
    UpperFirstLetters,
    LowerFirstLetters,
    QuickTextBold,
    Bold,
    Return,
    ReplaceAllWithLineBreak,
    FormatDocument,
    PasteOverSelection,
    PasteByKey,
    ScratchPadAndBack,
    Drop,
};

const char *const kCommandNames[] = {
    "Upper Case", "Lower Case", "Uppercase first letters", "Lowercase first letters", "Quick Text Format, Bold",
    "Bold", "Return", "Replace All, a line break", "Format Document", "Paste over the selection",
    "Shift+Insert over the selection", "Scratch Pad and back", "Drop"};

// Pasted over the selection: a line longer than the box shows whole.
const QString kPasted = QStringLiteral("p1\n") + QString(12000, QLatin1Char('q')) + QStringLiteral("\np2");
const QString kDropped = QStringLiteral("d1\nd2");

// The file's own line end: its first one, CR LF when it has none.
QString lineEndOf(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            return QStringLiteral("\n");
        if (text.at(i) == QLatin1Char('\r'))
            return i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? QStringLiteral("\r\n")
                                                                            : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

// New text as the file writes it: each of its line breaks a line end of
// the file's kind.
QString withLineEnd(QString text, const QString &lineEnd)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), lineEnd);
}

// The first letter of each word (at the start, or after white space) in
// capitals, the rest small; or the first letters small, the rest as it is.
QString firstLetters(QString text, bool upper)
{
    if (upper)
        text = text.toLower();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i == 0 || text.at(i - 1).isSpace())
            text[i] = upper ? text.at(i).toUpper() : text.at(i).toLower();
    return text;
}

// The position in the text the box works with, where a CR LF is one line
// break, of a position in the decoded bytes.
qsizetype inFileText(const QString &decoded, qsizetype at)
{
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < at; ++i)
        if (decoded.at(i) == QLatin1Char('\n') && decoded.at(i - 1) == QLatin1Char('\r'))
            ++pairs;
    return at - pairs;
}

// What the command should leave in the file's text, worked out on its
// decoded bytes.
QString expectedText(KeptBytesCommand command, const QString &text, const CorpusFile &file)
{
    const QString lineEnd = lineEndOf(text);
    const QString before = text.left(file.selectFrom);
    const QString selected = text.mid(file.selectFrom, file.selectTo - file.selectFrom);
    const QString after = text.mid(file.selectTo);
    const QString sameFormat = QStringLiteral("<TITLE>new</TITLE>") + lineEnd + QStringLiteral("<BODY>") + lineEnd
                               + QStringLiteral("<META NAME=\"Generator\" CONTENT=\"Tagloom 32-bit HTML Editor\">")
                               + lineEnd;
    switch (command) {
    case UpperCase: return before + selected.toUpper() + after;
    case LowerCase: return before + selected.toLower() + after;
    case UpperFirstLetters: return before + firstLetters(selected, true) + after;
    case LowerFirstLetters: return before + firstLetters(selected, false) + after;
    case QuickTextBold:
    case Bold: return before + QStringLiteral("<B>") + selected + QStringLiteral("</B>") + after;
    case Return: return text.left(file.caret) + lineEnd + text.mid(file.caret);
    case ReplaceAllWithLineBreak: return QString(text).replace(QLatin1String("b2"), "[" + lineEnd + "]");
    case FormatDocument: return sameFormat + text;
    case PasteOverSelection:
    case PasteByKey: return before + withLineEnd(kPasted, lineEnd) + after;
    case ScratchPadAndBack: return before + withLineEnd("\n\n" + selected, lineEnd) + after;
    case Drop: return text.left(file.caret) + withLineEnd(kDropped, lineEnd) + text.mid(file.caret);
    }
    return text;
}

} // namespace

class TestKeptBytes : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    MDIForm1 *&w = f.w;

    QByteArray saved() { return f.savedBytes(); }

    void run(KeptBytesCommand command, const QString &decoded, const CorpusFile &file)
    {
        QPlainTextEdit *box = w->activeSourceBox();
        const qsizetype from = inFileText(decoded, file.selectFrom);
        const qsizetype to = inFileText(decoded, file.selectTo);
        const qsizetype caret = inFileText(decoded, file.caret);
        const auto select = [&] { selectFileRange(box, from, to); };
        switch (command) {
        case UpperCase:
        case LowerCase:
        case UpperFirstLetters:
        case LowerFirstLetters: {
            const char *items[] = {"mnuTools_FormatText_Case_Upper", "mnuTools_FormatText_Case_Lower",
                                   "mnuFormat_textCase_UfLet", "mnuFormat_textCase_LfLet"};
            select();
            w->action(items[command - UpperCase])->trigger();
            break;
        }
        case QuickTextBold:
            select();
            driveNextModal<textFormat>(f.ui(), [](textFormat *d) {
                d->chkBold->setChecked(true);
                d->cmdInsert->click();
            });
            w->action("mnuFormatText_Quick")->trigger();
            QCOMPARE(f.ui().modalShown.value(0), QString("textFormat"));
            break;
        case Bold:
            select();
            w->action("mnuTools_FormatText_Bold")->trigger();
            break;
        case Return:
            selectFileRange(box, caret, caret);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case ReplaceAllWithLineBreak: {
            w->action("mnuEdit_FindReplace")->trigger();
            auto *d = qobject_cast<findReplace *>(TLForm::loadedForm("findReplace"));
            QVERIFY(d);
            d->txtFindText->setPlainText("b2");
            d->txtReplace->setPlainText("[\n]");
            d->cmdReplaceAll->click();
            d->unloadForm();
            break;
        }
        case FormatDocument:
            driveNextModal<formatDoc>(f.ui(), [](formatDoc *d) {
                d->txtTitle->setText("new");
                d->cmdFinished->click();
            });
            w->action("mnuTools_Format")->trigger();
            break;
        case PasteOverSelection:
            QGuiApplication::clipboard()->setText(kPasted);
            select();
            w->action("mnuEdit_Paste")->trigger();
            break;
        case PasteByKey:
            QGuiApplication::clipboard()->setText(kPasted);
            select();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case ScratchPadAndBack: {
            select();
            w->action("mnuRClick_SendSP")->trigger();
            auto *pad = qobject_cast<frmScratchPad *>(TLForm::loadedForm("frmScratchPad"));
            QVERIFY(pad);
            pad->spRTF1->selectAll();
            pad->spRTF1->copy();
            f.ui().msgAnswers.push_back(MsgAnswer::No);
            pad->unloadForm();
            select();
            w->action("mnuEdit_Paste")->trigger();
            break;
        }
        case Drop: {
            selectFileRange(box, caret, caret);
            box->ensureCursorVisible();
            QMimeData data;
            data.setText(kDropped);
            // A drop goes where the drag entered first.
            const QPoint at = box->cursorRect().center();
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box->viewport(), &drop);
            QVERIFY(drop.isAccepted());
            break;
        }
        }
    }

private slots:
    void init()
    {
        f.setUp();
        fontNames = {"Arial"};
    }
    void cleanup() { f.tearDown(); }

    void commandsKeepTheBytesTheyDoNotName_data()
    {
        QTest::addColumn<int>("fileIndex");
        QTest::addColumn<int>("command");
        const std::vector<CorpusFile> files = corpus();
        for (size_t file = 0; file < files.size(); ++file)
            for (int command = UpperCase; command <= Drop; ++command)
                QTest::addRow("%s: %s", qPrintable(files[file].name), kCommandNames[command])
                    << int(file) << command;
    }
    void commandsKeepTheBytesTheyDoNotName()
    {
        QFETCH(int, fileIndex);
        QFETCH(int, command);
        const CorpusFile file = corpus().at(size_t(fileIndex));
        const QString decoded = file.codec.decode(file.bytes);
        const QByteArray expected = file.codec.encode(expectedText(KeptBytesCommand(command), decoded, file));
        QPlainTextEdit *box = f.openText("page.html", file.bytes);

        run(KeptBytesCommand(command), decoded, file);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(saved(), expected);
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.length() - 1 <= kDisplayLineLimit, qPrintable(QString::number(block.length() - 1)));
        w->action("mnuEdit_Undo")->trigger();
        QCOMPARE(saved(), file.bytes);
    }
};

QTEST_MAIN(TestKeptBytes)
#include "test_kept_bytes.moc"
