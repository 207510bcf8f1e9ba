/*
 * Builds the Image Assistant: a file row, name, alt text, alignment, border and spacing boxes with
 * spinners, width and height boxes each with a pixel or percent choice, and a scrolling preview.
 * Browse loads the chosen file through QImageReader into the preview, records its pixel size in
 * picWidth and picHeight, and fills width and height in the units currently chosen. The unit
 * options later convert those boxes through sizeForUnit, using the same recorded size. Insert
 * requires a filename, gathers the fields into ImageTagValues and writes imageTag's text at
 * insertionTarget(). A Tag property of "1" turns on form image mode, which shows the Value row and
 * changes the help topic.
 */
#include "frmImage.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonDialog.h"
#include "CommonPaths.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "InlineHtml.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Ui.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Creates a named line edit that starts with the given text.
QLineEdit *lineBox(const char *name, const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

UpDown *spinnerFor(QLineEdit *box, const char *name, int maximum, QWidget *parent)
{
    // Ties a new UpDown to the box, passing 0 and maximum; unitChosen later resets the same pair
    // through setRange.
    auto *spinner = new UpDown(box, 0, maximum, parent);
    spinner->setObjectName(QString::fromLatin1(name));
    return spinner;
}

} // namespace

frmImage::frmImage(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmImage"));
    setWindowTitle(QStringLiteral("Image Assistant"));

    txtImageName = lineBox("txtImageName", QString(), this);
    // Room for a path of some length beside the preview.
    txtImageName->setMinimumWidth(txtImageName->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28);
    cmbBrowse = dialogButton(this, "cmbBrowse", "&Browse");
    txtName = lineBox("txtName", QString(), this);
    txtAlt = lineBox("txtAlt", QString(), this);
    // Lets eventFilter select the whole alt text when focus moves into the box.
    txtAlt->installEventFilter(this);
    cboAlign = new QComboBox(this);
    cboAlign->setObjectName(QStringLiteral("cboAlign"));

    // Border and spacing boxes take digits and the full stop only.
    const auto *spacing = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    // The three boxes start at "0". The pattern also accepts an empty box, so these fields can
    // reach buildImageString empty.
    txtBorder = lineBox("txtBorder", QStringLiteral("0"), this);
    txtVspace = lineBox("txtVspace", QStringLiteral("0"), this);
    txtHspace = lineBox("txtHspace", QStringLiteral("0"), this);
    for (QLineEdit *box : {txtBorder, txtVspace, txtHspace}) {
        box->setValidator(spacing);
        box->setMaximumWidth(60);
    }
    // Border goes up to 10; both spacings go up to 100.
    UpDown1 = spinnerFor(txtBorder, "UpDown1", 10, this);
    UpDown3 = spinnerFor(txtVspace, "UpDown3", 100, this);
    UpDown2 = spinnerFor(txtHspace, "UpDown2", 100, this);

    // Builds one dimension's group box. It creates two radio buttons with ids 0 (pixels) and 1
    // (percent), appends them to options and checks pixels. It also adds a box whose spinner tops
    // out at 2500, the same pixel range unitChosen restores. The options list, box and spinner are
    // filled through references into the members. The frame and button group are returned so the
    // constructor can connect idClicked.
    auto unitFrame = [this](const QString &caption, const char *optionName, QList<QRadioButton *> &options,
                            QLineEdit *&box, const char *boxName, UpDown *&spinner, const char *spinnerName) {
        auto *frame = new QGroupBox(caption, this);
        auto *group = new QButtonGroup(frame);
        const char *captions[] = {"Pixles", "Percent"};
        for (int i = 0; i < 2; ++i) {
            auto *option = new QRadioButton(QString::fromLatin1(captions[i]), frame);
            // Object names come out as, for example, "Option1(0)" and "Option1(1)".
            option->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(optionName)).arg(i));
            group->addButton(option, i);
            options << option;
        }
        options[0]->setChecked(true);
        box = lineBox(boxName, QString(), frame);
        box->setMaximumWidth(60);
        spinner = spinnerFor(box, spinnerName, 2500, frame);
        auto *layout = new QVBoxLayout(frame);
        layout->addWidget(options[0]);
        layout->addWidget(options[1]);
        layout->addWidget(withArrows(box, spinner, frame));
        return std::make_pair(frame, group);
    };
    // Option1, txtWidth and UpDown4 belong to width; Option2, txtHeight and UpDown5 belong to
    // height. percent() and the click handlers rely on this pairing.
    auto [wFrame, wGroup] = unitFrame(QStringLiteral("Width"), "Option1", Option1, txtWidth, "txtWidth", UpDown4, "UpDown4");
    auto [hFrame, hGroup] = unitFrame(QStringLiteral("Heigth"), "Option2", Option2, txtHeight, "txtHeight", UpDown5, "UpDown5");
    widthFrame = wFrame;
    heightFrame = hFrame;

    lblValue = new QLabel(QStringLiteral("Value:"), this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    txtValue = lineBox("txtValue", QString(), this);
    // The Value row stays hidden and disabled until showModeControls finds form image mode;
    // cmdHelp_Click reads its enabled state.
    lblValue->setVisible(false);
    lblValue->setEnabled(false);
    txtValue->setVisible(false);
    txtValue->setEnabled(false);

    picFrame = new QScrollArea(this);
    picFrame->setObjectName(QStringLiteral("picFrame"));
    picFrame->setMinimumSize(240, 200);
    // Created without a parent; setWidget then hands the label to the scroll area.
    Picture1 = new QLabel;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    picFrame->setWidget(Picture1);
    // The picture keeps its own size; the bars show only when it overhangs.
    picFrame->setWidgetResizable(false);
    HScroll1 = picFrame->horizontalScrollBar();
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = picFrame->verticalScrollBar();
    VScroll1->setObjectName(QStringLiteral("VScroll1"));

    frmDivider = new QFrame(this);
    frmDivider->setObjectName(QStringLiteral("frmDivider"));
    frmDivider->setFrameShape(QFrame::HLine);
    frmDivider->setFrameShadow(QFrame::Sunken);

    cmdInsert = dialogButton(this, "cmdInsert", "&Insert");
    cmdClose = dialogButton(this, "cmdClose", "&Close");
    cmdHelp = dialogButton(this, "cmdHelp", "&Help");

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(txtImageName, 1);
    fileRow->addWidget(cmbBrowse);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filename:"), fileRow);
    form->addRow(QStringLiteral("Name:"), txtName);
    form->addRow(QStringLiteral("Alternative File Description:"), txtAlt);
    form->addRow(QStringLiteral("Image Alignment:"), cboAlign);
    form->addRow(QStringLiteral("Border Size:"), withArrows(txtBorder, UpDown1, this));
    form->addRow(QStringLiteral("Vertical Spacing:"), withArrows(txtVspace, UpDown3, this));
    form->addRow(QStringLiteral("Horizontal Spacing:"), withArrows(txtHspace, UpDown2, this));
    form->addRow(lblValue, txtValue);
    auto *sizes = new QHBoxLayout;
    sizes->addWidget(widthFrame);
    sizes->addWidget(heightFrame);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(sizes);
    left->addStretch();
    auto *preview = new QVBoxLayout;
    preview->addWidget(new QLabel(QStringLiteral("Image Preview:"), this));
    preview->addWidget(picFrame, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(preview, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(frmDivider);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(cmbBrowse, &QPushButton::clicked, this, [this] { guard([this] { cmbBrowse_Click(); }); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { guard([this] { cmdInsert_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
    // idClicked passes the button id, 0 for pixels and 1 for percent, on to the handler as its
    // index.
    connect(wGroup, &QButtonGroup::idClicked, this, [this](int id) { guard([this, id] { Option1_Click(id); }); });
    connect(hGroup, &QButtonGroup::idClicked, this, [this](int id) { guard([this, id] { Option2_Click(id); }); });
}

// Only the exact text "1" counts. An unset Tag or any other text means a plain image.
bool frmImage::formImageMode() const
{
    return property("Tag").toString() == QLatin1String("1");
}

// Only ever turns the Value row on. Nothing in this file hides it again after construction.
void frmImage::showModeControls()
{
    if (!formImageMode())
        return;
    for (QWidget *control : {static_cast<QWidget *>(lblValue), static_cast<QWidget *>(txtValue)}) {
        control->setEnabled(true);
        control->setVisible(true);
    }
}

void frmImage::Form_Load()
{
    // The mode check runs before the alignment list is filled; showEvent repeats it.
    showModeControls();
    populateListBox();
}

void frmImage::showEvent(QShowEvent *event)
{
    // The opener may set Tag after the load.
    showModeControls();
    TLForm::showEvent(event);
}

void frmImage::Form_Unload()
{
    // With Tag cleared, the next load starts as a plain image unless the opener sets "1" again.
    setProperty("Tag", QString());
}

// Index 0 is selected, and buildImageString treats index 0 as no alignment.
void frmImage::populateListBox()
{
    cboAlign->clear();
    cboAlign->addItems(imageAlignments());
    cboAlign->setCurrentIndex(0);
}

bool frmImage::percent(const QList<QRadioButton *> &options) const
{
    // options[1] is the Percent button in both unit groups.
    return options[1]->isChecked();
}

// Copies every field as raw text, with width and height each carrying their unit flag. align is
// set only above the first list entry, so that entry leaves it empty. The tag text itself comes
// from imageTag.
QString frmImage::buildImageString() const
{
    ImageTagValues v;
    v.formImage = formImageMode();
    v.src = txtImageName->text();
    v.name = txtName->text();
    v.alt = txtAlt->text();
    v.width = txtWidth->text();
    v.widthPercent = percent(Option1);
    v.height = txtHeight->text();
    v.heightPercent = percent(Option2);
    v.hspace = txtHspace->text();
    v.vspace = txtVspace->text();
    v.border = txtBorder->text();
    v.value = txtValue->text();
    if (cboAlign->currentIndex() > 0)
        v.align = cboAlign->currentText();
    return imageTag(v);
}

bool frmImage::verifyFilename()
{
    // Only emptiness is tested; whether the path still names a readable file is not checked again
    // here.
    return !txtImageName->text().isEmpty();
}

void frmImage::setPicAttributes()
{
    const QSize size = Picture1->pixmap().size();  // 0 by 0 before a picture
    // These sizes feed sizeForPicture after browsing and sizeForUnit on each unit change.
    picWidth = size.width();
    picHeight = size.height();
}

void frmImage::cmbBrowse_Click()
{
    // Needs the main window link for its shared file dialog; without one, objectNotSet() is thrown
    // before any dialog opens.
    MainWindowLink *link = mainWindowLink();
    if (!link)
        throw objectNotSet();
    CommonDialog &cd = link->commonDialog();
    setUpPictureDialog(cd);
    cd.InitDir = lastDirectory;
    cd.ShowOpen(this);  // a cancel ends here, silently
    const QString chosen = cd.FileName;
    // The next browse starts in the folder of the file just chosen.
    lastDirectory = chosenFileFolder(chosen);

    const CDocument *document = activeDocument();
    const QString user = QStringLiteral("User");
    // The filename box gets whatever linkFileTarget makes from the chosen path. Its inputs are the
    // active document's long name (empty with no document), whether the document is missing or
    // untitled, the relative-path setting, and the User settings Slash (default "False") and
    // LCase.
    txtImageName->setText(linkFileTarget(chosen, document ? document->LongFileName() : QString(),
                                         !document || document->IsUntitled(), useRelativePaths(),
                                         SettingsStore::getSetting(user, QStringLiteral("Slash"), QStringLiteral("False")),
                                         SettingsStore::getSetting(user, QStringLiteral("LCase"))));

    // The picture is read from the chosen path, not from the rewritten box text. When the read
    // fails, the filename is cleared, but the preview and sizes keep whatever they held before.
    QImageReader reader(chosen);
    const QImage image = reader.read();
    if (image.isNull()) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, chosen + QStringLiteral(" is not a valid image file."),
               QStringLiteral("Invalid file format"));
        txtImageName->clear();
        return;
    }
    Picture1->setPixmap(QPixmap::fromImage(image));
    // Because the area does not resize its widget, the label takes the image's own size, and the
    // bars appear only when that exceeds the view.
    Picture1->resize(image.size());
    setPicAttributes();
    // Each dimension is filled in the unit its own option group currently shows.
    txtHeight->setText(sizeForPicture(percent(Option2), picHeight));
    txtWidth->setText(sizeForPicture(percent(Option1), picWidth));
}

void frmImage::unitChosen(QLineEdit *box, UpDown *spinner, bool inPercent, int pictureSize)
{
    // Percent is limited to 0–100 and pixels to 0–2500. The current box text is then converted
    // with the recorded picture size, which is 0 if no picture has been loaded yet.
    spinner->setRange(0, inPercent ? 100 : 2500);
    box->setText(sizeForUnit(box->text(), inPercent, pictureSize));
}

void frmImage::Option1_Click(int index)
{
    // An index of 1 is the Percent button, as idClicked reports it.
    unitChosen(txtWidth, UpDown4, index == 1, picWidth);
}

void frmImage::Option2_Click(int index)
{
    unitChosen(txtHeight, UpDown5, index == 1, picHeight);
}

void frmImage::cmdInsert_Click()
{
    if (!verifyFilename()) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("You must select an image file first."),
               QStringLiteral("No image file selected."));
        return;
    }
    // Writes at insertionTarget() and closes; a missing filename keeps the dialog open.
    replaceSelText(buildImageString(), insertionTarget());
    unloadForm();
}

void frmImage::cmdClose_Click()
{
    unloadForm();
}

void frmImage::cmdHelp_Click()
{
    // The topic follows the Value box's enabled state, which only form image mode sets.
    showHelpTopic(this, txtValue->isEnabled() ? QStringLiteral("51.html") : QStringLiteral("23.html"));
}

bool frmImage::eventFilter(QObject *watched, QEvent *event)
{
    // The event is still passed on to TLForm, not consumed.
    if (watched == txtAlt && focusArrivesByMove(event))
        selectAllText(txtAlt);
    return TLForm::eventFilter(watched, event);
}
