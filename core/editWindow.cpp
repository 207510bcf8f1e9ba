#include "editWindow.h"

#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWebEngineView>

editWindow::editWindow(QWidget *parent)
    : QWidget(parent), Text1(new QPlainTextEdit), StatusBar1(new QStatusBar)
{
    setObjectName(QStringLiteral("editWindow"));
    // The controls overlap: whichever the view mode brings to the front
    // covers the others. The source box is created last, so it starts in
    // front.
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setParent(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setParent(this);
}

editWindow::~editWindow() = default;

QWebEngineView *editWindow::WebBrowser1() const
{
    return m_webBrowser1;
}

QMdiSubWindow *editWindow::subWindow() const
{
    return m_subWindow;
}

QWebEngineView *editWindow::createWebBrowser1()
{
    if (!m_webBrowser1) {
        m_webBrowser1 = new QWebEngineView(this);
        m_webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        m_webBrowser1->lower();
        m_webBrowser1->show();
    }
    return m_webBrowser1;
}

QMdiSubWindow *editWindow::placeIn(QMdiArea *area)
{
    if (!m_subWindow) {
        m_subWindow = area->addSubWindow(this);
        m_subWindow->setWindowIcon(QIcon::fromTheme(QStringLiteral("text-html"),
                                                    QIcon::fromTheme(QStringLiteral("text-x-generic"))));
    }
    return m_subWindow;
}
