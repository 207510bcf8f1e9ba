#pragma once
// A stand-in main window for tests of core/: a real document area, tab strip
// and tab-strip holder, the six status panels, the common dialog and the
// document counter, and a record of every command the document model calls
// by name. Constructing one makes it the main window in force.

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonDialog.h"
#include "MainWindowLink.h"
#include "TLForm.h"

#include <QLabel>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QWidget>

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

class FakeMainWindow : public QWidget, public MainWindowLink {
public:
    FakeMainWindow()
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
        auto *statusRow = new QHBoxLayout;
        const QStringList designTexts = {QStringLiteral("File Saved:"), QStringLiteral("CAPS"), QStringLiteral("INS"),
                                         QStringLiteral("NUM"), QStringLiteral("Line:"), QStringLiteral("Character:")};
        for (const QString &text : designTexts) {
            auto *panel = new QLabel(text, this);
            panels << panel;
            statusRow->addWidget(panel);
        }
        layout->addLayout(statusRow);
        commonD1.owner = this;
        resize(900, 700);
        setMainWindowLink(this);
    }

    ~FakeMainWindow() override
    {
        // The document windows go first, while the link still answers.
        const auto subWindows = area->subWindowList();
        for (QMdiSubWindow *sub : subWindows)
            delete sub;
        if (mainWindowLink() == this)
            setMainWindowLink(nullptr);
        // The strip outlives the log it writes to.
        static_cast<LoggingTabBar *>(tabStrip1)->steps = nullptr;
    }

    // ---- MainWindowLink ----
    QWidget *widget() override { return this; }
    QMdiArea *mdiArea() override { return area; }
    QPlainTextEdit *activeSourceBox() override
    {
        QMdiSubWindow *sub = area->currentSubWindow();
        if (!sub || !sub->widget() || sub->widget()->objectName() != QLatin1String("editWindow"))
            return nullptr;
        return sub->widget()->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    }
    int documentWindowCount() override
    {
        int count = 0;
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("editWindow"))
                ++count;
        return count;
    }
    QTabBar *tabStrip() override { return tabStrip1; }
    QWidget *tabStripHolder() override { return picture2; }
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
    void unloadFixedForms() override
    {
        named(QStringLiteral("unloadFixedForms"));
        for (const char *name : {"find", "findReplace", "tags", "specialCharacterInsertion", "frmScripts", "linkman"})
            TLForm::unloadFormByName(QString::fromLatin1(name));
    }
    void updateOpenFileCollection() override
    {
        named(QStringLiteral("updateOpenFileCollection"));
        QMdiSubWindow *sub = area->currentSubWindow();
        recentCaptions << (sub && sub->widget() ? sub->widget()->windowTitle() : QString());
    }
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

    // ---- What a test reads and sets ----
    QWidget *picture2 = nullptr;
    QTabBar *tabStrip1 = nullptr;
    QMdiArea *area = nullptr;
    QList<QLabel *> panels;
    CommonDialog commonD1;
    int count = 0;
    int untitledCount = 1;
    // Every named call, in order ("Edit_Action 2" with its argument).
    QStringList calls;
    // The named calls, every status panel written ("panel 1: [text]") and
    // every tab removed from the strip, in order.
    QStringList steps;
    QList<int> editActions;
    QList<QPoint> popUpPositions;
    // The active document window's caption at each updateOpenFileCollection.
    QStringList recentCaptions;

private:
    void named(const QString &call)
    {
        calls << call;
        steps << call;
    }
};

// What the main window's fileOpen does with a document, in its order:
// the properties, then OpenDoc; after a failed open the document is closed
// and nullptr comes back.
inline CDocument *openTestDocument(FakeMainWindow &mainWindow, CDocumentManager &manager, const QString &path,
                                   bool asTemplate = false)
{
    auto *document = new CDocument;
    document->setDocumentManager(&manager);
    document->setDocTabStrip(mainWindow.tabStrip1);
    document->setUniqueDocID(mainWindow.count);
    document->setUntitledCount(mainWindow.untitledCount);
    document->setVDirManagerRef(objVDirManager);
    if (!document->OpenDoc(path, asTemplate)) {
        document->CloseDoc();
        return nullptr;
    }
    mainWindow.setStatusPanel(1, QStringLiteral("File Saved: Yes"));
    return document;
}
