/*
 * Builds the Script Assistant. The Options tab picks a file filter, a folder, whether to search
 * subfolders, and whether to wrap the script in a tag; the Scripts tab lists matching files and
 * previews the chosen one in an editable SourceBox. Form_Load creates an htmlkeys hooked to the
 * preview and a DirWalker whose ItemFound signal adds one list row per file, then fills the
 * filters and runs a first search of the program's Scripts folder. Double-clicking a row loads
 * that file through scriptFileText into the preview. Insert writes the preview text, wrapped by
 * scriptElement when Use Tags is checked. Form_Unload releases both helpers.
 */
#include "frmScripts.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonFiles.h"
#include "DialogControls.h"
#include "DirWalker.h"
#include "ErrorReport.h"
#include "FolderPicker.h"
#include "HtmlHelp.h"
#include "LongOperation.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "ScriptText.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "Ui.h"
#include "htmlkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// ScriptsTab is the index of the first tab added to SSTab1. NoTags and UseTags index optWhere in
// the order its buttons are appended.
constexpr int ScriptsTab = 0;
constexpr int NoTags = 0;
constexpr int UseTags = 1;

} // namespace

frmScripts::frmScripts(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmScripts"));
    setWindowTitle(QStringLiteral("Script Assistant"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *scripts = new QWidget(SSTab1);
    auto *options = new QWidget(SSTab1);
    SSTab1->addTab(scripts, QStringLiteral("Scripts"));
    SSTab1->addTab(options, QStringLiteral("Options"));

    Frame3 = new QGroupBox(scripts);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    lstList = new QTreeWidget(Frame3);
    lstList->setObjectName(QStringLiteral("lstList"));
    lstList->setColumnCount(1);
    // One blank header; Frame3's title shows the searched folder instead.
    lstList->setHeaderLabels({QString()});
    lstList->setRootIsDecorated(false);
    lstList->header()->setStretchLastSection(true);
    auto *listLayout = new QVBoxLayout(Frame3);
    listLayout->addWidget(lstList);
    Frame1 = new QGroupBox(QStringLiteral("Script Preview (This text can be edited prior to insertion)"), scripts);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    rtbScript = new SourceBox(Frame1);
    rtbScript->setObjectName(QStringLiteral("rtbScript"));
    auto *previewLayout = new QVBoxLayout(Frame1);
    previewLayout->addWidget(rtbScript);
    auto *scriptsLayout = new QVBoxLayout(scripts);
    scriptsLayout->addWidget(Frame3, 1);
    scriptsLayout->addWidget(Frame1, 2);

    Frame2 = new QGroupBox(QStringLiteral("Type and location of scripts"), options);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label2 = new QLabel(QStringLiteral("Filter:"), Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboFilter = new QComboBox(Frame2);
    cboFilter->setObjectName(QStringLiteral("cboFilter"));
    chkSubDir = new QCheckBox(QStringLiteral("Include Subdirectories"), Frame2);
    chkSubDir->setObjectName(QStringLiteral("chkSubDir"));
    Label3 = new QLabel(QStringLiteral("Folder:"), Frame2);
    Label3->setObjectName(QStringLiteral("Label3"));
    lblFolder = new QLabel(QStringLiteral("Double click to browse..."), Frame2);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->setFrameShape(QFrame::Panel);
    lblFolder->setFrameShadow(QFrame::Sunken);
    lblFolder->setWordWrap(true);
    // The filter lets a double click on this label open the folder browser, through eventFilter.
    lblFolder->installEventFilter(this);
    auto *whereLayout = new QGridLayout(Frame2);
    whereLayout->addWidget(Label2, 0, 0);
    whereLayout->addWidget(cboFilter, 0, 1);
    whereLayout->addWidget(chkSubDir, 1, 1);
    whereLayout->addWidget(Label3, 2, 0);
    whereLayout->addWidget(lblFolder, 2, 1);
    whereLayout->setColumnStretch(1, 1);

    frameWhere = new QGroupBox(QStringLiteral("Script Insertion Method"), options);
    frameWhere->setObjectName(QStringLiteral("frameWhere"));
    optWhere << new QRadioButton(QStringLiteral("No tags"), frameWhere)
             << new QRadioButton(QStringLiteral("Use Tags"), frameWhere);
    optWhere[NoTags]->setObjectName(QStringLiteral("optWhere(0)"));
    optWhere[UseTags]->setObjectName(QStringLiteral("optWhere(1)"));
    // Use Tags is the default. Both buttons share frameWhere as parent, so they exclude each
    // other.
    optWhere[UseTags]->setChecked(true);
    Label1 = new QLabel(QStringLiteral("Use tags will place the script inside of a proper <SCRIPT> tag.  No tags will "
                                       "insert only the contents of the script at the selected point in the active "
                                       "document."),
                        frameWhere);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    auto *methodLayout = new QVBoxLayout(frameWhere);
    // Use Tags is shown first, although it is index 1 in optWhere.
    methodLayout->addWidget(optWhere[UseTags]);
    methodLayout->addWidget(optWhere[NoTags]);
    methodLayout->addWidget(Label1);
    cmdGather = dialogButton(options, "cmdGather", "&Gather scripts now");
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(Frame2);
    optionsLayout->addWidget(frameWhere);
    auto *gatherRow = new QHBoxLayout;
    gatherRow->addStretch();
    gatherRow->addWidget(cmdGather);
    optionsLayout->addLayout(gatherRow);
    optionsLayout->addStretch();

    cmdInsert = dialogButton(this, "cmdInsert", "&Insert");
    cmdClose = dialogButton(this, "cmdClose", "&Close");
    cmdHelp = dialogButton(this, "cmdHelp", "&Help");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(520, 480);

    // Insert is enabled only while the Scripts tab is current; see SSTab1_Click.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { guard([this, tab] { SSTab1_Click(tab); }); });
    connect(lstList, &QTreeWidget::itemDoubleClicked, this, [this] { guard([this] { lstList_DblClick(); }); });
    connect(cmdGather, &QPushButton::clicked, this, [this] { guard([this] { cmdGather_Click(); }); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { guard([this] { cmdInsert_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
}

frmScripts::~frmScripts() = default;

void frmScripts::Form_Load()
{
    // Both helpers are made per load and released in Form_Unload, so loadScripts and its list
    // filling need a loaded form.
    m_keys = std::make_unique<htmlkeys>();
    m_keys->setHookedRTB(rtbScript);
    m_keys->setFileSystem(false);
    objDirWalk = std::make_unique<DirWalker>();
    // A direct connection runs each ItemFound at once in the emitting thread, so every row is in
    // lstList before FindFiles returns; loadScripts counts them right after.
    connect(objDirWalk.get(), &DirWalker::ItemFound, this, &frmScripts::objDirWalk_ItemFound, Qt::DirectConnection);
    // The folder must be set and the filters loaded before loadScripts, which reads both the label
    // text and cboFilter's index.
    lblFolder->setText(programFolder() + QStringLiteral("/Scripts"));
    loadFilters();
    loadScripts();
}

void frmScripts::Form_Unload()
{
    // A document on its way out (the last one closing) takes no focus.
    if (CDocument *document = activeDocument();
        currentWindow != QLatin1String(TableWizardName) && document && document->SourceRTB())
        document->SourceRTB()->setFocus();
    // Dropping the helpers here means a later Form_Load creates fresh ones.
    m_keys.reset();
    objDirWalk.reset();
}

int frmScripts::getDefaultSL() const
{
    // Any stored text other than "VBS", including the "JS" default, picks JavaScript. The result
    // is used directly as a cboFilter index.
    const QString language = SettingsStore::getSetting(QStringLiteral("User"), QStringLiteral("ScriptLang"), QStringLiteral("JS"));
    return language == QLatin1String("VBS") ? ScriptFilter::VBScript : ScriptFilter::JavaScript;
}

void frmScripts::loadFilters()
{
    // Items are added in ScriptFilter order (JavaScript, then VBScript), because both getDefaultSL
    // and loadScripts treat the combo index as a ScriptFilter value.
    cboFilter->addItem(QStringLiteral("JavaScripts (*.js)"));
    cboFilter->addItem(QStringLiteral("VBScripts (*.vbs)"));
    cboFilter->setCurrentIndex(getDefaultSL());
}

void frmScripts::loadScripts()
{
    // The hourglass covers only the clearing and the search and ends before any message. The
    // trailing slash is added for the search, and chopped(1) removes it for the empty-result
    // title. For example, "/x/Scripts" is searched as "/x/Scripts/", and the title becomes "No
    // scripts found in: /x/Scripts".
    QString folder = lblFolder->text();
    {
        HourglassPointer hourglass;
        lstList->clear();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QString pattern = cboFilter->currentIndex() == ScriptFilter::VBScript ? QStringLiteral("*.vbs")
                                                                                      : QStringLiteral("*.js");
        objDirWalk->FindFiles(folder, pattern, chkSubDir->isChecked() ? 0 : 1);
    }
    // With no files, only a message and the title change. Otherwise the view switches to the
    // Scripts tab, which also enables Insert through currentChanged.
    if (lstList->topLevelItemCount() == 0) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("There are no files matching the selected filter in ") + folder,
               QStringLiteral("No files to search"));
        Frame3->setTitle(QStringLiteral("No scripts found in: ") + folder.chopped(1));
        return;
    }
    Frame3->setTitle(folder);
    SSTab1->setCurrentIndex(ScriptsTab);
}

void frmScripts::objDirWalk_ItemFound(const QString &sPath, const QString &sFileName, bool &)
{
    // Each found file becomes one row whose text is path plus name; the walker's bool argument is
    // ignored.
    new QTreeWidgetItem(lstList, {sPath + sFileName});
}

void frmScripts::cmdGather_Click()
{
    loadScripts();
}

void frmScripts::lblFolder_DblClick()
{
    // An empty answer, as when browsing is cancelled, leaves the folder unchanged. A new folder is
    // not searched until Gather is clicked.
    QString buffer = emptyFolderBuffer();
    GetFolder(this, QStringLiteral("Select a new script directory."), buffer);
    const QString folder = folderBufferText(buffer);
    if (!folder.isEmpty())
        lblFolder->setText(folder);
}

void frmScripts::lstList_DblClick()
{
    QTreeWidgetItem *row = lstList->currentItem();
    if (!row)
        return;
    const QString path = row->text(0);
    // A file that has gone missing is reported and its row dropped. A file that exists but can't
    // be read throws instead of showing a message.
    if (!fileExists(path)) {
        fileNotFoundMsg(path);
        delete row;
        return;
    }
    const std::optional<QString> text = readWholeFile(path);
    if (!text)
        throw RuntimeError(75, QStringLiteral("Path/File access error"));
    rtbScript->setPlainText(scriptFileText(*text));
}

void frmScripts::SSTab1_Click(int tab)
{
    // tab is the new index from currentChanged.
    cmdInsert->setEnabled(tab == ScriptsTab);
}

void frmScripts::cmdInsert_Click()
{
    QString text = sourceText(rtbScript);
    // With Use Tags, line feeds become CRLF before scriptElement wraps the text, its language
    // taken from the filter index. With No tags, the text goes in as it stands. The dialog stays
    // open after inserting.
    if (optWhere[UseTags]->isChecked()) {
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        text = scriptElement(text, cboFilter->currentIndex());
    }
    replaceSelText(text, insertionTarget());
}

void frmScripts::cmdClose_Click()
{
    unloadForm();
}

void frmScripts::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("29.html"));
}

bool frmScripts::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the folder label is consumed and opens the browser; every other event goes
    // on to TLForm.
    if (watched == lblFolder && event->type() == QEvent::MouseButtonDblClick) {
        guard([this] { lblFolder_DblClick(); });
        return true;
    }
    return TLForm::eventFilter(watched, event);
}
