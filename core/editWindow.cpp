#include "editWindow.h"
#include "SourceLayout.h"

#include <QFontDatabase>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedLayout>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEngineView>

editWindow::editWindow(QWidget *parent)
    : QWidget(parent), Text1(new SourceBox), StatusBar1(new QStatusBar), m_views(new QStackedLayout)
{
    setObjectName(QStringLiteral("editWindow"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Typing costs the same in a text of any size.
    SourceLayout::install(Text1);
    // Source editors on Linux show the desktop's fixed-width font.
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    // A layout, not fixed geometry: the window then has a real size hint
    // and follows every size its sub-window takes (cascaded, tiled,
    // maximised).
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The views go in once their layout has its window: added before, the
    // source box would not take the focus when the window first shows.
    column->addLayout(m_views, 1);
    m_views->addWidget(Text1);
    column->addWidget(StatusBar1);
    StatusBar1->hide();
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
        m_views->addWidget(m_webBrowser1);
    }
    return m_webBrowser1;
}

void editWindow::showSource()
{
    m_views->setCurrentWidget(Text1);
    StatusBar1->hide();
}

void editWindow::showPreview()
{
    m_views->setCurrentWidget(createWebBrowser1());
    StatusBar1->show();
    // The browser's place is known at once, not only after the next pass
    // of the event loop.
    layout()->activate();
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
