// Every command saves the bytes it means to change and no others. Each
// command of the table runs as the user runs it on each file of a small
// corpus (line ends of every kind, long lines, Latin-1, UTF-8 with stray
// bytes, UTF-16 of both byte orders); what it should save is computed from
// the file's own bytes, read and written in the file's encoding; one undo
// saves the file as it was; and no piece the box shows is longer than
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
#include <QtEndian>
#include <QtTest>
#include <algorithm>

namespace {

// A byte of a UTF-8 file that is no part of a UTF-8 character stands in
// the text for itself as a lone U+DC80 to U+DCFF, as the box keeps it.
bool isStray(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

QString utf8KeepingStrays(const QByteArray &bytes)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype length = uchar(bytes.at(at)) < 0x80 ? 1 : 0;
        for (qsizetype n = 2; !length && n <= 4 && at + n <= bytes.size(); ++n) {
            const QByteArray sequence = bytes.mid(at, n);
            const QString c = QString::fromUtf8(sequence);
            if (!c.contains(QChar::ReplacementCharacter) && c.toUtf8() == sequence
                && (c.size() == 1 || (c.size() == 2 && c.at(0).isHighSurrogate())))
                length = n;
        }
        if (length) {
            text += QString::fromUtf8(bytes.mid(at, length));
            at += length;
        } else {
            text += QChar(char16_t(0xDC00 | uchar(bytes.at(at++))));
        }
    }
    return text;
}

QByteArray utf8WithStrays(const QString &text)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (isStray(text.at(at)))
            bytes += char(text.at(at).unicode() & 0xFF);
        else if (text.at(at).isHighSurrogate() && at + 1 < text.size())
            bytes += QStringView(text).sliced(at++, 2).toUtf8();
        else
            bytes += QStringView(text).sliced(at, 1).toUtf8();
    }
    return bytes;
}

// A UTF-8 file with a byte-order mark: the mark is none of the text.
const char kUtf8Mark[] = "\xEF\xBB\xBF";

QString utf8AfterMark(const QByteArray &bytes)
{
    return utf8KeepingStrays(bytes.mid(3));
}

QByteArray utf8WithMark(const QString &text)
{
    return kUtf8Mark + utf8WithStrays(text);
}

template <QSysInfo::Endian order>
QString fromUtf16(const QByteArray &bytes)
{
    QString text;
    for (qsizetype at = 2; at + 1 < bytes.size(); at += 2)
        text += QChar(order == QSysInfo::LittleEndian ? qFromLittleEndian<quint16>(bytes.constData() + at)
                                                      : qFromBigEndian<quint16>(bytes.constData() + at));
    return text;
}

template <QSysInfo::Endian order>
QByteArray toUtf16(const QString &text)
{
    QByteArray bytes = order == QSysInfo::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        char unit[2];
        if (order == QSysInfo::LittleEndian)
            qToLittleEndian<quint16>(c.unicode(), unit);
        else
            qToBigEndian<quint16>(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

bool holdsAll(const QString &)
{
    return true;
}

// How a file's bytes read as characters and go back: each character of a
// line end stays a character of its own, so that the expected bytes are
// worked out on the text as the file holds it. `holds` tells whether the
// encoding can write a text; a text it cannot is saved as UTF-8 once the
// user says so.
struct Codec {
    QString (*decode)(const QByteArray &);
    QByteArray (*encode)(const QString &);
    bool (*holds)(const QString &) = holdsAll;
};

const Codec kUtf8{utf8KeepingStrays, utf8WithStrays};
const Codec kUtf8WithMark{utf8AfterMark, utf8WithMark};
const Codec kLatin1{[](const QByteArray &bytes) { return QString::fromLatin1(bytes); },
                    [](const QString &text) { return text.toLatin1(); },
                    [](const QString &text) {
                        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
                    }};
// With the byte-order mark the file begins with.
const Codec kUtf16Le{fromUtf16<QSysInfo::LittleEndian>, toUtf16<QSysInfo::LittleEndian>};
const Codec kUtf16Be{fromUtf16<QSysInfo::BigEndian>, toUtf16<QSysInfo::BigEndian>};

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
CorpusFile shortLines(const QString &name, const QByteArray &bytes, const Codec &codec = kUtf8)
{
    const QString text = codec.decode(bytes);
    return {name, bytes, codec, text.indexOf(QLatin1String("b2")) + 2, text.indexOf(QLatin1String("b2")),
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
    // A line of 12,000 characters and more, shown cut after its 10,000th.
    // The caret stands at the cut, and the selection runs from before it
    // over two more line ends.
    const auto withCut = [&files](CorpusFile file, qsizetype caret) {
        file.caret = caret;
        file.selectFrom = 9990;
        files.push_back(file);
    };
    // "b2" starts at the cut.
    const QByteArray longLine = QByteArray(9997, 'x') + "a1 b2" + QByteArray(2000, 'y');
    withCut(shortLines("a long line with a cut", longLine + "\r\nC3\tD4\n\xC3\x89" "5\rF6 g7"), 10000);

    // "\xE9" in the selection goes to capitals and stays Latin-1; "\xFC"
    // and "\xF1" around it stay as they are.
    files.push_back(shortLines("Latin-1, mixed", "a1\xFC b2\nC3\tD\xE9" "4\r\n\xC9" "5\rF6 g7\nh8 \xF1", kLatin1));
    // "\xFF" (y with diaeresis) in capitals is no Latin-1 character: the
    // file is saved as UTF-8 when the user says so.
    files.push_back(shortLines("Latin-1, a letter whose capital it has not",
                               "a1 b2\r\nC3\t\xFF" "D4\r\n\xE9" "5\r\nF6 g7\r\nh8 \xF1\r\n", kLatin1));
    // A stray byte before the selection and one inside it, at a word's
    // start; enough UTF-8 letters around them that the file reads as UTF-8.
    files.push_back(shortLines("UTF-8 with stray bytes",
                               "a1 \xFF b2\r\nC3\t\x80" "D4\r\n\xC3\x89" "5\r\nF6 g7\r\nh8 \xC3\xA9\xE2\x82\xAC\r\n"));
    // More stray bytes than UTF-8 letters, but the byte-order mark says
    // UTF-8.
    files.push_back(shortLines("UTF-8 with a byte-order mark and stray bytes",
                               kUtf8Mark + QByteArray("a1 \xFF b2\r\nC3\t\x80" "D4\nE5\r\nF6 g7\r\nh8\r\n"),
                               kUtf8WithMark));
    // An emoji outside the selection, a euro sign in it: each unit in the
    // file's byte order.
    files.push_back(shortLines("UTF-16 LE, mixed, CR LF first",
                               kUtf16Le.encode(QString::fromUtf8("a1 b2\r\nC3\tD\u00E94\n\u20AC5\rF6 g7 "
                                                                 "\U0001F600\r\nh8\r\n")),
                               kUtf16Le));
    files.push_back(shortLines("UTF-16 BE, LF",
                               kUtf16Be.encode(QString::fromUtf8("a1 b2\nC3\t\U0001F600D\u00E94\n\u00C95\nF6 g7"
                                                                 "\nh8 \u20AC")),
                               kUtf16Be));
    // The cut falls inside the emoji's pair of units: the line is cut
    // before it, and the caret stands after it.
    withCut(shortLines("UTF-16 LE, a long line cut before an emoji",
                       kUtf16Le.encode(QString(9999, QLatin1Char('x')) + QString::fromUtf8("\U0001F600a1 b2")
                                       + QString(2000, QLatin1Char('y')) + QString::fromUtf8("\r\nC3\tD4\n\u00C95\rF6 g7")),
                       kUtf16Le),
            10001);
    // A stray byte just before the cut, in the selection.
    withCut(shortLines("UTF-8, a stray byte before a cut",
                       QByteArray(9999, 'x') + "\xFF\xC3\xA9\xC3\xA9 b2" + QByteArray(2000, 'y')
                           + "\r\nC3\tD4\n\xC3\x89" "5\rF6 g7\xFE"),
            10000);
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

// The text in another case, its stray bytes kept: meanwhile each stands
// as a private-use character, which has no case (the toolkit would make a
// lone surrogate U+FFFD).
template <typename Change>
QString changeCase(QString text, Change change)
{
    for (QChar &c : text)
        if (isStray(c))
            c = QChar(char16_t(0xE000 | (c.unicode() & 0xFF)));
    text = change(text);
    for (QChar &c : text)
        if (c.unicode() >= 0xE080 && c.unicode() <= 0xE0FF)
            c = QChar(char16_t(0xDC00 | (c.unicode() & 0xFF)));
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
    case UpperCase: return before + changeCase(selected, [](const QString &t) { return t.toUpper(); }) + after;
    case LowerCase: return before + changeCase(selected, [](const QString &t) { return t.toLower(); }) + after;
    case UpperFirstLetters:
        return before + changeCase(selected, [](const QString &t) { return firstLetters(t, true); }) + after;
    case LowerFirstLetters:
        return before + changeCase(selected, [](const QString &t) { return firstLetters(t, false); }) + after;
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
    void init() { f.setUp({"Arial"}); }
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
        QCOMPARE(file.codec.encode(decoded), file.bytes);
        const QString changed = expectedText(KeptBytesCommand(command), decoded, file);
        // A Latin-1 file that has come to hold a character Latin-1 has not
        // is saved as UTF-8 when the user answers Yes, and stays UTF-8.
        const bool held = file.codec.holds(changed);
        const Codec &savedAs = held ? file.codec : kUtf8;
        QPlainTextEdit *box = f.openText("page.html", file.bytes);

        run(KeptBytesCommand(command), decoded, file);
        if (QTest::currentTestFailed())
            return;
        f.ui().clearRecords();
        if (!held)
            f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        QCOMPARE(f.savedBytes(), savedAs.encode(changed));
        QCOMPARE(f.ui().log, (held ? QStringList() : QStringList{"beep", "msgbox File Encoding"}));
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.length() - 1 <= kDisplayLineLimit, qPrintable(QString::number(block.length() - 1)));
        w->action("mnuEdit_Undo")->trigger();
        QCOMPARE(f.savedBytes(), savedAs.encode(decoded));
        QCOMPARE(f.ui().log.size(), held ? 0 : 2);
    }
};

QTEST_MAIN(TestKeptBytes)
#include "test_kept_bytes.moc"
