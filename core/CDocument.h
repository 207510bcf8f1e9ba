#pragma once
// One open document: its child window (source box, preview browser, status
// bar), its tab on the main window's tab strip, its file names, its saved
// and untitled state and its view mode; open, save, save as and close.
//
// Lifetime: the main window's fileOpen creates a document, sets
// DocumentManager, follows its signals, sets UniqueDocID, UntitledCount and
// VDirManagerRef, then calls OpenDoc, which runs the window's load step
// once and reports the document opened; the main window then gives it a
// tab and a place for its window. From then on the document lives as long
// as its window: when the window has unloaded (its close was not
// cancelled), the document reports itself closed, removes itself from
// MyDocuments and deletes itself (deleteLater). Hold it elsewhere through a
// QPointer; never delete it while its window is open.
//
// The document reports what happens to it and leaves the main window's tab
// strip and window captions to the main window.

#include "EditorEnums.h"
#include "TextCodec.h"
#include "WholeFileWrite.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CDocumentManager;
class CRichTextBox;
class CVirtualDirManager;
class LineBreakTracker;
class MainWindowLink;
class QCloseEvent;
class QDropEvent;
class QIODevice;
class QKeyEvent;
class QMouseEvent;
class QPlainTextEdit;
class QUrl;
class QWebEngineView;
class editWindow;
class htmlkeys;

// The text of a source box as its file holds it: lines end in "\n", a line
// the box shows cut is one line, nothing else is changed (toPlainText()
// would turn non-breaking spaces into blanks and U+2028 into line breaks).
QString sourceText(const QPlainTextEdit *box);

class CDocument : public QObject {
    Q_OBJECT
public:
    CDocument();
    ~CDocument() override;

    // Loads the whole file into the source box and registers the document
    // (tab, MyDocuments). As a template the document is untitled, named
    // "Untitled " and UntitledCount. False on any failure, without a message.
    // A line longer than 10,000 characters shows cut into lines of that
    // length; the file keeps it whole.
    bool OpenDoc(const QString &fileName, bool asTemplate);
    // Told how far the next OpenDoc has come, `done` of `whole`, after each
    // piece of the file read and of its text put into the box, where window
    // events may run. Its false answer stops the open: OpenDoc answers
    // False, and the document goes with CloseDoc as after any failed open.
    using OpenProgress = std::function<bool(qint64 done, qint64 whole)>;
    void setOpenProgress(OpenProgress progress) { m_openProgress = std::move(progress); }
    // The bytes read and the characters put into the box at a time while
    // a file opens, and the size over which its bytes are decoded by a
    // thread of their own while window events run; tests make them small.
    static qsizetype readPiece;
    static qsizetype textPiece;
    static qsizetype decodeAsideBytes;
    // Saves the whole text under the name (empty: LongFileName) through a
    // temporary file beside it, in the encoding and with the line ends the
    // file was read with; an unedited document writes back the very bytes
    // it was read from. An untitled document is never saved under its
    // "Untitled N" name. False on any failure, without a message; the old
    // file is then untouched. When the text no longer fits a file read as
    // Latin-1 the user is asked first whether to save it as UTF-8; No
    // cancels the save with the cancel error (32755), as a cancelled save
    // dialog does: nothing is written and the document stays unsaved.
    bool SaveDoc(const QString &fileName = QString());
    // SaveDoc, then the document is titled and status panel 1 says so.
    bool SaveDocAs(const QString &fileName);
    // Closes the window (the save question may cancel that).
    void CloseDoc();
    // The save question of the window's close, asked ahead of it (the
    // editor's exit asks all its questions before it closes anything):
    // true when the window may close, which then asks nothing more.
    bool askBeforeClose();
    // The close was called off after the question: the next one asks again.
    void forgetCloseAnswer() { m_closeAnswered = false; }

    bool IsSaved() const { return m_isSaved; }
    QString LongFileName() const { return m_longFileName; }
    QString ShortFileName() const { return m_shortFileName; }
    QPlainTextEdit *SourceRTB() const;
    editWindow *SourceForm() const;
    // nullptr until the document first previews.
    QWebEngineView *PreviewWB() const;

    void setUniqueDocID(int id);
    int UniqueDocID() const { return m_uniqueDocID; }
    QString StrUniqueID() const { return m_strUniqueID; }

    // ViewMode: 1 source view, 2 preview (shown only for a saved, titled document).
    // While the preview shows, the source box it covers is hidden, so that
    // no key reaches a text nobody sees.
    void ChangeMode(int mode);
    int ViewMode() const { return m_viewMode; }

    void setUntitledCount(int count) { m_untitledCount = count; }
    int UntitledCount() const { return m_untitledCount; }
    bool IsUntitled() const { return m_isUntitled; }

    void setURLForDocument(const QString &url) { m_urlForDocument = url; }
    QString URLForDocument() const { return m_urlForDocument; }
    void setVDirManagerRef(CVirtualDirManager *manager) { m_vdirManager = manager; }
    CVirtualDirManager *VDirManagerRef() const { return m_vdirManager; }

    // In source view, gives the source box the focus.
    void SetDocFocus();

    CRichTextBox *objTLRichTextBox() const { return m_objTLRichTextBox.get(); }
    void setDocumentManager(CDocumentManager *manager) { m_documentManager = manager; }
    CDocumentManager *DocumentManager() const { return m_documentManager; }

    // How the file's bytes were read and are written back.
    const TextFormat &textFormat() const { return m_format; }
    // Takes the file's new bytes after another part of the program has
    // rewritten the file of this unedited document: the box shows them and
    // the document stays saved, so that no later save writes the old text
    // back. Ends the undo history, as opening the file would.
    void reloadBytes(const QByteArray &bytes);
    // The line breaks the box shows where the file has none (its very long
    // lines cut for display).
    qsizetype displayOnlyBreaks() const;

signals:
    // The file is open: the document is in MyDocuments under StrUniqueID,
    // named and saved. Its window waits for a place in the document area;
    // the text goes into its box right after, at the size given.
    void opened(CDocument *document);
    // LongFileName and ShortFileName changed.
    void nameChanged(CDocument *document);
    // IsSaved changed, by an edit or a save.
    void savedStateChanged(CDocument *document, bool isSaved);
    // The window unloads: its close was not cancelled. From here on the
    // document is nobody's active document.
    void closing(CDocument *document);
    // The document went back to source view by itself: its preview stopped.
    void viewModeChanged(CDocument *document);
    // The window has unloaded (or goes without closing): the document's tab
    // goes now; its MyDocuments entry goes right after.
    void closed(CDocument *document);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void mvarSourceRTB_GotFocus();
    void mvarSourceRTB_Change();
    void mvarSourceRTB_SelChange();
    void mvarSourceRTB_KeyUp();

private:
    void mvarSourceForm_Load();
    void mvarSourceForm_QueryUnload(bool &cancel);
    void mvarSourceForm_Unload();
    // True when the key was taken from the box.
    bool mvarSourceRTB_KeyDown(QKeyEvent *event);
    void mvarSourceRTB_MouseDown(QMouseEvent *event);
    // The keys that type through a cut or take line breaks away: true when
    // handled here.
    bool typeAtBreaks(QKeyEvent *event);
    // A drag within the source box dropped in it: true when moved here.
    bool moveDroppedText(QDropEvent *event);

    // Handlers leave the document alone once it is closing or its manager
    // has gone (the main window being torn down).
    bool handlesEvents() const { return m_loaded && !m_unloaded && m_documentManager; }
    // The manager is going away: nothing may reach it from here on.
    void managerReleased();
    friend class CDocumentManager;

    bool openInto(const QString &fileName, bool asTemplate);
    void setNamesFromPath(const QString &path);
    QString previewAddressFor(const QString &path) const;
    bool vdirsEnforced() const;
    QUrl navigationUrl(const QString &target) const;
    void setSaved(bool saved);
    // Follows the preview browser just made: its refused requests go to the
    // status bar, and a page process that dies takes the preview away.
    void watchPreview();
    void preview_Stopped();
    // The save question and the unload; false when the close was cancelled.
    bool closeWindow();
    // Reports the document closed and leaves MyDocuments; failures are of
    // no interest.
    void deregister();
    void windowDestroyed();
    // Takes the document's event filter off every object it watches.
    void stopWatching();
    bool sourceBoxEvent(QEvent *event);
    MainWindowLink &mdiForm() const;
    CDocumentManager &manager() const;

    QPointer<editWindow> mvarSourceForm;
    QPointer<QPlainTextEdit> mvarSourceRTB;
    CDocumentManager *m_documentManager = nullptr;
    std::unique_ptr<htmlkeys> m_htmlKeys;
    std::unique_ptr<CRichTextBox> m_objTLRichTextBox;
    QString m_shortFileName;
    QString m_longFileName;
    bool m_isSaved = false;
    int m_uniqueDocID = 0;
    QString m_strUniqueID;
    int m_viewMode = ViewMode::Source;
    int m_untitledCount = 0;
    bool m_isUntitled = false;
    QString m_urlForDocument;
    CVirtualDirManager *m_vdirManager = nullptr;

    // What the event filter watches, untyped: a widget being destroyed is
    // no longer of its class, and only its identity may be used.
    QPointer<QObject> m_filteredForm;
    QPointer<QObject> m_filteredBox;
    QPointer<QObject> m_filteredViewport;

    OpenProgress m_openProgress;
    TextFormat m_format;
    // How each line break of the text goes back to the file.
    QPointer<LineBreakTracker> m_lineBreaks;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_closedReported = false;
    bool m_closeAnswered = false;
    bool m_registered = false;
};
