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
    m_previewNote->setMinimumWidth(1);
    m_previewNote->setTextFormat(Qt::PlainText);
    StatusBar1->addPermanentWidget(m_previewNote);
    m_previewNote->hide();

    m_encodingNote->setObjectName(QStringLiteral("EncodingNote"));
    m_encodingNote->setTextFormat(Qt::PlainText);
    m_encodingNote->setWordWrap(true);
    m_encodingNote->setMargin(4);
    m_encodingNote->setAutoFillBackground(true);
    m_encodingNote->setBackgroundRole(QPalette::ToolTipBase);
    m_encodingNote->setForegroundRole(QPalette::ToolTipText);
    m_encodingNote->hide();

    // A layout, not fixed geometry: the window then has a real size hint
    // and follows every size its sub-window takes (cascaded, tiled,
    // maximised).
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
        // The engine starts with the profile, before anything of it exists.
        previewProfile();
        m_webBrowser1 = new QWebEngineView(this);
        m_webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        auto *page = new PreviewPage(m_webBrowser1);
        m_webBrowser1->setPage(page);
        page->watchInputOf(m_webBrowser1);
        connect(page, &PreviewPage::arriving, this, &editWindow::clearPreviewNote);
        connect(page, &PreviewPage::refused, this, &editWindow::notePreview);
        // After a followed link, the bar names the page shown.
        connect(page, &PreviewPage::shown, StatusBar1, [this](const QString &where) { StatusBar1->showMessage(where); });
        m_views->addWidget(m_webBrowser1);
    }
    return m_webBrowser1;
}

PreviewPage *editWindow::previewPage() const
{
    return m_webBrowser1 ? qobject_cast<PreviewPage *>(m_webBrowser1->page()) : nullptr;
}

namespace {

// A long note is shortened in its middle.
QString shortened(const QString &text, int length)
{
    return text.size() <= length ? text : text.left(length - 31) + QChar(0x2026) + text.right(30);
}

// The notes the tooltip shows, and the most any one of them takes there.
constexpr int kNotesShown = 10;
constexpr int kNoteLength = 2000;
// The notes kept of one page: a page that refuses without end does not
// grow the editor without end.
constexpr int kNotesKept = 1000;

} // namespace

void editWindow::notePreview(const QString &note)
{
    m_notes << shortened(note, kNoteLength);
    if (m_notes.size() > kNotesKept)
        m_notes.removeFirst();
    QStringList shown = m_notes.mid(qMax(0, int(m_notes.size()) - kNotesShown));
    if (m_notes.size() > kNotesShown)
        shown.prepend(QStringLiteral("(%1 more before)").arg(m_notes.size() - kNotesShown));
    m_previewNote->setToolTip(shown.join(QLatin1Char('\n')));
    // However long the address refused, the window keeps the width it may
    // shrink to: the note is cut instead.
    const QString more =
        m_notes.size() > 1 ? QStringLiteral(" (and %1 more)").arg(m_notes.size() - 1) : QString();
    m_previewNote->setText(shortened(note, 120 - int(more.size())) + more);
    m_previewNote->show();
}

void editWindow::clearPreviewNote()
{
    m_notes.clear();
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
