/*
 * Builds the main window and runs its lifetime. Construction lays out the toolbars, the combo bar,
 * the document tab strip, the MDI area, two docks and the status bar. MDIForm_Load then takes the
 * single-instance lock, creates the global document and virtual-directory managers, and reads the
 * user's settings. closeEvent asks every save question before closing anything, and MDIForm_Unload
 * and the destructor tear down the globals, with the destructor deleting only those tied to this
 * window. An application-wide event filter drives the CAPS, NUM and INS panels and the right-click
 * menu on the empty MDI frame.
 */
#include "MDIForm1.h"
#include "StatusPanelTexts.h"

#include "CDocument.h"
#include "CDocumentManager.h"
#include "CVirtualDirManager.h"
#include "Common.h"
#include "CommonPaths.h"
#include "DocumentTabBar.h"
#include "DocumentWindows.h"
#include "ErrorReport.h"
#include "InstanceLock.h"
#include "InterruptedWrites.h"
#include "ProgramFolder.h"
#include "QuickFilePane.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "SortedCombo.h"
#include "StatusPanelTexts.h"
#include "TLForm.h"
#include "Ui.h"
#include "WriteJournal.h"
#include "editWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDockWidget>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <optional>

namespace {

// Window measures are given in twips, 1440 to the inch.
int twipsToPixels(const QWidget *w, int twips)
{
    // For example, at 96 dpi, 360 twips is 360 × 96 / 1440 = 24 pixels.
    return qRound(twips * w->logicalDpiY() / 1440.0);
}

QToolBar *makeBar(QMainWindow *owner, const QString &name, const QString &title, int heightTwips)
{
    auto *bar = new QToolBar(title, owner);
    bar->setObjectName(name);
    // This is only a minimum; the bar may grow with its contents.
    bar->setMinimumHeight(twipsToPixels(owner, heightTwips));
    return bar;
}

// A setting read as VB converts a Boolean word: "True"/"False" in any
// case, or a number (0 is False). Anything else reads as the default.
bool settingAsBoolean(const QString &value, bool defaultValue)
{
    // Blanks around the word are ignored. A number such as 2 or -1 reads as true and 0 or 0.0 as
    // false, while text like yes gives the default.
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = v.toDouble(&ok);
    return ok ? number != 0.0 : defaultValue;
}

} // namespace

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Tagloom"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("text-html"),
                                   QIcon::fromTheme(QStringLiteral("accessories-text-editor"))));
    buildCommands();
    buildLayout();
    buildToolbars();
    buildStatusBar();
    connectCommands();
    // Wide enough for the main toolbar's buttons where the screen allows.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // At least 1000 pixels, more when the main toolbar's buttons need it, then cut down to the
    // screen's available width. With no primary screen, the wanted width stands.
    const int wanted = qMax(1000, Toolbar1->sizeHint().width() + 40);
    resize(screen ? qMin(wanted, screen->availableGeometry().width()) : wanted, 720);
}

MDIForm1::~MDIForm1()
{
    // Children go after this body: no event may reach us half torn down.
    qApp->removeEventFilter(this);
    MDIClient->viewport()->removeEventFilter(this);
    // Drops every connection from the MDI area and the tab strip whose receiver is this window,
    // such as the subWindowActivated handler.
    MDIClient->disconnect(this);
    TabStrip1->disconnect(this);
    // Nothing is kept in step any more.
    delete m_documentWindows;
    m_documentWindows = nullptr;
    // Document windows still open (a window destroyed without closing)
    // leave their manager before it goes.
    qDeleteAll(MDIClient->subWindowList());
    // The global may already have been cleared by MDIForm_Unload or may belong to another window.
    // Only a manager tied to this window is deleted, and the global is set to null so nothing uses
    // the freed object.
    if (objDocManager && objDocManager->TLMDIForm() == this) {
        delete objDocManager;
        objDocManager = nullptr;
    }
    if (objVDirManager && objVDirManager->parent() == this) {
        delete objVDirManager;
        objVDirManager = nullptr;
    }
    // The link is cleared only when it still points here.
    if (mainWindowLink() == this)
        setMainWindowLink(nullptr);
}

void MDIForm1::buildLayout()
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

    // One row of buttons: the design's 1020 twips are the same buttons
    // wrapped in three rows, which a toolbar here does not do.
    Toolbar1 = makeBar(this, QStringLiteral("Toolbar1"), QStringLiteral("Main"), 360);
    Toolbar2 = makeBar(this, QStringLiteral("Toolbar2"), QStringLiteral("Helpers"), 360);
    Toolbar3 = makeBar(this, QStringLiteral("Toolbar3"), QStringLiteral("Form Elements"), 360);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // Each break starts a new toolbar row, so the bars stack as main, helpers, form elements,
    // combo bar and then document tabs.
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, Toolbar2);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, Toolbar3);
    // The Form Elements bar starts hidden.
    Toolbar3->hide();

    // The combo bar: headings, font names, font sizes, user strings.
    Picture1 = makeBar(this, QStringLiteral("Picture1"), QStringLiteral("Combo Bar"), 375);
    Picture1->setMovable(false);
    auto makeCombo = [this](const QString &name, const QString &tip, int widthTwips) {
        auto *combo = new QComboBox(Picture1);
        combo->setObjectName(name);
        combo->setToolTip(tip);
        // The width is the twips converted to pixels plus 24 pixels. For example, 735 twips at 96
        // dpi is 49 + 24 = 73 pixels.
        combo->setFixedWidth(twipsToPixels(this, widthTwips) + 24);
        Picture1->addWidget(combo);
        return combo;
    };
    Combo1 = makeCombo(QStringLiteral("Combo1"), QStringLiteral("Headings"), 735);
    Combo2 = makeCombo(QStringLiteral("Combo2"), QStringLiteral("Font Names"), 2175);
    Combo3 = makeCombo(QStringLiteral("Combo3"), QStringLiteral("Font Sizes"), 975);
    Combo4 = makeCombo(QStringLiteral("Combo4"), QStringLiteral("User Strings"), 2055);
    // Combo4 is handed to keepSortedBelowPlaceholder; loadComboBoxes later adds its placeholder
    // before setUpUStrings adds the labels.
    keepSortedBelowPlaceholder(Combo4);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, Picture1);

    // The document tabs, shown by the first document window's load.
    Picture2 = makeBar(this, QStringLiteral("Picture2"), QStringLiteral("Documents"), 360);
    Picture2->setMovable(false);
    TabStrip1 = new DocumentTabBar(Picture2);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setDocumentMode(true);
    TabStrip1->setUsesScrollButtons(true);
    TabStrip1->setMinimumWidth(0);
    TabStrip1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    TabStrip1->addTab(QStringLiteral("Tab 1"));  // the design's placeholder tab
    Picture2->addWidget(TabStrip1);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, Picture2);
    Picture2->hide();

    MDIClient = new QMdiArea(this);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDIClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse presses on the viewport reach eventFilter, where a click on the empty frame opens the
    // no-document menu.
    MDIClient->viewport()->installEventFilter(this);
    // Each change of active document refreshes the INS panel for that document's source box.
    connect(MDIClient, &QMdiArea::subWindowActivated, this, [this] { showInsertIndicator(); });
    // Application-wide, so key presses in any widget, the source boxes included, pass through
    // eventFilter.
    qApp->installEventFilter(this);
    setCentralWidget(MDIClient);
    // DocumentWindows ties the tab strip, its bar and the MDI area together; the destructor
    // deletes it before the document windows.
    m_documentWindows = new DocumentWindows(TabStrip1, Picture2, MDIClient, this);

    // Left edge: the quick-file pane, and to its right the view-mode bar.
    CoolBar1 = new QDockWidget(QStringLiteral("Quick File"), this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    // Movable only: the user can neither close nor float the dock.
    CoolBar1->setFeatures(QDockWidget::DockWidgetMovable);
    quickFilePane = new QuickFilePane(mnuQuickOpen, CoolBar1);
    quickFilePane->setMinimumWidth(180);
    CoolBar1->setWidget(quickFilePane);
    addDockWidget(Qt::LeftDockWidgetArea, CoolBar1);

    CoolBar2 = new QDockWidget(QStringLiteral("Document Assistant"), this);
    CoolBar2->setObjectName(QStringLiteral("CoolBar2"));
    CoolBar2->setFeatures(QDockWidget::DockWidgetMovable);
    CoolBar2->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    Toolbar4 = new QToolBar(QStringLiteral("View Mode"), CoolBar2);
    Toolbar4->setObjectName(QStringLiteral("Toolbar4"));
    Toolbar4->setOrientation(Qt::Vertical);
    Toolbar4->setMovable(false);
    CoolBar2->setWidget(Toolbar4);
    // A band holding one toolbar: no title bar of its own.
    CoolBar2->setTitleBarWidget(new QWidget(CoolBar2));
    addDockWidget(Qt::LeftDockWidgetArea, CoolBar2);
    // Puts the view-mode bar to the right of the quick-file pane in the same left area.
    splitDockWidget(CoolBar1, CoolBar2, Qt::Horizontal);

}

void MDIForm1::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // There is one entry per panel in StatusPanel order; a width of 0 sets no minimum.
    const struct {
        const char *text;
        const char *tip;
        int widthTwips;
    } panels[StatusPanel::Count] = {
        {"File Saved:", "File Saved:", 0},
        {"CAPS", "Caps Lock", 800},
        {"INS", "Insert", 800},
        {"NUM", "Num Lock", 800},
        {"Line:", "Line:", 1700},
        {"Character:", "Character:", 2200},
    };
    for (int i = 0; i < StatusPanel::Count; ++i) {
        // StatusPanel numbers start at 1 while the array starts at 0, so panel i + 1 lives at
        // StatusPanels[i].
        const int number = i + 1;
        auto *label = new QLabel(QString::fromLatin1(panels[i].text), bar);
        label->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(number));
        label->setToolTip(QString::fromLatin1(panels[i].tip));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        if (panels[i].widthTwips)
            label->setMinimumWidth(twipsToPixels(this, panels[i].widthTwips));
        // The three lock panels are centred, and whether a panel is enabled is what shows its
        // state.
        if (number == StatusPanel::Caps || number == StatusPanel::Insert || number == StatusPanel::Num) {
            label->setAlignment(Qt::AlignCenter);
            // Lit while its key is on; dimmed until then.
            label->setEnabled(false);
        }
        StatusPanels[i] = label;
        // The File Saved panel takes the stretching space on the left; the others are permanent
        // panels on the right.
        if (number == StatusPanel::FileSaved)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
    }
    // StatusPanelTexts gets the labels in the same 0-based order, which the panel - 1 in
    // setStatusPanel and statusPanel relies on.
    m_panelTexts = new StatusPanelTexts(QList<QLabel *>(std::begin(StatusPanels), std::end(StatusPanels)), this);
}

bool MDIForm1::anotherInstanceRunning()
{
    // The lock is static: once taken it stays held for the program's life, and later calls answer
    // false without trying again.
    static std::unique_ptr<QLockFile> lock;
    if (lock)
        return false;
    auto candidate = std::make_unique<QLockFile>(instanceLockPath());
    switch (tryInstanceLock(*candidate)) {
    case InstanceLockOutcome::HeldByAnother:
        return true;
    case InstanceLockOutcome::Taken:
        // Keeping the lock object keeps the lock file held.
        lock = std::move(candidate);
        return false;
    case InstanceLockOutcome::Unavailable:
        // This case falls through to the warning below.
        break;
    }
    // A lock nobody can make tells nothing about other editors; refusing
    // to start on it would lock the user out.
    qWarning("Tagloom: cannot make the single-instance lock %s", qPrintable(candidate->fileName()));
    return false;
}

bool MDIForm1::MDIForm_Load()
{
    // The check comes before anything is created, so a refused start leaves no globals behind.
    if (anotherInstanceRunning()) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("Tagloom is already running."),
               QStringLiteral("Tagloom"));
        return false;
    }
    try {
        setMainWindowLink(this);
        // Drops the design's placeholder tab, but only while it is the strip's sole tab.
        if (TabStrip1->count() == 1)
            TabStrip1->removeTab(0);
        objDocManager = new CDocumentManager;
        objDocManager->setTLMDIForm(this);
        initSpecialChars();
        loadFontList();
        // Untitled numbering restarts at 1 and the file count at 0 on each load.
        UntitledCount = 1;
        m_fileCount = 0;
        getRegistered_OpenFiles();
        // Adds Combo4's placeholder, which must be in place before setUpUStrings adds labels and
        // selects index 0.
        loadComboBoxes();
        initVDirs();
        grabReg();
        setUpUStrings();
        setUpBrowsers();
        // Comes after the document manager exists, since it may open the default template.
        checkNewFile();
        initQuickView();
    } catch (const RuntimeError &e) {
        reportError(QString::number(e.number()), e.description());
        return false;
    } catch (const std::exception &e) {
        reportError(QStringLiteral("5"), QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

void MDIForm1::recoverInterruptedWrites()
{
    // The wait happens only when the window is shown but not active and the journal has unfinished
    // writes; otherwise the offer comes at once.
    guard([this] {
        // A window manager gives the keyboard to a box that comes up over
        // the window only once the window has it: a box shown at once after
        // the window would be left without it.
        if (isVisible() && !isActiveWindow() && !WriteJournal::unfinished().isEmpty()) {
            // A local event loop waits until this window becomes the active one, or for one second
            // at most.
            QEventLoop activated;
            connect(qApp, &QGuiApplication::focusWindowChanged, &activated, [this, &activated] {
                if (isActiveWindow())
                    activated.quit();
            });
            // The one-second bound keeps startup from hanging when the window is never activated.
            QTimer::singleShot(1000, &activated, &QEventLoop::quit);
            activated.exec();
        }
        offerInterruptedWrites(this);
        WriteJournal::removeStaleTemporaries();
    });
}

void MDIForm1::loadComboBoxes()
{
    Combo1->addItems({QStringLiteral("Head"), QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"),
                      QStringLiteral("H4"), QStringLiteral("H5"), QStringLiteral("H6")});
    Combo1->setCurrentIndex(0);
    fillFontCombo(Combo2, false);
    Combo2->setCurrentIndex(0);
    fillFontSizeCombo(Combo3, false);
    // Index 7 is the font-size combo's placeholder, the same index Combo3_Click returns to.
    Combo3->setCurrentIndex(7);
    Combo4->addItem(QStringLiteral("(User Strings)"));
}

void MDIForm1::grabReg()
{
    const QString section = QStringLiteral("User");
    // An empty LCase setting is taken as the sign of a first run.
    if (SettingsStore::getSetting(section, QStringLiteral("LCase"), QString()).isEmpty())
        firstTimeUser();

    const QString initDir = SettingsStore::getSetting(section, QStringLiteral("InitDir"), QString());
    // With no saved folder, the file dialogs start in defaultFirstFolder.
    lastDirectory = initDir.isEmpty() ? defaultFirstFolder() : initDir;

    const bool quickFile =
        SettingsStore::getSetting(section, QStringLiteral("QuickFile"), QStringLiteral("True")) == QLatin1String("True");
    action(QStringLiteral("mnuView_QuickFile"))->setChecked(quickFile);
    button(QStringLiteral("Toolbar2"), QStringLiteral("quick_file"))->setChecked(quickFile);
    CoolBar1->setVisible(quickFile);

    // A value that is no Boolean word and no number reads as the default.
    ToggleDocumentAssistant(settingAsBoolean(
        SettingsStore::getSetting(section, QStringLiteral("DocumentAssistant"), QStringLiteral("True")), true));

    setEnforceVDirs(SettingsStore::getSetting(section, QStringLiteral("EnforceVDirs"), QStringLiteral("0"))
                    == QLatin1String("1"));

    // Colours: a number from -1 (not set) to white; anything else reads as -1.
    userBackColor = SettingsStore::getLongSetting(section, QStringLiteral("BGColor"), -1, -1, 0xFFFFFF);
    userTextColor = SettingsStore::getLongSetting(section, QStringLiteral("ForeColor"), -1, -1, 0xFFFFFF);
}

void MDIForm1::initVDirs()
{
    // Parented to this window, which is how the destructor recognises the manager as its own.
    objVDirManager = new CVirtualDirManager(this);
    // Keeps the VDir and NoVDir buttons as opposite states of the enforce flag.
    connect(objVDirManager, &CVirtualDirManager::EnforceVDirsChanged, this, [this](bool enforce) {
        button(QStringLiteral("Toolbar4"), QStringLiteral("VDir"))->setChecked(enforce);
        button(QStringLiteral("Toolbar4"), QStringLiteral("NoVDir"))->setChecked(!enforce);
    });
    objVDirManager->setVDirFilePath(programFolder() + QStringLiteral("/VDirs.txt"));
    if (!objVDirManager->ReadVDirs())
        CVirtualDirManager::ReadVDirsFailed();
}

void MDIForm1::firstTimeUser()
{
    beep();
    msgBox(MsgIcon::Information, MsgButtons::OK,
           QStringLiteral("This is your first time using") + QStringLiteral(" Tagloom.  Take a minute to setup your ")
               + QStringLiteral("preferences once the program has loaded."),
           QStringLiteral("First time user"));
}

void MDIForm1::checkNewFile()
{
    if (SettingsStore::getSetting(QStringLiteral("User"), QStringLiteral("newFile"), QStringLiteral("False"))
        == QLatin1String("True")) {
        bool opened = false;
        try {
            opened = fileOpen(programFolder() + QStringLiteral("/Templates/Default Template.tpl"), true);
        } catch (const RuntimeError &e) {
            // A template too big to wait for, cancelled: the editor starts without it.
            if (e.number() != ErrNo::CancelSelected)
                throw;
        }
        // An opened template uses up an untitled number; without it, the document menu items are
        // disabled as when no template is wanted.
        if (opened)
            increaseUntitledCount();
        else
            disableMenuItems();
        return;
    }
    disableMenuItems();
}

void MDIForm1::ToggleDocumentAssistant(bool bUse)
{
    // Read with a default of 3 and bounded to the short range; 3 is the value
    // alignDocumentAssistant saves for left.
    const long previewAlign = SettingsStore::getLongSetting(QStringLiteral("User"), QStringLiteral("PreviewAlign"), 3,
                                                            SHRT_MIN, SHRT_MAX);
    action(QStringLiteral("mnuView_DocumentAssistant"))->setChecked(bUse);
    button(QStringLiteral("Toolbar2"), QStringLiteral("DocumentAssistant"))->setChecked(bUse);
    CoolBar2->setVisible(bUse);
    // When the assistant is hidden, its dock keeps its side.
    if (bUse) {
        // Any value but 3 aligns right, for example a stored 4 or 0.
        if (previewAlign != 3)
            mnuPreview_AlignRight_Click();
        else
            mnuPreview_AlignLeft_Click();
    }
}

void MDIForm1::alignDocumentAssistant(Qt::DockWidgetArea area)
{
    // The bar's side tells whether the item was already checked (a click
    // has flipped the check before we get here): then nothing moves and
    // nothing is written.
    const bool left = area == Qt::LeftDockWidgetArea;
    action(QStringLiteral("mnuPreview_AlignLeft"))->setChecked(left);
    action(QStringLiteral("mnuPreview_AlignRight"))->setChecked(!left);
    // Already on that side: the checks are set, but the dock is not moved and nothing is saved.
    if (dockWidgetArea(CoolBar2) == area)
        return;
    // The dock is moved by removing and re-adding it. Because re-adding can show it, its
    // visibility is set again from the menu check afterwards.
    removeDockWidget(CoolBar2);
    addDockWidget(area, CoolBar2);
    // On the left, it goes back beside the quick-file pane when that pane is showing.
    if (left && CoolBar1->isVisible())
        splitDockWidget(CoolBar1, CoolBar2, Qt::Horizontal);
    CoolBar2->setVisible(action(QStringLiteral("mnuView_DocumentAssistant"))->isChecked());
    // 3 means left and 4 means right, the values ToggleDocumentAssistant reads.
    SettingsStore::saveSetting(QStringLiteral("User"), QStringLiteral("PreviewAlign"),
                               left ? QStringLiteral("3") : QStringLiteral("4"));
}

void MDIForm1::mnuPreview_AlignLeft_Click()
{
    alignDocumentAssistant(Qt::LeftDockWidgetArea);
}

void MDIForm1::mnuPreview_AlignRight_Click()
{
    alignDocumentAssistant(Qt::RightDockWidgetArea);
}

void MDIForm1::unloadFixedForms()
{
    for (const char *name : {"find", "findReplace", "tags", "specialCharacterInsertion", "frmScripts", "linkman"})
        TLForm::unloadFormByName(QString::fromLatin1(name));
}

CDocument *MDIForm1::activeDocument()
{
    // Null before the windows' helper exists and after the destructor has deleted it.
    return m_documentWindows ? m_documentWindows->activeDocument() : nullptr;
}

QPlainTextEdit *MDIForm1::activeSourceBox()
{
    CDocument *document = activeDocument();
    return document ? document->SourceRTB() : nullptr;
}

int MDIForm1::documentWindowCount()
{
    // Counts every subwindow in the MDI area, whatever it holds.
    return int(MDIClient->subWindowList().size());
}

// Panel numbers start at 1 and map to index panel - 1; a call before the status bar is built does
// nothing.
void MDIForm1::setStatusPanel(int panel, const QString &text)
{
    // Typing sets the panels at every key: they show once per turn.
    if (m_panelTexts)
        m_panelTexts->setText(panel - 1, text);
}

QString MDIForm1::statusPanel(int panel)
{
    // Gives an empty string before the status bar exists.
    return m_panelTexts ? m_panelTexts->text(panel - 1) : QString();
}

void MDIForm1::MDIForm_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::RightButton)
        mnuNoChild->popup(globalPos);
}

void MDIForm1::MDIForm_Resize()
{
    // A maximum, not a fixed width: the strip must never keep the window
    // from getting narrower.
    TabStrip1->setMaximumWidth(qMax(0, frameGeometry().width() - twipsToPixels(this, 200)));
}

void MDIForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The base class handles the resize first, then MDIForm_Resize runs inside guard.
    guard([this] { MDIForm_Resize(); });
}

namespace {

// The state of a keyboard lock light ("capslock", "numlock") as the kernel
// shows it; nullopt where no keyboard light can be read (a remote display).
std::optional<bool> lockLight(const QString &kind)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    // With several keyboards, each matching light is read, and the lock counts as on if any one is
    // lit.
    const QStringList names = leds.entryList({QStringLiteral("*::") + kind}, QDir::Dirs | QDir::System);
    if (names.isEmpty())
        return std::nullopt;
    bool on = false;
    for (const QString &name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        // One unreadable brightness file makes the whole answer unknown.
        if (!brightness.open(QIODevice::ReadOnly))
            return std::nullopt;
        // A brightness above 0 means lit.
        on = on || brightness.readAll().trimmed().toInt() > 0;
    }
    return on;
}

} // namespace

void MDIForm1::showLockIndicators()
{
    // Without a readable light the panel stays dimmed.
    StatusPanels[StatusPanel::Caps - 1]->setEnabled(lockLight(QStringLiteral("capslock")).value_or(false));
    StatusPanels[StatusPanel::Num - 1]->setEnabled(lockLight(QStringLiteral("numlock")).value_or(false));
}

void MDIForm1::showInsertIndicator()
{
    QPlainTextEdit *box = activeSourceBox();
    // With no active source box, the INS panel stays dimmed.
    StatusPanels[StatusPanel::Insert - 1]->setEnabled(box && box->overwriteMode());
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The lights are read again on release of a lock key and whenever this window is
        // activated, since a lock may have changed while another window had the focus.
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            showLockIndicators();
    } else if (event->type() == QEvent::WindowActivate && watched == this) {
        showLockIndicators();
    }
    // The Insert key switches a source box between inserting and
    // overwriting; the INS panel shows which.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // The press is taken only in the active document's source box and only with no modifier;
        // Insert anywhere else goes on as usual.
        auto *box = qobject_cast<QPlainTextEdit *>(watched);
        if (box && box == activeSourceBox()) {
            box->setOverwriteMode(!box->overwriteMode());
            showInsertIndicator();
            // Returning true keeps the key from reaching the box.
            return true;
        }
    }
    if (watched == MDIClient->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a click on the empty frame, outside every document window.
        for (QMdiSubWindow *sub : MDIClient->subWindowList())
            if (sub->isVisible() && sub->geometry().contains(mouse->position().toPoint()))
                return QMainWindow::eventFilter(watched, event);
        // Only a click outside every visible document window gets here and runs the no-document
        // menu's handler.
        guard([&] { MDIForm_MouseDown(mouse->button(), mouse->globalPosition().toPoint()); });
        // A right-click is consumed; other buttons still reach the viewport.
        return mouse->button() == Qt::RightButton;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // Every question comes before anything closes: each changed document's
    // save question in the order the documents were opened, then the
    // scratch pad's. A Cancel anywhere stops the shut-down with every
    // window as it was; a document answered No stays open with its text.
    const QList<QMdiSubWindow *> windows = MDIClient->subWindowList(QMdiArea::CreationOrder);
    // Maps each document's window to its document, so windows holding no document are skipped in
    // the asking loop.
    QHash<QMdiSubWindow *, CDocument *> documentOf;
    if (objDocManager)
        for (CDocument *document : objDocManager->MyDocuments().items())
            if (document->SourceForm() && document->SourceForm()->subWindow())
                documentOf.insert(document->SourceForm()->subWindow(), document);
    // QPointer, so a document deleted while a question is open reads as null and is skipped when
    // answers are forgotten.
    QList<QPointer<CDocument>> answered;
    const QPointer<TLForm> pad = TLForm::loadedForm(QStringLiteral("frmScratchPad"));
    // Backs out of a refused shut-down: every document asked so far, and the pad, forgets its
    // answer so the next close asks again, and the event is ignored.
    const auto stop = [&] {
        for (const QPointer<CDocument> &document : std::as_const(answered))
            if (document)
                document->forgetCloseAnswer();
        if (pad)
            pad->forgetCloseAnswer();
        event->ignore();
    };
    for (QMdiSubWindow *sub : windows) {
        CDocument *document = documentOf.value(sub);
        if (!document)
            continue;
        // Recorded before asking, so a Cancel on this document clears its answer too.
        answered << document;
        if (!document->askBeforeClose()) {
            stop();
            return;
        }
    }
    if (pad && !pad->askBeforeClose()) {
        stop();
        return;
    }
    // Answered: the windows close without asking again.
    for (QMdiSubWindow *sub : windows) {
        // A window that refuses to close stops the shut-down and clears the answers.
        if (!sub->close()) {
            stop();
            return;
        }
    }
    if (pad && !pad->close()) {
        stop();
        return;
    }
    // The globals are torn down only after every window and the pad have closed.
    guard([this] { MDIForm_Unload(); });
    event->accept();
}

void MDIForm1::initQuickView()
{
    quickFilePane->initQuickView();
}

void MDIForm1::SetQuickView()
{
    quickFilePane->SetQuickView();
}

void MDIForm1::QuickOpenFiles()
{
    quickFilePane->QuickOpenFiles();
}

void MDIForm1::mnuQuickOpen_Open_Click()
{
    QuickOpenFiles();
}

void MDIForm1::MDIForm_Unload()
{
    // Runs once; a second call, such as from a later close, does nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Deleted whatever window they belong to and set to null, so the destructor's ownership checks
    // then find nothing left to delete.
    delete objDocManager;
    objDocManager = nullptr;
    delete objVDirManager;
    objVDirManager = nullptr;
    // Each form still loaded is told to unload.
    for (TLForm *form : TLForm::loadedForms())
        form->unloadForm();
    if (mainWindowLink() == this)
        setMainWindowLink(nullptr);
}
