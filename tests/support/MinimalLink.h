#pragma once
// A main window reduced to what the shared procedures touch: a window to
// enable, one source box Text1 standing for the active document, and a
// number of document windows. Everything else is inert.

#include "MainWindowLink.h"
#include "RuntimeError.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

class MinimalLink : public MainWindowLink {
public:
    QWidget window;
    QPlainTextEdit *text1 = nullptr;
    QLineEdit *other = nullptr;  // something else that can hold the focus
    int documents = 1;

    MinimalLink()
    {
        auto *layout = new QVBoxLayout(&window);
        text1 = new QPlainTextEdit(&window);
        text1->setObjectName("Text1");
        other = new QLineEdit(&window);
        layout->addWidget(text1);
        layout->addWidget(other);
        setMainWindowLink(this);
    }
    ~MinimalLink() override { setMainWindowLink(nullptr); }

    QWidget *widget() override { return &window; }
    QMdiArea *mdiArea() override { return nullptr; }
    QPlainTextEdit *activeSourceBox() override { return documents > 0 ? text1 : nullptr; }
    int documentWindowCount() override { return documents; }
    QTabBar *tabStrip() override { return nullptr; }
    QWidget *tabStripHolder() override { return nullptr; }
    void setStatusPanel(int, const QString &) override {}
    QString statusPanel(int) override { return {}; }
    CommonDialog &commonDialog() override { throw objectNotSet(); }
    int fileCount() override { return 0; }
    void setFileCount(int) override {}
    void disableMenuItems() override {}
    void unloadFixedForms() override {}
    void updateOpenFileCollection() override {}
    void checkSelText() override {}
    void popUpRClickMenu(const QPoint &) override {}
    void Edit_Action(int) override {}
    void runMenuItem(const QString &) override {}
};
