/*
 * Builds the Format Document dialog's two pages and moves the document's head and body settings
 * between its boxes and the active source text. Form_Load reads the text with readDocumentFormat,
 * reports each problem, fills the boxes through showValues and places the caret. Finished collects
 * the boxes through shownValues, checks the redirect pair, and writes what rewriteDocumentFormat
 * returns back into the text. An event filter on the boxes sends double clicks on a colour box or
 * the background box to their pickers, and selects a text box's whole content when focus arrives.
 */
#include "formatDoc.h"

#include "CDocument.h"
#include "DocumentText.h"
#include "Common.h"
#include "CommonDialog.h"
#include "CommonPaths.h"
#include "CommonText.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "ImageHtml.h"
#include "InlineHtml.h"
#include "MainWindowLink.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The settings section that the prefill, Slash and LCase options are read from.
const QString User = QStringLiteral("User");
// Put into an empty Generator box when the prefillProgram setting, which defaults to "True",
// allows it.
const QString BuiltInGenerator = QStringLiteral("Tagloom 32-bit HTML Editor");

QLineEdit *lineBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

SourceBox *linesBox(QWidget *parent, const char *name)
{
    auto *box = new SourceBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Tab moves on to the next box instead of being typed into the keyword or description text.
    box->setTabChangesFocus(true);
    // Four lines tall: four times the line spacing, plus the frame on both sides, plus 8 pixels.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 4 + 2 * box->frameWidth() + 8);
    return box;
}

void collapseSelection(QPlainTextEdit *box, int at)
{
    // The cursor is moved without keeping an anchor, so any selection is cleared and only a caret
    // is left at the given position.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(at);
    box->setTextCursor(cursor);
}

} // namespace

formatDoc::formatDoc(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("formatDoc"));
    setWindowTitle(QStringLiteral("Format Document"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *general = new QWidget(SSTab1);
    auto *meta = new QWidget(SSTab1);
    SSTab1->addTab(general, QStringLiteral("&General"));
    SSTab1->addTab(meta, QStringLiteral("&Meta Data"));

    txtTitle = lineBox(general, "txtTitle");
    txtBgGraphic = lineBox(general, "txtBgGraphic");
    // Only the picture dialog that a double click opens sets this box.
    txtBgGraphic->setReadOnly(true);
    txtOnLoad = lineBox(general, "txtOnLoad");
    cboBaseFont = new QComboBox(general);
    cboBaseFont->setObjectName(QStringLiteral("cboBaseFont"));
    cboBaseFont->setEditable(true);
    // A face typed into the box does not join the list.
    cboBaseFont->setInsertPolicy(QComboBox::NoInsert);
    auto *browse = new QLabel(QStringLiteral("(Double click to browse)"), general);
    auto *generalLayout = new QFormLayout;
    generalLayout->addRow(QStringLiteral("Document Title:"), txtTitle);
    generalLayout->addRow(QStringLiteral("Background Graphic:"), txtBgGraphic);
    generalLayout->addRow(QString(), browse);
    generalLayout->addRow(QStringLiteral("onLoad functions:"), txtOnLoad);
    generalLayout->addRow(QStringLiteral("Basefont face:"), cboBaseFont);

    frmColors = new QGroupBox(QStringLiteral("Document Colors"), general);
    frmColors->setObjectName(QStringLiteral("frmColors"));
    auto *colorLayout = new QFormLayout(frmColors);
    for (int i = 0; i < BodyColor::Count; ++i) {
        QLineEdit *box = lineBox(frmColors, "");
        box->setObjectName(QStringLiteral("txtColor(%1)").arg(i));
        box->setToolTip(QStringLiteral("Double click to access the color palette"));
        // The filter turns a double click on this box into the colour palette.
        box->installEventFilter(this);
        // Appended in BodyColor index order, so txtColor[i] holds colour i; showValues,
        // shownValues and eventFilter all depend on that.
        txtColor << box;
    }
    // Listed in the order the page shows them.
    const QList<QPair<int, const char *>> colorRows = {{BodyColor::BgColor, "Background Color:"},
                                                       {BodyColor::Text, "Document Text:"},
                                                       {BodyColor::Link, "Normal Link:"},
                                                       {BodyColor::VLink, "Visited Link:"},
                                                       {BodyColor::ALink, "Active Link:"}};
    for (const auto &row : colorRows)
        colorLayout->addRow(QString::fromLatin1(row.second), txtColor[row.first]);
    auto *generalPage = new QVBoxLayout(general);
    generalPage->addLayout(generalLayout);
    generalPage->addWidget(frmColors);
    generalPage->addStretch();

    txtMetaK = linesBox(meta, "txtMetaK");
    txtMetaA = lineBox(meta, "txtMetaA");
    txtMetaG = lineBox(meta, "txtMetaG");
    txtMetaD = linesBox(meta, "txtMetaD");
    chkCache = new QCheckBox(QStringLiteral("This document should never be cached."), meta);
    chkCache->setObjectName(QStringLiteral("chkCache"));
    txtDelay = lineBox(meta, "txtDelay");
    acceptDigitsOnly(txtDelay);
    txtTarget = lineBox(meta, "txtTarget");
    auto *metaLayout = new QFormLayout(meta);
    metaLayout->addRow(QStringLiteral("Keywords:"), txtMetaK);
    metaLayout->addRow(QStringLiteral("Author:"), txtMetaA);
    metaLayout->addRow(QStringLiteral("Generator:"), txtMetaG);
    metaLayout->addRow(QStringLiteral("Description:"), txtMetaD);
    metaLayout->addRow(chkCache);
    auto *redirect = new QHBoxLayout;
    redirect->addWidget(new QLabel(QStringLiteral("Delay:"), meta));
    redirect->addWidget(txtDelay);
    redirect->addWidget(new QLabel(QStringLiteral("Redirect URL:"), meta));
    redirect->addWidget(txtTarget, 1);
    metaLayout->addRow(redirect);

    // The same boxes as selectsAllOnFocus lists. The colour boxes were filtered above, but because
    // they are not in that list, their text is not selected when focus arrives.
    for (QWidget *box : std::initializer_list<QWidget *>{txtTitle, txtBgGraphic, txtOnLoad, txtMetaA, txtMetaG, txtMetaD, txtMetaK})
        box->installEventFilter(this);

    cmdFinished = dialogButton(this, "cmdFinished", "&Finished");
    cmdCancel = dialogButton(this, "cmdCancel", "&Cancel");
    cmdHelp = dialogButton(this, "cmdHelp", "&Help");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdFinished);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(520, 460);

    // Each click runs through guard, as do the double-click handlers in eventFilter.
    connect(cmdFinished, &QPushButton::clicked, this, [this] { guard([this] { cmdFinished_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { guard([this] { cmdCancel_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
}

void formatDoc::Form_Load()
{
    fillFontCombo(cboBaseFont, true);
    QPlainTextEdit *text1 = activeText1();
    const FormatReading reading = readDocumentFormat(sourceText(text1));
    // Each problem beeps and shows its message. An unclosed element is shown as a warning and also
    // sets abortFormLoad; the other problems are shown as critical errors, and the dialog goes on
    // with what was read.
    for (const FormatProblem &problem : reading.problems) {
        beep();
        if (problem.kind == FormatProblem::NotClosed) {
            msgBox(MsgIcon::Exclamation, MsgButtons::OK, formatProblemText(problem), formatProblemTitle(problem));
            abortFormLoad = true;
        } else {
            msgBox(MsgIcon::Critical, MsgButtons::OK, formatProblemText(problem), formatProblemTitle(problem));
        }
    }

    DocumentFormat values = reading.values;
    // The comparison is exact: only "True" fills an empty author from the user's name, and an
    // absent setting counts as "False".
    if (values.author.isEmpty()
        && SettingsStore::getSetting(User, QStringLiteral("prefillAuthor"), QStringLiteral("False")) == QLatin1String("True"))
        values.author = SettingsStore::getSetting(User, QStringLiteral("name"), QString());
    // With no prefillProgram setting, an empty generator still gets the built-in name.
    if (values.generator.isEmpty()
        && SettingsStore::getSetting(User, QStringLiteral("prefillProgram"), QStringLiteral("True")) == QLatin1String("True"))
        values.generator = BuiltInGenerator;
    showValues(values);
    txtTitle->setFocus();
    // The caret goes to the BODY tag the dialog read, as the reading
    // selected it; without one it stays where it was.
    const qsizetype caret = reading.bodyStart >= 0 ? reading.bodyStart : fileSelection(text1).start;
    // The start and end are the same, so only a caret is placed.
    selectFileRange(text1, caret, caret);
}

void formatDoc::Form_Unload()
{
    // With no active document there is no source box, so nothing is done.
    if (QPlainTextEdit *text1 = activeDocument() ? activeText1() : nullptr)
        collapseSelection(text1, text1->textCursor().position());
}

void formatDoc::showValues(const DocumentFormat &values)
{
    txtTitle->setText(values.title);
    txtBgGraphic->setText(values.bgGraphic);
    txtOnLoad->setText(values.onLoad);
    for (int i = 0; i < BodyColor::Count; ++i) {
        txtColor[i]->setText(values.colors[size_t(i)]);
        // Each box is painted with the colour its text names, as showHexColor reads it.
        paintBox(txtColor[i], showHexColor(values.colors[size_t(i)]));
    }
    // A face read as not applicable leaves the combo's edit text as it was.
    if (values.baseFont != FormatText::NotApplicable)
        cboBaseFont->setEditText(values.baseFont);
    txtMetaK->setPlainText(values.keywords);
    txtMetaA->setText(values.author);
    txtMetaG->setText(values.generator);
    txtMetaD->setPlainText(values.description);
    chkCache->setChecked(values.neverCache);
    txtDelay->setText(values.delay);
    txtTarget->setText(values.target);
}

DocumentFormat formatDoc::shownValues() const
{
    DocumentFormat values;
    values.title = txtTitle->text();
    values.bgGraphic = txtBgGraphic->text();
    values.onLoad = txtOnLoad->text();
    for (int i = 0; i < BodyColor::Count; ++i)
        values.colors[size_t(i)] = txtColor[i]->text();
    // An edited face counts only when it differs from "(n/a)".
    values.baseFont = cboBaseFont->currentText();
    values.keywords = sourceText(txtMetaK);
    values.author = txtMetaA->text();
    values.generator = txtMetaG->text();
    values.description = sourceText(txtMetaD);
    values.neverCache = chkCache->isChecked();
    values.delay = txtDelay->text();
    values.target = txtTarget->text();
    return values;
}

void formatDoc::cmdFinished_Click()
{
    const DocumentFormat values = shownValues();
    // When the check fails, the Meta Data page (index 1) is shown and focus goes to the target box
    // if it is empty, otherwise to the delay box. The dialog stays open and nothing is written.
    if (!redirectComplete(values)) {
        SSTab1->setCurrentIndex(1);
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("Both the target and the delay fields must contain values in order to create a valid redirect."),
               QStringLiteral("Incomplete values"));
        (txtTarget->text().isEmpty() ? txtTarget : txtDelay)->setFocus();
        return;
    }
    QPlainTextEdit *text1 = activeText1();
    const QString before = sourceText(text1);
    // The rewrite is given the end of the current selection. It returns the new text, the edit
    // steps that produce it and the caret position.
    const FormatRewrite after = rewriteDocumentFormat(before, values, int(fileSelection(text1).end));
    // Edits are written only when the text changes, so finishing without a change leaves the
    // document alone.
    if (after.text != before)
        writeFileEdits(text1, composeEdits(after.steps));
    // The caret is moved even when nothing was written.
    selectFileRange(text1, after.caret, after.caret);
    unloadForm();
}

void formatDoc::cmdCancel_Click()
{
    unloadForm();
}

void formatDoc::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("25.html"));
}

void formatDoc::txtColor_DblClick(int index)
{
    const QString color = chooseHexColor(this);
    // The chosen value replaces the box's text, and the box is repainted to match.
    txtColor[index]->setText(color);
    paintBox(txtColor[index], showHexColor(color));
}

void formatDoc::txtBgGraphic_DblClick()
{
    // Uses the main window's shared file dialog, set up here for pictures.
    CommonDialog &dialog = mainWindowLink()->commonDialog();
    setUpPictureDialog(dialog);
    dialog.ShowOpen(this);
    const CDocument *document = activeDocument();
    // The picked file becomes a link target measured from the document's long file name. An absent
    // or untitled document is flagged, and the relative-path, Slash (default "False") and LCase
    // settings are passed along.
    txtBgGraphic->setText(linkFileTarget(dialog.FileName, document ? document->LongFileName() : QString(),
                                         !document || document->IsUntitled(), useRelativePaths(),
                                         SettingsStore::getSetting(User, QStringLiteral("Slash"), QStringLiteral("False")),
                                         SettingsStore::getSetting(User, QStringLiteral("LCase"), QString())));
}

bool formatDoc::selectsAllOnFocus(QObject *box) const
{
    return box == txtTitle || box == txtBgGraphic || box == txtOnLoad || box == txtMetaA || box == txtMetaG
        || box == txtMetaD || box == txtMetaK;
}

bool formatDoc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A watched object that is not a line edit casts to null, which is not in txtColor, so
        // indexOf gives -1.
        const int color = int(txtColor.indexOf(qobject_cast<QLineEdit *>(watched)));
        if (color >= 0) {
            guard([this, color] { txtColor_DblClick(color); });
            // Consuming the double click stops the box from also selecting a word.
            return true;
        }
        if (watched == txtBgGraphic) {
            guard([this] { txtBgGraphic_DblClick(); });
            return true;
        }
    }
    // Double clicks on the colour and background boxes have already returned above. For the listed
    // boxes, all text is selected when focusArrivesByMove accepts the event.
    if (selectsAllOnFocus(watched) && focusArrivesByMove(event)) {
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            selectAllText(line);
        else if (auto *lines = qobject_cast<QPlainTextEdit *>(watched))
            selectAllText(lines);
    }
    // Any event not consumed above goes on to TLForm's filter.
    return TLForm::eventFilter(watched, event);
}
