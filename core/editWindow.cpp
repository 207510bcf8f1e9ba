#include "editWindow.h"
#include "FixedWidthFont.h"
#include "PreviewBrowser.h"
#include "SourceLayout.h"

#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedLayout>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEngineView>

editWindow::editWindow(QWidget *parent)
    : QWidget(parent), Text1(new SourceBox), StatusBar1(new QStatusBar), m_views(new QStackedLayout),
      m_previewNote(new QLabel), m_encodingNote(new QLabel)
{
    setObjectName(QStringLiteral("editWindow"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Typing costs the same in a text of any size.
    SourceLayout::install(Text1);
    // Source editors on Linux show the desktop's fixed-width font, in a
    // face whose every character is as wide as the next.
    Text1->setFont(fixedWidthFont());
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_previewNote->setObjectName(QStringLiteral("PreviewNote"));
    // However long the address refused, the window keeps the width it
    // may shrink to: the note is cut instead.
    m_previewNote->setMinimumWidth(1);
    m_previewNote->setTextFormat(Qt::PlainText);
    StatusBar1->addPermanentWidget(m_previewNote);
    m_previewNote->hide();

    // A layout, not fixed geometry: the window then has a real size hint
    // and follows every size its sub-window takes (cascaded, tiled,
    // maximised).
    m_encodingNote->setObjectName(QStringLiteral("EncodingNote"));
    m_encodingNote->setTextFormat(Qt::PlainText);
    m_encodingNote->setWordWrap(true);
    m_encodingNote->setMargin(4);
    m_encodingNote->setAutoFillBackground(true);
    m_encodingNote->setBackgroundRole(QPalette::ToolTipBase);
    m_encodingNote->setForegroundRole(QPalette::ToolTipText);
    m_encodingNote->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_encodingNote);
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
        auto *page = new PreviewPage(m_webBrowser1);
        m_webBrowser1->setPage(page);
        page->watchInputOf(m_webBrowser1);
        m_views->addWidget(m_webBrowser1);
    }
    return m_webBrowser1;
}

PreviewPage *editWindow::previewPage() const
{
    return m_webBrowser1 ? qobject_cast<PreviewPage *>(m_webBrowser1->page()) : nullptr;
}

void editWindow::notePreviewBlocked(const QUrl &url)
{
    const QString text = QStringLiteral("Preview blocked a request to ") + url.toDisplayString();
    // A long address is shortened in its middle on the bar; the tooltip
    // holds it whole, up to a length a tooltip can show.
    const auto shortened = [&text](int length) {
        return text.size() <= length ? text : text.left(length - 31) + QChar(0x2026) + text.right(30);
    };
    m_previewNote->setToolTip(shortened(2000));
    m_previewNote->setText(shortened(120));
    m_previewNote->show();
}

void editWindow::clearPreviewNote()
{
    m_previewNote->clear();
    m_previewNote->setToolTip(QString());
    m_previewNote->hide();
}

QString editWindow::previewNote() const
{
    // As the tooltip has it: whole, however it is shortened on the bar.
    return m_previewNote->toolTip();
}

void editWindow::setEncodingNote(const QString &note)
{
    m_encodingNote->setText(note);
    m_encodingNote->setVisible(!note.isEmpty() && m_views->currentWidget() == Text1);
}

QString editWindow::encodingNote() const
{
    return m_encodingNote->text();
}

void editWindow::showSource()
{
    m_views->setCurrentWidget(Text1);
    StatusBar1->hide();
    m_encodingNote->setVisible(!m_encodingNote->text().isEmpty());
}

void editWindow::showPreview()
{
    m_views->setCurrentWidget(createWebBrowser1());
    m_encodingNote->hide();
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
