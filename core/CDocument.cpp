#include "CDocument.h"
#include "CDocumentManager.h"
#include "CRichTextBox.h"
#include "CVirtualDirManager.h"
#include "Common.h"
#include "CommonDialog.h"
#include "CommonFiles.h"
#include "DocumentBytes.h"
#include "DocumentText.h"
#include "DocumentFilter.h"
#include "ErrorReport.h"
#include "LineBreakTracker.h"
#include "MainWindowLink.h"
#include "PreviewBrowser.h"
#include "PreviewEngine.h"
#include "RuntimeError.h"
#include "SourceFill.h"
#include "TLForm.h"
#include "Ui.h"
#include "editWindow.h"
#include "htmlkeys.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextDocument>
#include <QUrl>
#include <QWebEngineView>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

const QString kProgramTitle = QStringLiteral("Tagloom");

// The steps an open tells its progress in, and the parts of them that
// reading the file's bytes and decoding them take; putting the text into
// the box takes the rest.
const qint64 kOpenSteps = 10000;
const double kReadingPart = 0.05;
const double kDecodingPart = 0.15;

// The file's text as the box shows it. The bytes of a big file (over
// `aside`) take seconds to decode: that is done by a thread of its own
// while `waiting` is called every few tens of milliseconds (it lets the
// window's events run). nullopt as soon as `waiting` answers false: the
// decoding cannot stop halfway, so the thread finishes alone and its text
// goes with it, while the user has the window back at once.
std::optional<DecodedText> decodeForTheBox(QByteArray bytes, qsizetype aside, const std::function<bool()> &waiting)
{
    const auto decode = [](QByteArray bytes) {
        DecodedText decoded = decodeText(bytes);
        bytes = QByteArray();  // the text gives them back when saved unedited
        wrapLongLines(decoded, kDisplayLineLimit);
        return decoded;
    };
    if (!waiting || bytes.size() <= aside)
        return decode(std::move(bytes));
    struct Decoding {
        std::mutex lock;
        std::condition_variable over;
        std::optional<DecodedText> text;
    };
    const auto decoding = std::make_shared<Decoding>();
    std::thread([decoding, decode, bytes = std::move(bytes)]() mutable {
        DecodedText text = decode(std::move(bytes));
        const std::lock_guard<std::mutex> hold(decoding->lock);
        decoding->text = std::move(text);
        decoding->over.notify_one();
    }).detach();
    std::unique_lock<std::mutex> hold(decoding->lock);
    while (!decoding->over.wait_for(hold, std::chrono::milliseconds(20), [&] { return decoding->text.has_value(); })) {
        hold.unlock();
        const bool wanted = waiting();
        hold.lock();
        if (!wanted)
            return std::nullopt;
    }
    return std::move(decoding->text);
}

// Sets suppressChangeEvents for a scope and puts back what it was.
class SuppressChangeEvents {
public:
    SuppressChangeEvents() : m_previous(suppressChangeEvents) { suppressChangeEvents = true; }
    ~SuppressChangeEvents() { suppressChangeEvents = m_previous; }
    SuppressChangeEvents(const SuppressChangeEvents &) = delete;
    SuppressChangeEvents &operator=(const SuppressChangeEvents &) = delete;

private:
    bool m_previous;
};

// Ctrl+V, X, C, A and Z belong to the main window's edit commands:
// 0 paste, 1 cut, 2 copy, 3 select all, 4 undo; -1 for any other key.
int editActionForKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::ControlModifier)
        return -1;
    switch (event->key()) {
    case Qt::Key_V:
        return EditAction::Paste;
    case Qt::Key_X:
        return EditAction::Cut;
    case Qt::Key_C:
        return EditAction::Copy;
    case Qt::Key_A:
        return EditAction::SelectAll;
    case Qt::Key_Z:
        return EditAction::Undo;
    default:
        return -1;
    }
}

// The file name after the last "/" (all of it when there is none).
QString afterLastSlash(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString sourceText(const QPlainTextEdit *box)
{
    return fileText(box);
}

CDocument::CDocument()
{
    mvarSourceForm = new editWindow;
    mvarSourceRTB = mvarSourceForm->Text1;
    m_viewMode = ViewMode::Source;

    m_filteredForm = mvarSourceForm.data();
    m_filteredBox = mvarSourceRTB.data();
    m_filteredViewport = mvarSourceRTB->viewport();
    for (QObject *watched : {m_filteredForm, m_filteredBox, m_filteredViewport})
        watched->installEventFilter(this);
    m_lineBreaks = new LineBreakTracker(mvarSourceRTB->document());
    // The box shows no menu of its own: a right click pops up the main
    // window's editor menu.
    mvarSourceRTB->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(mvarSourceRTB, &QPlainTextEdit::textChanged, this, &CDocument::mvarSourceRTB_Change);
    connect(mvarSourceRTB, &QPlainTextEdit::cursorPositionChanged, this, &CDocument::mvarSourceRTB_SelChange);
    connect(mvarSourceRTB, &QPlainTextEdit::selectionChanged, this, &CDocument::mvarSourceRTB_SelChange);
    connect(mvarSourceForm, &QObject::destroyed, this, &CDocument::windowDestroyed);
}

CDocument::~CDocument()
{
    stopWatching();
    if (!mvarSourceForm)
        return;
    disconnect(mvarSourceForm, nullptr, this, nullptr);
    if (m_unloaded)
        return;  // the window is closing by itself
    // Dropped while its window is still there (never opened, or torn down
    // with the program): leave quietly, without questions.
    deregister();
    if (QMdiSubWindow *sub = mvarSourceForm->subWindow())
        delete sub;
    else
        delete mvarSourceForm.data();
}

QPlainTextEdit *CDocument::SourceRTB() const
{
    return mvarSourceRTB;
}

editWindow *CDocument::SourceForm() const
{
    return mvarSourceForm;
}

QWebEngineView *CDocument::PreviewWB() const
{
    return mvarSourceForm ? mvarSourceForm->WebBrowser1() : nullptr;
}

MainWindowLink &CDocument::mdiForm() const
{
    MainWindowLink *form = m_documentManager ? m_documentManager->TLMDIForm() : nullptr;
    if (!form)
        throw objectNotSet();
    return *form;
}

CDocumentManager &CDocument::manager() const
{
    if (!m_documentManager)
        throw objectNotSet();
    return *m_documentManager;
}

void CDocument::setUniqueDocID(int id)
{
    m_uniqueDocID = id;
    m_strUniqueID = QStringLiteral("TABID") + QString::number(id);
}

// ---- The window's load step ----

void CDocument::mvarSourceForm_Load()
{
    m_htmlKeys = std::make_unique<htmlkeys>();
    m_htmlKeys->setHookedRTB(mvarSourceRTB);
    m_htmlKeys->setFileSystem(true);
    // The document's own key-down comes before the shortcut keys: it takes
    // the edit keys. (Installing a filter again makes it the first.)
    mvarSourceRTB->installEventFilter(this);
    m_objTLRichTextBox = std::make_unique<CRichTextBox>();
    m_objTLRichTextBox->setHookedRichTextBox(mvarSourceRTB);
    setCurrentWindow(QStringLiteral("editWindow"));
    MainWindowLink *mainWindow = mainWindowLink();
    if (!mainWindow)
        throw objectNotSet();
    // The tab strip shows with the first tab the main window gives.
    m_isSaved = true;
    // Nothing lowers the counter, so no key is ever handed out twice.
    mdiForm().setFileCount(mainWindow->fileCount() + 1);
    manager().UpdateLineStats(this);
    if (userBackColor != -1 && userTextColor != -1) {
        SuppressChangeEvents suppress;
        m_objTLRichTextBox->setBackColor(userBackColor);
        m_objTLRichTextBox->setTextColor(userTextColor);
    }
}

// ---- Open, save, close ----

qsizetype CDocument::readPiece = qsizetype(4) << 20;
qsizetype CDocument::textPiece = qsizetype(1) << 18;
qsizetype CDocument::decodeAsideBytes = qsizetype(8) << 20;

bool CDocument::OpenDoc(const QString &fileName, bool asTemplate)
{
    const auto once = qScopeGuard([this] { m_openProgress = nullptr; });
    bool opened = false;
    try {
        opened = openInto(fileName, asTemplate);
    } catch (...) {
        opened = false;
    }
    // What the box holds after a failed open came from the file a moment
    // ago and is no edit: the window that is closed next asks nothing.
    if (!opened)
        m_isSaved = true;
    return opened;
}

bool CDocument::openInto(const QString &fileName, bool asTemplate)
{
    // How far the open has come, in steps: reading the bytes, decoding
    // them, then putting the text into the box, which takes longest.
    const auto told = [this](double part) {
        return !m_openProgress || m_openProgress(qint64(part * kOpenSteps), kOpenSteps);
    };
    DecodedText decoded;
    {
        std::optional<QByteArray> bytes = readFileBytes(fileName, readPiece, [&told](qint64 got, qint64 size) {
            return told(kReadingPart * double(got) / double(qMax<qint64>(1, size)));
        });
        if (!bytes)
            return false;
        std::function<bool()> waiting;
        if (m_openProgress)
            waiting = [&told] { return told(kReadingPart); };
        std::optional<DecodedText> text = decodeForTheBox(std::move(*bytes), decodeAsideBytes, waiting);
        if (!text || !told(kReadingPart + kDecodingPart))
            return false;
        decoded = std::move(*text);
    }

    if (!m_loaded) {
        m_loaded = true;
        guard([this] { mvarSourceForm_Load(); });
    }
    if (!mvarSourceRTB || m_strUniqueID.isEmpty())
        return false;
    // A key in use would give this document another document's tab.
    if (manager().MyDocuments().Contains(m_strUniqueID))
        return false;

    m_format = decoded.format;
    mvarSourceForm->setEncodingNote(encodingNote(decoded.format, decoded.strayBytes));

    manager().MyDocuments().Add(this, m_strUniqueID);
    m_registered = true;

    if (asTemplate) {
        m_isUntitled = true;
        m_longFileName = QStringLiteral("Untitled ") + QString::number(m_untitledCount);
        m_shortFileName = m_longFileName;
        setNamesFromPath(m_longFileName);
    } else {
        m_isUntitled = false;
        setNamesFromPath(fileName);
    }
    // Where an open document starts from; nobody has heard of another state.
    m_isSaved = true;
    // The main window gives the document its tab and shows its window.
    emit opened(this);
    // The text goes in once the window has its place and size: a box whose
    // width changes lays out every line of the text it holds again. For
    // the same reason a text longer than the box has its scroll bar before
    // it goes in.
    {
        SuppressChangeEvents suppress;
        const int lineHeight = qMax(1, mvarSourceRTB->fontMetrics().lineSpacing());
        const bool scrolls = decoded.breaks.count() + 1 > mvarSourceRTB->viewport()->height() / lineHeight;
        if (scrolls)
            mvarSourceRTB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const double before = kReadingPart + kDecodingPart;
        const bool filled = fillSourceBox(mvarSourceRTB, decoded.text, textPiece, [&](qint64 placed, qint64 whole) {
            return told(before + (1 - before) * double(placed) / double(whole));
        });
        if (scrolls)
            mvarSourceRTB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (!filled)
            return false;
    }
    m_lineBreaks->reset(std::move(decoded.breaks));
    manager().UpdateChars(this);
    return true;
}

void CDocument::reloadBytes(const QByteArray &bytes)
{
    if (!mvarSourceRTB)
        throw objectNotSet();
    DecodedText decoded = decodeText(bytes);
    wrapLongLines(decoded, kDisplayLineLimit);
    m_format = decoded.format;
    if (mvarSourceForm)
        mvarSourceForm->setEncodingNote(encodingNote(decoded.format, decoded.strayBytes));
    // The change runs its handler (the character count follows); the text
    // is the file's, so the document is saved again right after.
    mvarSourceRTB->setPlainText(decoded.text);
    m_lineBreaks->reset(std::move(decoded.breaks));
    setSaved(true);
    if (handlesEvents() && mdiForm().activeDocument() == this)
        mdiForm().setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: Yes"));
}

qsizetype CDocument::displayOnlyBreaks() const
{
    return m_lineBreaks ? m_lineBreaks->breaks().wrapCount() : 0;
}

void CDocument::setSaved(bool saved)
{
    if (m_isSaved == saved)
        return;
    m_isSaved = saved;
    // Only an open document has a saved state to tell of.
    if (m_registered)
        emit savedStateChanged(this, saved);
}

void CDocument::setNamesFromPath(const QString &path)
{
    if (path.isEmpty())
        return;
    m_longFileName = path;
    m_urlForDocument = previewAddressFor(m_longFileName);
    m_shortFileName = afterLastSlash(m_longFileName);
    emit nameChanged(this);
}

// The virtual-directory mappings decide the preview address of a path and
// whether previews go through it; they belong to the virtual-directory
// manager (VDirManagerRef). Until one is given, a path maps to itself and
// previews show the file.
QString CDocument::previewAddressFor(const QString &path) const
{
    return m_vdirManager ? m_vdirManager->GetVDirForPath(path) : path;
}

bool CDocument::vdirsEnforced() const
{
    return m_vdirManager && m_vdirManager->EnforceVDirs();
}

bool CDocument::SaveDoc(const QString &fileName)
{
    try {
        const QString target = fileName.isEmpty() ? m_longFileName : fileName;
        // "Untitled 3" is a caption, not a file: an untitled document needs
        // a name of its own first.
        if (target.isEmpty() || (m_isUntitled && target == m_longFileName))
            return false;
        if (!mvarSourceRTB)
            return false;

        // Decoding and encoding give back every character: an unedited text
        // writes the very bytes it was read from. The text goes to the file
        // a piece at a time, without a copy of it or of the file's bytes.
        TextFormat written = m_format;
        const auto saveAs = [&](const TextFormat &format) {
            EncodeResult result = EncodeResult::WriteFailed;
            const bool saved = saveWholeFile(target, [&](QIODevice &file) {
                result = writeDocument(mvarSourceRTB->document(), m_lineBreaks->breaks(), format, file);
                return result == EncodeResult::Written;
            });
            if (saved)
                return EncodeResult::Written;
            return result == EncodeResult::NotLatin1 ? result : EncodeResult::WriteFailed;
        };
        EncodeResult result = saveAs(written);
        if (result == EncodeResult::NotLatin1) {
            if (!confirmSaveAsUtf8(target))
                throw RuntimeError(ErrNo::CancelSelected, QStringLiteral("Cancel was selected."));
            written.encoding = TextEncoding::Utf8;
            result = saveAs(written);
        }
        if (result != EncodeResult::Written)
            return false;
        // The file is UTF-8 now: the note of its old encoding goes.
        if (written.encoding != m_format.encoding && mvarSourceForm)
            mvarSourceForm->setEncodingNote(QString());
        m_format = written;
        setNamesFromPath(target);
        setSaved(true);
        return true;
    } catch (const RuntimeError &e) {
        // The save the user cancelled ends the command that saves, as a
        // cancelled save dialog does.
        if (e.number() == ErrNo::CancelSelected)
            throw;
        return false;
    } catch (...) {
        return false;
    }
}

bool CDocument::SaveDocAs(const QString &fileName)
{
    if (!SaveDoc(fileName))
        return false;
    m_isUntitled = false;
    mdiForm().setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: Yes"));
    return true;
}

void CDocument::CloseDoc()
{
    if (!mvarSourceForm) {
        deleteLater();
        return;
    }
    if (QMdiSubWindow *sub = mvarSourceForm->subWindow()) {
        sub->close();
        return;
    }
    // Never shown (the open failed before that): close it here.
    if (closeWindow())
        mvarSourceForm->deleteLater();
}

bool CDocument::askBeforeClose()
{
    if (m_unloaded || !m_loaded || m_closeAnswered)
        return true;
    bool allowed = false;
    guard([&] {
        bool cancel = false;
        mvarSourceForm_QueryUnload(cancel);
        allowed = !cancel;
    });
    m_closeAnswered = allowed;
    return allowed;
}

bool CDocument::closeWindow()
{
    if (m_unloaded)
        return true;
    if (m_loaded) {
        if (!askBeforeClose())
            return false;
        guard([this] { mvarSourceForm_Unload(); });
    }
    m_unloaded = true;
    // The window goes now; its events are no longer the document's.
    stopWatching();
    deregister();
    deleteLater();
    return true;
}

void CDocument::mvarSourceForm_QueryUnload(bool &cancel)
{
    // An untitled document goes by its tab's caption.
    const QString shownName = m_isUntitled ? m_shortFileName : m_longFileName;
    if (m_isSaved)
        return;
    // The question is about this window: bring it forward first, so that
    // the user sees which text it means and the main window's recent files
    // take this document's name after the save.
    if (mvarSourceForm) {
        if (QMdiSubWindow *sub = mvarSourceForm->subWindow(); sub && sub->mdiArea()
                                                              && sub->mdiArea()->activeSubWindow() != sub)
            sub->mdiArea()->setActiveSubWindow(sub);
    }
    const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNoCancel,
                                    QStringLiteral("The text in [") + shownName
                                        + QStringLiteral("] has changed.\r\nDo you want to save the changes?"),
                                    kProgramTitle);
    if (answer == MsgAnswer::Cancel) {
        cancel = true;
        return;
    }
    if (answer != MsgAnswer::Yes)
        return;

    QString target = m_longFileName;
    if (m_isUntitled) {
        // A cancelled dialog throws: the window stays open.
        target = showDocumentSaveDialog(mdiForm().commonDialog(), CdlFlags::OverwritePrompt | CdlFlags::HideReadOnly
                                                                      | CdlFlags::NoReadOnlyReturn);
    }
    // The name changes only with a save that succeeded, and only a saved
    // file goes into the recent files.
    if (!SaveDoc(target)) {
        fileSaveError(target);
        cancel = true;
        return;
    }
    mdiForm().updateOpenFileCollection();
}

void CDocument::mvarSourceForm_Unload()
{
    emit closing(this);
    const DocumentCollection &documents = manager().MyDocuments();
    if (documents.Count() == 1 && documents.Contains(m_strUniqueID) && documents.Item(m_strUniqueID) == this) {
        MainWindowLink &form = mdiForm();
        form.disableMenuItems();
        form.setStatusPanel(StatusPanel::Line, QStringLiteral("Line:"));
        form.setStatusPanel(StatusPanel::Characters, QStringLiteral("Characters:"));
        form.setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: No Files Open "));
        form.unloadFixedForms();
    }
    // The next search sets its range afresh.
    if (TLForm *find = TLForm::loadedForm(QStringLiteral("find")))
        find->setProperty("theCurrentFile", QString());
    if (TLForm *findReplace = TLForm::loadedForm(QStringLiteral("findReplace")))
        findReplace->setProperty("theCurrentFile2", QString());
    m_objTLRichTextBox.reset();
}

void CDocument::deregister()
{
    if (!m_closedReported) {
        m_closedReported = true;
        emit closed(this);
    }
    if (m_registered) {
        m_registered = false;
        if (m_documentManager) {
            DocumentCollection &documents = m_documentManager->MyDocuments();
            if (documents.Contains(m_strUniqueID) && documents.Item(m_strUniqueID) == this)
                documents.Remove(m_strUniqueID);
        }
    }
}

void CDocument::managerReleased()
{
    m_documentManager = nullptr;
    m_registered = false;
}

void CDocument::stopWatching()
{
    for (QObject *watched : {m_filteredForm.data(), m_filteredBox.data(), m_filteredViewport.data()})
        if (watched)
            watched->removeEventFilter(this);
    m_filteredForm.clear();
    m_filteredBox.clear();
    m_filteredViewport.clear();
}

void CDocument::windowDestroyed()
{
    if (!m_unloaded) {
        m_unloaded = true;
        deregister();
        deleteLater();
    }
}

// ---- View modes ----

QUrl CDocument::navigationUrl(const QString &target) const
{
    if (QDir::isAbsolutePath(target))
        return QUrl::fromLocalFile(target);
    return QUrl::fromUserInput(target);
}

void CDocument::ChangeMode(int mode)
{
    m_viewMode = mode;
    if (!mvarSourceForm)
        throw objectNotSet();
    if (mode == ViewMode::Source) {
        mvarSourceForm->showSource();
        // The keys the preview had go back to the source box, which held
        // them before the preview covered it.
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != mvarSourceRTB
            && (mvarSourceForm->isAncestorOf(focus) || focus == mvarSourceForm->subWindow()))
            mvarSourceRTB->setFocus();
    } else if (mode == ViewMode::Preview) {
        if (!m_isSaved || m_isUntitled)
            return;
        // The browser engine ends the whole process when it cannot start:
        // the document stays in source view instead, and the user is told.
        if (!mvarSourceForm->WebBrowser1()) {
            const QString problem = previewEngineProblem();
            if (!problem.isEmpty()) {
                m_viewMode = ViewMode::Source;
                beep();
                msgBox(MsgIcon::Critical, MsgButtons::OK,
                       QStringLiteral("The preview cannot be shown. ") + problem
                           + QStringLiteral("\r\nThe document stays in source view."),
                       QStringLiteral("Preview unavailable"));
                return;
            }
        }
        const QString target = vdirsEnforced() ? m_urlForDocument : m_longFileName;
        const bool sourceHadFocus = mvarSourceRTB->hasFocus();
        const bool made = !mvarSourceForm->WebBrowser1();
        QWebEngineView *browser = mvarSourceForm->createWebBrowser1();
        if (made)
            watchPreview();
        mvarSourceForm->clearPreviewNote();
        // A file in a virtual directory has the directory's folder for its site.
        mvarSourceForm->previewPage()->showDocument(
            navigationUrl(target), m_vdirManager ? m_vdirManager->FolderHolding(m_longFileName) : QString());
        mvarSourceForm->StatusBar1->showMessage(target);
        // The preview hides the source box: typing, Backspace or Ctrl+V
        // would otherwise change a text nobody sees.
        mvarSourceForm->showPreview();
        if (sourceHadFocus)
            browser->setFocus();
    }
}

void CDocument::watchPreview()
{
    PreviewPage *page = mvarSourceForm->previewPage();
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    preview_Stopped();
            });
}

void CDocument::preview_Stopped()
{
    // Only a preview the user looks at needs the source back; a hidden one
    // starts again with the next preview.
    if (m_viewMode != ViewMode::Preview || !handlesEvents())
        return;
    guard([this] {
        ChangeMode(ViewMode::Source);
        emit viewModeChanged(this);
        beep();
        msgBox(MsgIcon::Critical, MsgButtons::OK,
               QStringLiteral("The browser showing the preview of [") + m_longFileName
                   + QStringLiteral("] has stopped.\r\nThe document is back in source view; its text is as it was."),
               QStringLiteral("Preview stopped"));
    });
}

void CDocument::SetDocFocus()
{
    if (m_viewMode == ViewMode::Source && mvarSourceRTB)
        mvarSourceRTB->setFocus();
}

// ---- Source box events ----

void CDocument::mvarSourceRTB_GotFocus()
{
    guard([this] {
        manager().UpdateChars(this);
        manager().UpdateLineStats(this);
        mdiForm().setStatusPanel(StatusPanel::FileSaved, m_isSaved ? QStringLiteral("File Saved: Yes") : QStringLiteral("File Saved: No"));
    });
}

void CDocument::mvarSourceRTB_Change()
{
    if (suppressChangeEvents || !handlesEvents())
        return;
    guard([this] {
        setSaved(false);
        mdiForm().setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: No"));
        manager().UpdateChars(this);
    });
}

void CDocument::mvarSourceRTB_SelChange()
{
    if (!handlesEvents())
        return;
    guard([this] { manager().UpdateLineStats(this); });
}

void CDocument::mvarSourceRTB_KeyUp()
{
    guard([this] { manager().UpdateLineStats(this); });
}

bool CDocument::mvarSourceRTB_KeyDown(QKeyEvent *event)
{
    if (userTextColor != -1) {
        // The typed character takes the user's text colour.
        SuppressChangeEvents suppress;
        applySourceTextColor(mvarSourceRTB, userTextColor);
    }
    const int action = editActionForKey(event);
    if (action < 0)
        return false;
    MainWindowLink *mainWindow = mainWindowLink();
    if (!mainWindow)
        throw objectNotSet();
    mainWindow->Edit_Action(action);
    return true;
}

bool CDocument::typeAtBreaks(QKeyEvent *event)
{
    QPlainTextEdit *box = mvarSourceRTB;
    if (box->isReadOnly())
        return false;
    if (sourceKeyAtCut(box, event))
        return true;
    if (!keyTouchesBreaks(box, event))
        return false;
    // The box handles the key itself, inside one undo step that brings
    // back the breaks it takes away as they were.
    LineBreakTracker::Step step(box->document());
    static_cast<QObject *>(box)->event(event);
    return true;
}

bool CDocument::moveDroppedText(QDropEvent *event)
{
    // Text dragged within the box moves as two edits of one step: the
    // toolkit's own move would take every line break between the two
    // places for a new one.
    QPlainTextEdit *box = mvarSourceRTB;
    const bool fromHere = event->source() == box || event->source() == box->viewport();
    if (!fromHere || event->dropAction() != Qt::MoveAction || box->isReadOnly()
        || !event->mimeData()->hasText())
        return false;
    const FileRange moved = fileSelection(box);
    const int boxDrop = box->cursorForPosition(event->position().toPoint()).position();
    const qsizetype drop = TextPositions(box->document()).toFile(boxDrop);
    if (moved.length() == 0 || (drop >= moved.start && drop <= moved.end))
        return false;
    const QString text = selectedFileText(box);
    std::vector<FileEdit> edits;
    if (drop < moved.start)
        edits = {{drop, drop, text}, {moved.start, moved.end, QString()}};
    else
        edits = {{moved.start, moved.end, QString()}, {drop, drop, text}};
    writeFileEdits(box, edits);
    const qsizetype start = drop < moved.start ? drop : drop - moved.length();
    selectFileRange(box, start, start + text.size());
    // Copy, for the drag: the text has moved already.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void CDocument::mvarSourceRTB_MouseDown(QMouseEvent *event)
{
    MainWindowLink &form = mdiForm();
    form.checkSelText();
    form.popUpRClickMenu(event->globalPosition().toPoint());
}

bool CDocument::eventFilter(QObject *watched, QEvent *event)
{
    // A window that is destroyed without closing (the main window torn
    // down) still sends events from the destructors of its children, when
    // the window and the box are widgets half gone: only the events handled
    // here are looked at, and only they reach the typed pointers.
    switch (event->type()) {
    case QEvent::Close:
        if (watched == m_filteredForm && !closeWindow()) {
            event->ignore();
            return true;
        }
        return false;
    case QEvent::FocusIn:
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return watched == m_filteredBox && mvarSourceRTB && handlesEvents() && sourceBoxEvent(event);
    case QEvent::Drop:
        if (watched == m_filteredViewport && mvarSourceRTB && handlesEvents()) {
            bool taken = false;
            guard([&] { taken = moveDroppedText(static_cast<QDropEvent *>(event)); });
            return taken;
        }
        return false;
    case QEvent::MouseButtonPress:
        if (watched == m_filteredViewport && mvarSourceRTB && handlesEvents()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                guard([&] { mvarSourceRTB_MouseDown(mouse); });
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

bool CDocument::sourceBoxEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        mvarSourceRTB_GotFocus();
        break;
    case QEvent::ShortcutOverride:
        // The edit keys reach the box (and its key-down step) rather
        // than any shortcut of the same keys.
        if (editActionForKey(static_cast<QKeyEvent *>(event)) >= 0) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        // Unlike the other handlers, a failure here would reach the
        // event loop; it is reported like theirs.
        bool taken = false;
        guard([&] {
            auto *key = static_cast<QKeyEvent *>(event);
            taken = mvarSourceRTB_KeyDown(key) || typeAtBreaks(key);
        });
        return taken;
    }
    case QEvent::KeyRelease:
        mvarSourceRTB_KeyUp();
        break;
    default:
        break;
    }
    return false;
}
