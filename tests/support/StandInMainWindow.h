#pragma once
// The one stand-in main window for tests of core/ and of the windows that
// reach the main window through its link: a real document area, tab strip
// and tab-strip holder kept in step with the documents as the main window
// keeps them, the six status panels, the common dialog, the document
// counter, a line box that can take the focus from a document, and a record
// of every command called by name. Constructing one makes it the main
// window in force; it brings a document manager of its own when none is in
// force.

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonDialog.h"
#include "DocumentWindows.h"
#include "MainWindowLink.h"
#include "TLForm.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// A tab strip that tells when a tab goes.
class LoggingTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    QStringList *steps = nullptr;

protected:
    void tabRemoved(int index) override
    {
        if (steps)
            *steps << QStringLiteral("tab removed");
        QTabBar::tabRemoved(index);
    }
};

class StandInMainWindow : public QWidget, public MainWindowLink {
public:
    StandInMainWindow()
    {
        setObjectName(QStringLiteral("MDIForm1"));
        auto *layout = new QVBoxLayout(this);
        picture2 = new QWidget(this);
        picture2->setObjectName(QStringLiteral("Picture2"));
        auto *holderLayout = new QHBoxLayout(picture2);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        auto *strip = new LoggingTabBar(picture2);
        strip->steps = &steps;
        tabStrip1 = strip;
        tabStrip1->setObjectName(QStringLiteral("TabStrip1"));
        holderLayout->addWidget(tabStrip1);
        picture2->hide();
        layout->addWidget(picture2);
        area = new QMdiArea(this);
        layout->addWidget(area, 1);
        other = new QLineEdit(this);
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(other);
        auto *statusRow = new QHBoxLayout;
        const QStringList designTexts = {QStringLiteral("File Saved:"), QStringLiteral("CAPS"), QStringLiteral("INS"),
                                         QStringLiteral("NUM"), QStringLiteral("Line:"), QStringLiteral("Character:")};
        for (const QString &text : designTexts) {
            auto *panel = new QLabel(text, this);
            panels << panel;
            statusRow->addWidget(panel);
        }
        layout->addLayout(statusRow);
        documentWindows = new DocumentWindows(tabStrip1, picture2, area, this);
        resize(900, 700);
        if (!objDocManager) {
            ownManager = std::make_unique<CDocumentManager>();
            ownManager->setTLMDIForm(this);
            objDocManager = ownManager.get();
        }
        setMainWindowLink(this);
    }

    ~StandInMainWindow() override
    {
        // The document windows go first, while the link still answers.
        const auto subWindows = area->subWindowList();
        for (QMdiSubWindow *sub : subWindows)
            delete sub;
        if (mainWindowLink() == this)
            setMainWindowLink(nullptr);
        if (ownManager && objDocManager == ownManager.get())
            objDocManager = nullptr;
        // The strip outlives the log it writes to.
        static_cast<LoggingTabBar *>(tabStrip1)->steps = nullptr;
    }

    // What the main window's fileOpen does with a document, in its order:
    // the manager, the windows following it, the numbers, then OpenDoc;
    // after a failed open the document is closed and nullptr comes back.
    CDocument *open(const QString &path, bool asTemplate = false)
    {
        auto *document = new CDocument;
        document->setDocumentManager(objDocManager);
        documentWindows->follow(document);
        document->setUniqueDocID(count);
        document->setUntitledCount(untitledCount);
        document->setVDirManagerRef(objVDirManager);
        if (!document->OpenDoc(path, asTemplate)) {
            document->CloseDoc();
            return nullptr;
        }
        setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: Yes"));
        return document;
    }

    // Writes the text into a file of the stand-in's own folder and opens it.
    CDocument *openText(const QString &name, const QString &text)
    {
        QFile file(files.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.close();
        return open(file.fileName());
    }

    // ---- MainWindowLink ----
    QWidget *widget() override { return this; }
    QMdiArea *mdiArea() override { return area; }
    CDocument *activeDocument() override { return documentWindows->activeDocument(); }
    int documentWindowCount() override { return int(area->subWindowList().size()); }
    bool openDocument(const QString &path, bool asTemplate) override
    {
        named(QStringLiteral("openDocument %1").arg(asTemplate ? QStringLiteral("template") : QStringLiteral("file")));
        return open(path, asTemplate) != nullptr;
    }
    void setStatusPanel(int panel, const QString &text) override
    {
        steps << QStringLiteral("panel %1: [%2]").arg(panel).arg(text);
        if (panel >= 1 && panel <= panels.size())
            panels.at(panel - 1)->setText(text);
    }
    QString statusPanel(int panel) override
    {
        return panel >= 1 && panel <= panels.size() ? panels.at(panel - 1)->text() : QString();
    }
    CommonDialog &commonDialog() override { return commonD1; }
    int fileCount() override { return count; }
    void setFileCount(int value) override { count = value; }

    void disableMenuItems() override { named(QStringLiteral("disableMenuItems")); }
    void enableMenuItems() override { named(QStringLiteral("enableMenuItems")); }
    void unloadFixedForms() override
    {
        named(QStringLiteral("unloadFixedForms"));
        for (const char *name : {"find", "findReplace", "tags", "specialCharacterInsertion", "frmScripts", "linkman"})
            TLForm::unloadFormByName(QString::fromLatin1(name));
    }
    void updateOpenFileCollection() override
    {
        named(QStringLiteral("updateOpenFileCollection"));
        const CDocument *document = activeDocument();
        recentCaptions << (document ? document->LongFileName() : QString());
    }
    void increaseUntitledCount() override
    {
        named(QStringLiteral("increaseUntitledCount"));
        ++untitledCount;
    }
    void mnuTools_CreateTemplate_Click() override { named(QStringLiteral("mnuTools_CreateTemplate_Click")); }
    void checkSelText() override { named(QStringLiteral("checkSelText")); }
    void popUpRClickMenu(const QPoint &globalPos) override
    {
        named(QStringLiteral("popUpRClickMenu"));
        popUpPositions << globalPos;
    }
    void Edit_Action(int action) override
    {
        named(QStringLiteral("Edit_Action %1").arg(action));
        editActions << action;
    }
    void runMenuItem(const QString &item) override { named(QStringLiteral("runMenuItem ") + item); }
    void setUpBrowsers() override { named(QStringLiteral("setUpBrowsers")); }
    void addUserStringLabel(const QString &label) override
    {
        named(QStringLiteral("addUserStringLabel ") + label);
        userStringLabels << label;
    }
    void removeUserStringLabel(const QString &label) override
    {
        named(QStringLiteral("removeUserStringLabel ") + label);
        for (int i = 0; i < userStringLabels.size(); ++i) {
            if (userStringLabels.at(i).compare(label, Qt::CaseInsensitive) == 0) {
                userStringLabels.removeAt(i);
                return;
            }
        }
    }
    void SetQuickView() override { named(QStringLiteral("SetQuickView ") + lastDirectory); }

    // ---- What a test reads and sets ----
    QWidget *picture2 = nullptr;
    QTabBar *tabStrip1 = nullptr;
    QMdiArea *area = nullptr;
    QLineEdit *other = nullptr;
    QList<QLabel *> panels;
    DocumentWindows *documentWindows = nullptr;
    CommonDialog commonD1{this};
    int count = 0;
    int untitledCount = 1;
    // Every named call, in order ("Edit_Action 2" with its argument).
    QStringList calls;
    // The named calls, every status panel written ("panel 1: [text]") and
    // every tab removed from the strip, in order.
    QStringList steps;
    QList<int> editActions;
    QList<QPoint> popUpPositions;
    // The active document's LongFileName at each updateOpenFileCollection.
    QStringList recentCaptions;
    // The labels of the user-strings combo, in the order added.
    QStringList userStringLabels;
    // The files openText writes.
    QTemporaryDir files;

private:
    void named(const QString &call)
    {
        calls << call;
        steps << call;
    }

    std::unique_ptr<CDocumentManager> ownManager;
};
