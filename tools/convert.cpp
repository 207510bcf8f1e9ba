/*
 * Builds the Convert Special Characters dialog and runs its conversion over the active document's
 * source box. The constructor lays out the two direction options, the start and finish labels, the
 * progress bar and the buttons, and sends every click through guard. cmdConvert_Click disables the
 * dialog and the main window, sets m_converting and calls convertSpecialChars. That function reads
 * the whole text, gathers each replacement in a LineEditMerger while moving the bar, writes the
 * edits at once, reports the count and unloads the dialog. closeEvent turns away only
 * window-system closes while m_converting is set.
 */
#include "convert.h"

#include "CDocument.h"
#include "DocumentText.h"
#include "Common.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "SpecialChars.h"
#include "Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const char *caption)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    // Entities show as written: no "&" is ever taken for a mnemonic or
    // the start of markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default: a button taking the focus does not become the one Enter presses.
    button->setAutoDefault(false);
    return button;
}

// Keeps the caret where it is and drops only the selected range.
void collapseSelection(QPlainTextEdit *box)
{
    QTextCursor cursor = box->textCursor();
    cursor.clearSelection();
    box->setTextCursor(cursor);
}

} // namespace

convert::convert(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("convert"));
    setWindowTitle(QStringLiteral("Convert Special Characters"));

    Frame1 = new QGroupBox(QStringLiteral("Conversion type"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char *options[2] = {"Character to HTML value", "HTML value to character"};
    auto *frameLayout = new QVBoxLayout(Frame1);
    // i is captured by value, so each option reports its own index to optType_Click.
    for (int i = 0; i < 2; ++i) {
        optType[i] = new QRadioButton(QString::fromLatin1(options[i]), Frame1);
        optType[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        frameLayout->addWidget(optType[i]);
        connect(optType[i], &QRadioButton::clicked, this, [this, i] { guard([this, i] { optType_Click(i); }); });
    }
    // Option 0 starts checked, which matches the captions given to lblStart and lblFinish below.
    optType[0]->setChecked(true);

    lblStart = makeLabel(this, "lblStart", "Converting special character:");
    lblStartString = makeLabel(this, "lblStartString", "");
    lblFinish = makeLabel(this, "lblFinish", "to HTML value:");
    lblFinishString = makeLabel(this, "lblFinishString", "");
    lblProgress = makeLabel(this, "lblProgress", "Progress:");
    // The captions are hidden until a conversion starts, and their string partners start empty.
    lblStart->hide();
    lblFinish->hide();
    progBar1 = new QProgressBar(this);
    progBar1->setObjectName(QStringLiteral("progBar1"));
    progBar1->setTextVisible(false);

    cmdConvert = makeButton(this, "cmdConvert", "Con&vert");
    cmdClose = makeButton(this, "cmdClose", "&Close");
    cmdHelp = makeButton(this, "cmdHelp", "&Help");

    auto *grid = new QGridLayout;
    grid->addWidget(lblStart, 0, 0);
    grid->addWidget(lblStartString, 0, 1);
    grid->addWidget(lblFinish, 1, 0);
    grid->addWidget(lblFinishString, 1, 1);
    grid->addWidget(lblProgress, 2, 0);
    grid->addWidget(progBar1, 2, 1);
    grid->setColumnStretch(1, 1);
    // The labels keep their place while hidden, so nothing moves when a
    // conversion shows them.
    for (QLabel *label : {lblStart, lblFinish}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    lblStartString->setMinimumWidth(90);
    progBar1->setMinimumWidth(200);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdConvert);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cmdConvert, &QPushButton::clicked, this, [this] { guard([this] { cmdConvert_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
}

// Only the captions change here; the direction is read from optType[0]->isChecked() when the run
// starts.
void convert::optType_Click(int index)
{
    if (index == 0) {
        lblStart->setText(QStringLiteral("Converting special character:"));
        lblFinish->setText(QStringLiteral("to HTML value:"));
    } else {
        lblStart->setText(QStringLiteral("Converting HTML value:"));
        lblFinish->setText(QStringLiteral("to special character:"));
    }
}

void convert::cmdConvert_Click()
{
    setEnabled(false);
    cmdConvert->setEnabled(false);
    cmdClose->setEnabled(false);
    lblStart->show();
    lblFinish->show();
    // Lets the disabled controls and the shown captions paint before the long run holds the
    // thread.
    QCoreApplication::processEvents();
    MainWindowLink *link = mainWindowLink();
    QWidget *mainWindow = link ? link->widget() : nullptr;
    if (mainWindow)
        mainWindow->setEnabled(false);
    // Set before the run so that closeEvent turns away the window manager's close for as long as
    // it lasts.
    m_converting = true;
    try {
        convertSpecialChars(*this);
    } catch (...) {
        // A failed run leaves the dialog as it was before it, so that it
        // can be closed or tried again; the error is reported by the caller.
        m_converting = false;
        setEnabled(true);
        cmdConvert->setEnabled(true);
        cmdClose->setEnabled(true);
        if (mainWindow)
            mainWindow->setEnabled(true);
        throw;
    }
    // On success the dialog stays disabled, because convertSpecialChars has already unloaded it.
    m_converting = false;
    if (mainWindow)
        mainWindow->setEnabled(true);
}

void convert::cmdClose_Click()
{
    unloadForm();
}

void convert::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("21.html"));
}

void convert::closeEvent(QCloseEvent *event)
{
    // A conversion cannot be cancelled: the window manager's close button
    // waits until it has finished and closed the dialog itself.
    if (m_converting && event->spontaneous()) {
        event->ignore();
        return;
    }
    TLForm::closeEvent(event);
}

void convertSpecialChars(convert &dialog)
{
    // Held weakly: the pending events the progress lets run must not leave
    // us writing into a box that has gone.
    const QPointer<QPlainTextEdit> text1 = activeText1();
    collapseSelection(text1);
    // Sets up the bar before last is read from its maximum, so progress maps onto whatever range
    // it chose.
    initConvertProgress(dialog.progBar1);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const SpecialCharDirection direction =
        dialog.optType[0]->isChecked() ? SpecialCharDirection::ToEntities : SpecialCharDirection::ToCharacters;
    const QList<SpecialCharEntry> &table = specialCharTable();
    // An entry below zero means there is no pair to show; otherwise Char and Code swap sides with
    // the direction.
    auto showPair = [&](int entry) {
        if (entry < 0)
            return;
        const SpecialCharEntry &pair = table.at(entry);
        const bool toEntities = direction == SpecialCharDirection::ToEntities;
        dialog.lblStartString->setText(toEntities ? pair.Char : pair.Code);
        dialog.lblFinishString->setText(toEntities ? pair.Code : pair.Char);
    };
    const int last = dialog.progBar1->maximum();

    // Returns false once the box has gone, and each caller turns that into objectNotSet.
    const LetEventsRun letEventsRun = [&] {
        QCoreApplication::processEvents();
        return !text1.isNull();
    };
    // Setting the run up (the windows disabled, the pointer changed) took
    // time of its own: events run before the reading starts its stretches.
    if (!letEventsRun())
        throw objectNotSet();
    // The text is read once, and every position the edits use counts in this snapshot.
    const QString before = fileText(text1->document(), letEventsRun);
    if (!text1)
        throw objectNotSet();
    // Only the converted characters change, a line's changes in one edit.
    const bool toEntities = direction == SpecialCharDirection::ToEntities;
    LineEditMerger edits(before);
    const SpecialCharTally result = specialCharEdits(
        before, direction,
        [&](qsizetype at, qsizetype length, int entry) {
            const SpecialCharEntry &pair = table.at(entry);
            edits.add(at, at + length, toEntities ? pair.Code : pair.Char);
        },
        [&](qsizetype done, qsizetype total, int entry) {
            // For example, done 250 of total 1000 with last 100 sets the bar to 25; an empty text
            // (total 0) shows it full.
            dialog.progBar1->setValue(total > 0 ? int(done * last / total) : last);
            showPair(entry);
            QCoreApplication::processEvents();
        },
        kWriteStretchMs);
    // When nothing matched, no write is made, so the box gets no undo step.
    if (result.count > 0) {
        showPair(result.lastEntry);
        dialog.progBar1->setValue(last);
        QCoreApplication::processEvents();
        if (!text1)
            throw objectNotSet();
        // One undo step; the window paints between stretches of it.
        WriteOptions write;
        write.letEventsRun = letEventsRun;
        writeFileEdits(text1, edits.take(), write);
        if (!text1)
            throw objectNotSet();
        // An empty range at result.caret, which leaves the caret there with nothing selected.
        selectFileRange(text1, result.caret, result.caret);
    }

    // The pointer is restored before the message box, so the user answers it with the normal
    // pointer.
    dialog.progBar1->setValue(dialog.progBar1->minimum());
    QApplication::restoreOverrideCursor();
    msgBox(MsgIcon::Information, MsgButtons::OK, QString::number(result.count) + QStringLiteral(" replacements made."),
           QStringLiteral("Special Character Conversion"));
    // The message box runs its own event loop, during which the document can close, so the box is
    // checked again.
    if (text1)
        collapseSelection(text1);
    // A close that is not spontaneous, so closeEvent lets it through.
    dialog.unloadForm();
}
