/*
 * Builds the Quick Text Format dialog and turns its controls into formatted text. Form_Load
 * creates an htmlkeys helper hooked to the user's text box, copies the insertion target's
 * selection into that box, fills the size and font lists and checks Left alignment. The colour
 * button, font list, alignment and style boxes only gather choices. On Insert, chosenFormat
 * collects them into a QuickTextFormat, formattedText wraps the box's text with it, and the result
 * replaces the target's selection before the form unloads.
 */
#include "textFormat.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonText.h"
#include "DialogControls.h"
#include "DocumentText.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "SourceBox.h"
#include "Ui.h"
#include "htmlkeys.h"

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
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// This marks "nothing chosen" both in the colour label and in the font list; chosenFormat and
// cboFont_Click compare against it.
const QString notApplicable = QStringLiteral("(n/a)");
constexpr int NoSize = 7;  // the placeholder of the size list

} // namespace

textFormat::textFormat(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("textFormat"));
    setWindowTitle(QStringLiteral("Quick Text Format"));

    Frame1 = new QGroupBox(QStringLiteral("Enter the applicable text in the box below"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    rtbUserText = new SourceBox(Frame1);
    rtbUserText->setObjectName(QStringLiteral("rtbUserText"));
    // Tab moves to the next control instead of typing a tab, and the filter below selects all text
    // when the focus arrives that way.
    rtbUserText->setTabChangesFocus(true);
    rtbUserText->installEventFilter(this);
    auto *textLayout = new QVBoxLayout(Frame1);
    textLayout->addWidget(rtbUserText);

    Frame2 = new QGroupBox(QStringLiteral("Alignment"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *alignLayout = new QVBoxLayout(Frame2);
    // The button's index is the value chosenFormat stores as the alignment: 0 Left, 1 Center, 2
    // Right.
    const char *alignCaptions[] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(alignCaptions[i]), Frame2);
        option->setObjectName(QStringLiteral("optAlign(%1)").arg(i));
        alignLayout->addWidget(option);
        optAlign << option;
    }
    alignLayout->addStretch();

    Frame3 = new QGroupBox(QStringLiteral("Font Tag Construction"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Command1 = dialogButton(Frame3, "Command1", "Font Color");
    lblFontCol = new QLabel(notApplicable, Frame3);
    lblFontCol->setObjectName(QStringLiteral("lblFontCol"));
    lblFontCol->setAutoFillBackground(true);
    lblFontCol->setAlignment(Qt::AlignCenter);
    lblFontCol->setFrameShape(QFrame::Panel);
    lblFontCol->setFrameShadow(QFrame::Sunken);
    // The label is made wide enough for a seven-character hex colour such as "#WWWWWW", plus 12
    // pixels of margin.
    lblFontCol->setMinimumWidth(lblFontCol->fontMetrics().horizontalAdvance(QStringLiteral("#WWWWWW")) + 12);
    cboFontSize = new QComboBox(Frame3);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFont = new QComboBox(Frame3);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    txtFonts = new QLineEdit(Frame3);
    txtFonts->setObjectName(QStringLiteral("txtFonts"));
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(Command1);
    colorRow->addWidget(lblFontCol);
    colorRow->addStretch();
    auto *fontLayout = new QFormLayout(Frame3);
    fontLayout->addRow(colorRow);
    fontLayout->addRow(QStringLiteral("Font Size:"), cboFontSize);
    fontLayout->addRow(QStringLiteral("Select one font at a time:"), cboFont);
    fontLayout->addRow(QStringLiteral("Font Face Statement:"), txtFonts);

    Frame4 = new QGroupBox(QStringLiteral("Attributes"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto makeStyle = [this](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), Frame4);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    chkBold = makeStyle("chkBold", "Bold");
    chkItalic = makeStyle("chkItalic", "Italic");
    chkUnderline = makeStyle("chkUnderline", "Underline");
    chkBlink = makeStyle("chkBlink", "Blinking");
    chkSuperscript = makeStyle("chkSuperscript", "Superscript");
    chkSubscript = makeStyle("chkSubscript", "Subscript");
    chkBig = makeStyle("chkBig", "Big");
    chkSmall = makeStyle("chkSmall", "Small");
    chkStruck = makeStyle("chkStruck", "Struck through");
    auto *styleLayout = new QGridLayout(Frame4);
    const QList<QCheckBox *> styles = styleBoxes();
    for (int i = 0; i < styles.size(); ++i)
        styleLayout->addWidget(styles[i], i % 3, i / 3);

    cmdInsert = dialogButton(this, "cmdInsert", "&Insert");
    cmdClose = dialogButton(this, "cmdClose", "&Close");
    cmdHelp = dialogButton(this, "cmdHelp", "&Help");

    auto *middle = new QHBoxLayout;
    middle->addWidget(Frame2);
    middle->addWidget(Frame3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addLayout(middle);
    layout->addWidget(Frame4);
    layout->addLayout(buttons);
    resize(560, 480);

    connect(Command1, &QPushButton::clicked, this, [this] { guard([this] { Command1_Click(); }); });
    // activated fires even when the same font is chosen again, so that font is appended to the
    // face statement a second time.
    connect(cboFont, &QComboBox::activated, this, [this] { guard([this] { cboFont_Click(); }); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { guard([this] { cmdInsert_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
}

textFormat::~textFormat() = default;

QList<QCheckBox *> textFormat::styleBoxes() const
{
    // A box's place in this list is its bit in QuickTextFormat::styles; chkBold is bit 0 and
    // chkStruck is bit 8.
    return {chkBold, chkItalic, chkUnderline, chkBlink, chkSuperscript, chkSubscript, chkBig, chkSmall, chkStruck};
}

void textFormat::Form_Load()
{
    // A fresh helper is made at each load and dropped in Form_Unload, so it never outlives the
    // text box it hooks.
    m_keys = std::make_unique<htmlkeys>();
    m_keys->setFileSystem(false);
    m_keys->setHookedRTB(rtbUserText);
    rtbUserText->setPlainText(selText(insertionTarget()));
    // As it first gets the focus when the dialog shows.
    selectAllText(rtbUserText);
    fillComboBoxes();
    optAlign[TextAlign::Left]->setChecked(true);
    fillFontCombo(cboFont, true);
    // This seeds txtFonts from the font list's current entry, or clears it when that entry is
    // "(n/a)".
    cboFont_Click();
}

void textFormat::Form_Unload()
{
    m_keys.reset();
}

void textFormat::fillComboBoxes()
{
    fillFontSizeCombo(cboFontSize, true);
}

void textFormat::cboFont_Click()
{
    // Choosing "(n/a)" clears the whole face statement, not only the last font added.
    if (cboFont->currentText() == notApplicable) {
        txtFonts->clear();
        return;
    }
    // Fonts build up as a list: choosing "Arial" and then "Verdana" gives "Arial, Verdana".
    if (txtFonts->text().isEmpty())
        txtFonts->setText(cboFont->currentText());
    else
        txtFonts->setText(txtFonts->text() + QStringLiteral(", ") + cboFont->currentText());
}

void textFormat::noTextYet(const QString &title)
{
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("You must enter some text first."), title);
}

void textFormat::Command1_Click()
{
    if (isTextEmpty(rtbUserText)) {
        noTextYet(QStringLiteral("Color change error"));
        return;
    }
    const QString color = chooseHexColor(this);
    // A preview only: the text itself stays plain.
    QPalette preview = rtbUserText->palette();
    preview.setColor(QPalette::Text, showHexColor(color));
    rtbUserText->setPalette(preview);
    // The label's text is what chosenFormat later reads as the colour, so the preview and the
    // inserted tag agree.
    lblFontCol->setText(color);
    paintBox(lblFontCol, showHexColor(color));
}

QuickTextFormat textFormat::chosenFormat() const
{
    QuickTextFormat format;
    // The colour is set only once a colour has been picked; otherwise it stays unset.
    if (lblFontCol->text() != notApplicable)
        format.color = lblFontCol->text();
    // The size is set only when the list stands off the placeholder at index 7; then its text is
    // passed as shown.
    if (cboFontSize->currentIndex() != NoSize)
        format.size = cboFontSize->currentText();
    // The faces are always passed, even when empty.
    format.faces = txtFonts->text();
    // The radio buttons are exclusive, so at most one sets the alignment; if none is checked,
    // QuickTextFormat's default stays.
    for (int i = 0; i < 3; ++i)
        if (optAlign[i]->isChecked())
            format.align = i;
    const QList<QCheckBox *> styles = styleBoxes();
    for (int i = 0; i < styles.size(); ++i)
        if (styles[i]->isChecked())
            format.styles |= 1u << i;
    return format;
}

void textFormat::cmdInsert_Click()
{
    if (isTextEmpty(rtbUserText)) {
        noTextYet(QStringLiteral("No text error"));
        // The focus goes back to the empty box so the user can type straight away.
        rtbUserText->setFocus();
        return;
    }
    buildFormattedString();
}

void textFormat::buildFormattedString()
{
    // The tags go around the text, and only what the user changed in it is
    // written again: each line end in the selection stays as it was.
    changeFileSelection(insertionTarget(), toBoxText(formattedText(sourceText(rtbUserText), chosenFormat())));
    // The form unloads only after the selection has been rewritten; an error thrown while writing
    // leaves it open.
    unloadForm();
}

void textFormat::cmdClose_Click()
{
    unloadForm();
}

void textFormat::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("28.html"));
}

bool textFormat::eventFilter(QObject *watched, QEvent *event)
{
    // When focusArrivesByMove accepts the event, the whole text is selected so typing replaces it;
    // every event is still passed on to TLForm.
    if (watched == rtbUserText && focusArrivesByMove(event))
        selectAllText(rtbUserText);
    return TLForm::eventFilter(watched, event);
}
