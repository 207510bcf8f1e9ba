/*
 * Finds text in the active document's source box, one hit per click. Form_Load sets the range to
 * the whole source, records the document's caption, fills the list from the Find_Hist settings
 * section and copies any selected text into the combo. cmdFind_Click searches from searchStart up
 * to searchEnd and selects the hit. It then moves searchStart past the hit and changes the
 * button's caption to Find Next. Editing the text, a miss or a change of document caption sends
 * the next search back to the start. The button's caption also serves as state, telling a fresh
 * search from a further one.
 */
#include "find.h"

#include "CDocument.h"
#include "ClearOfHit.h"
#include "Common.h"
#include "ErrorReport.h"
#include "FindText.h"
#include "HtmlHelp.h"
#include "SearchTarget.h"
#include "SettingsStore.h"
#include "Ui.h"
#include "WholeTextOnFocus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kHistorySection = QStringLiteral("Find_Hist");
const QString kHistoryKey = QStringLiteral("FindItem");
// cmdFind_Click compares the button's text with this caption to decide whether a search is fresh.
const QString kFreshSearch = QStringLiteral("&Find");
const QString kNextSearch = QStringLiteral("Find &Next");

} // namespace

find::find(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("find"));
    setWindowTitle(QStringLiteral("Find"));

    lblFindText = makeFindTextLabel(this);
    cboFindText = new QComboBox(this);
    cboFindText->setObjectName(QStringLiteral("cboFindText"));
    cboFindText->setEditable(true);
    // The list is the history alone: Enter searches, it adds nothing, and
    // nothing completes what the user types.
    cboFindText->setInsertPolicy(QComboBox::NoInsert);
    cboFindText->setCompleter(nullptr);
    cboFindText->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboFindText->setMinimumContentsLength(28);
    lblFindText->setBuddy(cboFindText);

    chkWord = makeCheckBox(this, "chkWord", QStringLiteral("&Whole Word"));
    chkCase = makeCheckBox(this, "chkCase", QStringLiteral("&Match Case"));

    cmdFind = makeButton(this, "cmdFind", kFreshSearch);
    // The default button, so Enter in the combo searches.
    cmdFind->setDefault(true);
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"));
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("&Help"));
    // Wide enough for both captions of the Find button.
    cmdFind->setMinimumWidth(cmdFind->fontMetrics().horizontalAdvance(QStringLiteral("Find Next")) + 32);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblFindText, 0, 0);
    layout->addWidget(cboFindText, 1, 0);
    auto *options = new QVBoxLayout;
    options->addWidget(chkWord);
    options->addWidget(chkCase);
    options->addStretch();
    layout->addLayout(options, 2, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdFind);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1, 3, 1);
    layout->setColumnStretch(0, 1);

    connect(cboFindText, &QComboBox::editTextChanged, this, [this] { guard([this] { cboFindText_Change(); }); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { guard([this] { cmdFind_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
    new WholeTextOnFocus(cboFindText);
}

// theCurrentFile lets cmdFind_Click notice that another document has become the one searched.
void find::Form_Load()
{
    QPlainTextEdit *text1 = searchedSourceBox();
    searchStart = 0;
    searchEnd = sourceLength(text1);
    theCurrentFile = documentCaption(text1);
    fillFindHist();
    const QString selected = selectedSourceText(text1);
    // With nothing selected, the combo keeps the text it had.
    if (!selected.isEmpty())
        cboFindText->setEditText(selected);
}

void find::Form_Unload()
{
    focusActiveSourceBox();
}

void find::fillFindHist()
{
    // Filling the list leaves the text to find as it was.
    const QSignalBlocker quiet(cboFindText);
    // The blocker also stops editTextChanged, so filling the list does not reset the search
    // through cboFindText_Change.
    const QString text = cboFindText->currentText();
    for (const auto &entry : SettingsStore::getAllSettings(kHistorySection))
        cboFindText->addItem(entry.second);
    // No history item stays chosen; the line below puts back the text that was typed.
    cboFindText->setCurrentIndex(-1);
    cboFindText->setEditText(text);
}

// Keys run FindItem1 to FindItem5. With three stored, the text goes under FindItem4. With five
// stored, it goes under FindItem1, stored values 0 to 3 (in the order getAllSettings returns them)
// go under FindItem2 to FindItem5, and value 4 is dropped.
void find::addFindToReg(const QString &text)
{
    const QList<QPair<QString, QString>> stored = SettingsStore::getAllSettings(kHistorySection);
    const int n = int(stored.size());
    if (n == 0) {
        SettingsStore::saveSetting(kHistorySection, kHistoryKey + QLatin1Char('1'), text);
    } else if (n < 5) {
        SettingsStore::saveSetting(kHistorySection, kHistoryKey + QString::number(n + 1), text);
    } else {
        // Full: the newest goes first and the others move down one key.
        QList<QPair<QString, QString>> entries = {{kHistoryKey + QLatin1Char('1'), text}};
        for (int i = 2; i <= n; ++i)
            entries.append({kHistoryKey + QString::number(i), stored.at(i - 2).second});
        for (const auto &entry : entries)
            SettingsStore::saveSetting(kHistorySection, entry.first, entry.second);
    }
}

// Checks the combo's items, which include texts inserted this session, not the settings store.
bool find::IsInFindHist(const QString &text) const
{
    for (int i = 0; i < cboFindText->count(); ++i)
        if (cboFindText->itemText(i) == text)
            return true;
    return false;
}

// Any edit makes the next search a fresh one from the start of the range.
void find::cboFindText_Change()
{
    searchStart = 0;
    foundPos = 0;
    cmdFind->setText(kFreshSearch);
}

void find::cmdFind_Click()
{
    const QString text = cboFindText->currentText();
    if (text.isEmpty()) {
        reportEmptyFindText();
        cboFindText->setFocus();
        return;
    }
    QPlainTextEdit *text1 = searchedSourceBox();
    const QString caption = documentCaption(text1);
    // Another document is active, so the range becomes the whole of its text.
    if (caption != theCurrentFile) {
        searchStart = 0;
        searchEnd = sourceLength(text1);
        foundPos = 0;
        theCurrentFile = caption;
    }
    if (!IsInFindHist(text))
        addFindToReg(text);
    // Only a fresh search puts the text at the top of the list; the blocker keeps that from
    // resetting the search as an edit would.
    if (cmdFind->text() == kFreshSearch) {
        const QSignalBlocker quiet(cboFindText);
        cboFindText->insertItem(0, text);
        cboFindText->setEditText(text);
    }
    clearSelectionLength(text1);
    const int options = findOptions(chkWord->isChecked(), chkCase->isChecked());
    foundPos = findInSourceBox(text1, TextFinder(text, options), searchStart, searchEnd);
    if (foundPos >= 0) {
        showHit(text1, foundPos, int(text.size()));
        moveClearOfSelection(this, text1);
        // For example, a hit of "abc" at 40 makes the next search start at 43, so overlapping hits
        // are skipped.
        searchStart = foundPos + int(text.size());
        cmdFind->setText(kNextSearch);
        return;
    }
    cmdFind->setText(kFreshSearch);
    msgBox(MsgIcon::Information, MsgButtons::OK, QStringLiteral("Search string not found."),
           QStringLiteral("Find Results"));
    // searchEnd is kept; the next search covers the same range from its start.
    searchStart = 0;
}

void find::cmdClose_Click()
{
    unloadForm();
}

void find::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("36.html"));
}
