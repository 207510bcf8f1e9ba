#include "findReplace.h"

#include "CDocument.h"
#include "ClearOfHit.h"
#include "DocumentText.h"
#include "Common.h"
#include "ErrorReport.h"
#include "FindText.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "ReplaceAll.h"
#include "RuntimeError.h"
#include "SearchTarget.h"
#include "SourceBox.h"
#include "Ui.h"
#include "WholeTextOnFocus.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

// The hourglass while a run works; whatever ends the run puts the pointer
// back.
class WaitCursor {
public:
    ~WaitCursor() { off(); }
    void on()
    {
        if (!m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_on = true;
    }
    void off()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = false;
};

namespace {

// The box a run works on, while it is still the active document's: a run
// never goes on in a document that has closed, nor in another one.
QPlainTextEdit *stillSearched(const QPointer<QPlainTextEdit> &box)
{
    CDocument *document = activeDocument();
    if (!box || !document || document->SourceRTB() != box)
        throw objectNotSet();
    return box;
}

const QString kTitle = QStringLiteral("Find and Replace");
const QString kClose = QStringLiteral("&Close");
const QString kCancel = QStringLiteral("&Cancel");

SourceBox *makeTextBox(QWidget *parent, const char *name)
{
    auto *box = new SourceBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Lines wrap at the box's edge; Tab moves on to the next control.
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 2 * box->frameWidth() + 8);
    return box;
}

} // namespace

findReplace::findReplace(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("findReplace"));
    setWindowTitle(kTitle);

    lblFindText = makeFindTextLabel(this);
    txtFindText = makeTextBox(this, "txtFindText");
    lblFindText->setBuddy(txtFindText);
    lblReplace = new QLabel(QStringLiteral("Enter the replacement text."), this);
    lblReplace->setObjectName(QStringLiteral("lblReplace"));
    txtReplace = makeTextBox(this, "txtReplace");
    lblReplace->setBuddy(txtReplace);

    chkWithin = makeCheckBox(this, "chkWithin", QStringLiteral("Replace within &selected range."));
    chkWord = makeCheckBox(this, "chkWord", QStringLiteral("&Whole Word"));
    chkCase = makeCheckBox(this, "chkCase", QStringLiteral("&Match Case"));

    cmdReplaceOne = makeButton(this, "cmdReplaceOne", QStringLiteral("Replace &One"));
    cmdReplaceAll = makeButton(this, "cmdReplaceAll", QStringLiteral("Replace &All"));
    cmdClose = makeButton(this, "cmdClose", kClose);
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("&Help"));

    auto *layout = new QGridLayout(this);
    auto *fields = new QVBoxLayout;
    fields->addWidget(lblFindText);
    fields->addWidget(txtFindText);
    fields->addWidget(lblReplace);
    fields->addWidget(txtReplace);
    fields->addWidget(chkWithin);
    fields->addWidget(chkWord);
    fields->addWidget(chkCase);
    fields->addStretch();
    layout->addLayout(fields, 0, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdReplaceOne);
    buttons->addWidget(cmdReplaceAll);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1);
    layout->setColumnStretch(0, 1);
    resize(480, sizeHint().height());

    connect(chkWithin, &QCheckBox::toggled, this, [this] { guard([this] { chkWithin_Click(); }); });
    connect(txtFindText, &QPlainTextEdit::textChanged, this, [this] { guard([this] { txtFindText_Change(); }); });
    connect(cmdReplaceOne, &QPushButton::clicked, this, [this] { guard([this] { cmdReplaceOne_Click(); }); });
    connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { guard([this] { cmdReplaceAll_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
    new WholeTextOnFocus(txtFindText);
    new WholeTextOnFocus(txtReplace);
}

void findReplace::Form_Load()
{
    m_findKeys = std::make_unique<htmlkeys>();
    m_findKeys->setFileSystem(false);
    m_findKeys->setHookedRTB(txtFindText);
    m_replaceKeys = std::make_unique<htmlkeys>();
    m_replaceKeys->setFileSystem(false);
    m_replaceKeys->setHookedRTB(txtReplace);
    QPlainTextEdit *text1 = searchedSourceBox();
    txtFindText->setPlainText(selectedSourceText(text1));
    theCurrentFile2 = documentCaption(text1);
}

void findReplace::Form_Unload()
{
    m_findKeys.reset();
    m_replaceKeys.reset();
    focusActiveSourceBox();
}

void findReplace::chkWithin_Click()
{
    // Checked, the selection is the range to work in, not the text to find.
    if (chkWithin->isChecked()) {
        txtFindText->clear();
        txtFindText->setFocus();
    } else {
        txtFindText->setPlainText(selectedSourceText(searchedSourceBox()));
    }
}

void findReplace::txtFindText_Change()
{
    searchStart = 0;
    foundPos = 0;
}

void findReplace::cmdReplaceOne_Click()
{
    replaceOne = true;
    replace();
}

void findReplace::cmdReplaceAll_Click()
{
    replaceOne = false;
    replace();
}

void findReplace::cmdClose_Click()
{
    if (cmdClose->text() == kCancel)
        cancelRequested = true;
    else
        unloadForm();
}

void findReplace::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("37.html"));
}

void findReplace::requestCancel()
{
    // Replace One asks at every hit; the dialog must not go while it runs.
    if (!replaceOne)
        cancelRequested = true;
}

void findReplace::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        requestCancel();
        event->ignore();
        return;
    }
    TLForm::closeEvent(event);
}

void findReplace::reject()
{
    if (m_running) {
        requestCancel();
        return;
    }
    TLForm::reject();
}

void findReplace::disableC()
{
    cancelRequested = false;
    for (QWidget *control : std::initializer_list<QWidget *>{txtFindText, txtReplace, chkWord, chkCase, chkWithin,
                                                             cmdReplaceOne, cmdReplaceAll, cmdHelp})
        control->setEnabled(false);
    if (replaceOne) {
        cmdClose->setEnabled(false);
    } else {
        cmdClose->setText(kCancel);
        cmdClose->setEnabled(true);
    }
    // Disabling the main window disables the windows it owns, this one
    // too: a window (unlike a control) may be enabled again on its own.
    if (MainWindowLink *link = mainWindowLink())
        if (QWidget *main = link->widget())
            main->setEnabled(false);
    setEnabled(true);
    if (!replaceOne)
        cmdClose->setFocus();
    m_running = true;
}

void findReplace::enableC()
{
    m_running = false;
    if (MainWindowLink *link = mainWindowLink())
        if (QWidget *main = link->widget())
            main->setEnabled(true);
    for (QWidget *control : std::initializer_list<QWidget *>{txtFindText, txtReplace, chkWord, chkCase, chkWithin,
                                                             cmdReplaceOne, cmdReplaceAll, cmdHelp})
        control->setEnabled(true);
    cmdClose->setText(kClose);
    cmdClose->setEnabled(true);
}

void findReplace::replace()
{
    const QString what = sourceText(txtFindText);
    if (what.isEmpty()) {
        reportEmptyFindText();
        txtFindText->setFocus();
        return;
    }
    QPointer<findReplace> alive(this);
    WaitCursor wait;
    disableC();
    try {
        run(what, wait);
    } catch (...) {
        // The error is reported by the handler's guard; the dialog goes
        // back to its idle state first.
        wait.off();
        if (alive)
            enableC();
        throw;
    }
}

void findReplace::run(const QString &what, WaitCursor &wait)
{
    QPointer<findReplace> alive(this);
    const QString with = sourceText(txtReplace);
    QPlainTextEdit *text1 = searchedSourceBox();
    const QPointer<QPlainTextEdit> target(text1);
    const QString caption = documentCaption(text1);
    if (caption != theCurrentFile2) {
        searchStart = 0;
        theCurrentFile2 = caption;
    }
    int searchEnd = 0;
    if (chkWithin->isChecked()) {
        const FileRange selection = fileSelection(text1);
        searchStart = int(selection.start);
        searchEnd = searchStart + int(selection.length());
    } else {
        searchStart = 0;
        searchEnd = sourceLength(text1);
    }
    clearSelectionLength(text1);
    const int options = findOptions(chkWord->isChecked(), chkCase->isChecked());
    foundPos = 0;
    wait.on();
    const int count = replaceOne ? runReplaceOne(text1, what, with, searchEnd, options, wait)
                                 : runReplaceAll(text1, what, with, searchEnd, options, wait);
    if (!alive)
        return;
    wait.off();
    msgBox(MsgIcon::Information, MsgButtons::OK, QString::number(count) + QStringLiteral(" replacements made."),
           kTitle);
    if (!alive)
        return;
    // The run's document may have gone while the box was up.
    if (target)
        clearSelectionLength(target);
    enableC();
}

int findReplace::runReplaceOne(QPlainTextEdit *text1, const QString &what, const QString &with, int searchEnd,
                               int options, WaitCursor &wait)
{
    QPointer<findReplace> alive(this);
    // The run stays on its document; if that goes, the run ends in an error.
    QPointer<QPlainTextEdit> box(text1);
    const int findLength = int(what.size());
    const int replaceLength = int(with.size());
    const TextFinder finder(what, options);
    int count = 0;
    bool pointerRestored = false;
    while (foundPos != -1) {
        foundPos = findInSourceBox(box, finder, searchStart, searchEnd);
        if (foundPos == -1) {
            searchStart = 0;
            break;
        }
        showHit(box, foundPos, findLength);
        moveClearOfSelection(this, box);
        if (!pointerRestored) {
            wait.off();
            pointerRestored = true;
        }
        const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNoCancel,
                                        QStringLiteral("Replace this instance?"), kTitle);
        if (!alive)
            return count;
        stillSearched(box);
        if (answer == MsgAnswer::Cancel)
            break;
        if (answer == MsgAnswer::Yes) {
            replaceSelText(with, box);
            searchStart = foundPos + replaceLength;
            searchEnd = searchEnd - findLength + replaceLength;
            ++count;
        } else {
            searchStart = foundPos + findLength;
        }
        QCoreApplication::processEvents();
        if (!alive)
            return count;
        stillSearched(box);
    }
    return count;
}

int findReplace::runReplaceAll(QPlainTextEdit *text1, const QString &what, const QString &with, int searchEnd,
                               int options, WaitCursor &wait)
{
    QPointer<findReplace> alive(this);
    QPointer<QPlainTextEdit> box(text1);
    const int findLength = int(what.size());
    const qsizetype shift = with.size() - what.size();
    // One clock for the search and the writing between its stretches:
    // events every eventInterval ms, which is how Cancel and the close box
    // get through.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const LetEventsRun letEventsRun = [&] {
        QCoreApplication::processEvents();
        sinceEvents.restart();
        if (!alive)
            return false;
        stillSearched(box);
        return true;
    };
    // The run counts in the text as it was; the box holds it as the edits
    // written so far left it, lengthened by this much.
    qsizetype lengthened = 0;
    bool firstWrite = true;
    const auto write = [&](std::vector<FileEdit> &edits) {
        if (edits.empty())
            return true;
        qsizetype growth = 0;
        for (FileEdit &edit : edits) {
            growth += edit.text.size() - (edit.to - edit.from);
            edit.from += lengthened;
            edit.to += lengthened;
        }
        // Only the hits change, one undo step for the whole run; the window
        // paints between stretches of it.
        WriteOptions write;
        write.letEventsRun = letEventsRun;
        write.stretchMs = eventInterval;
        write.joinPrevious = !firstWrite;
        write.sinceEvents = &sinceEvents;
        const bool made = writeFileEdits(stillSearched(box), edits, write);
        firstWrite = false;
        lengthened += growth;
        return made && alive;
    };
    // At a hit, the question when Cancel came through.
    // The clock is read at every 16th hit only (a hit costs less than
    // reading the clock), unless events are to run at every hit.
    unsigned hitsSinceClock = 0;
    const auto check = [&](qsizetype hit) {
        const bool clockDue = eventInterval <= 0 || hit < 0 || ++hitsSinceClock % 16 == 0;
        if (clockDue && sinceEvents.elapsed() >= eventInterval && !letEventsRun())
            return false;
        if (hit < 0 || !cancelRequested)
            return true;
        // The hit at hand lies after every edit written.
        showHit(box, int(hit + lengthened), findLength);
        wait.off();
        const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNo,
                                        QStringLiteral("Cancel find and replace?"),
                                        QStringLiteral("Confirm cancel"));
        if (!alive)
            return false;
        stillSearched(box);
        wait.on();
        sinceEvents.restart();
        if (answer == MsgAnswer::Yes)
            return false;
        cancelRequested = false;
        return true;
    };
    // The text is read out of the box stretch by stretch, each stretch
    // after the edits written before it.
    const TextReader read = [&](qsizetype from, qsizetype to) {
        const QTextDocument *document = stillSearched(box)->document();
        return fileTextRange(document, TextPositions(document), from + lengthened, to + lengthened);
    };
    ReplaceAllResult result = replaceAll(fileTextLength(text1->document()), read, what, with, searchStart, searchEnd,
                                         options, check, kReplaceInBoxStretch, false, write);
    if (!alive)
        return result.count;
    stillSearched(box);
    if (!write(result.edits))
        return result.count;
    if (result.count > 0) {
        const qsizetype afterLast = result.lastHit + result.count * shift + what.size();
        selectFileRange(box, afterLast, afterLast);
    }
    if (result.stoppedAt >= 0) {
        foundPos = int(result.stoppedAt + result.count * shift);
        if (result.count > 0)
            searchStart = int(result.lastHit + result.count * shift + what.size());
    } else {
        foundPos = -1;
        searchStart = 0;
    }
    return result.count;
}
