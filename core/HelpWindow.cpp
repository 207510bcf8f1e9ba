/*
 * Shows help pages in one reusable window. showHelpViewer hands the request to the test hook when
 * one is set, else takes the window kept in g_window, creating or re-owning it, and shows the
 * page. Inside the window the contents list and the browser follow each other: navigate refills
 * the list when the folder changes and sets the source, brwHelp_SourceChanged selects the matching
 * item under a signal blocker, and picking an item calls showPage. Links arrive at
 * brwHelp_AnchorClicked, since the browser opens none itself.
 */
#include "HelpWindow.h"

#include "HtmlHelp.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Becomes null once the window is destroyed, and showHelpViewer then builds a new one.
QPointer<HelpWindow> g_window;
// Room for a page beside the contents list.
constexpr int kPageWidth = 560;
// Empty by default; while it holds a callable, no window is created.
HelpViewerHook g_hook;

// Pages come from our own folder; one that is missing shows a message in
// the window instead of an empty page.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant data = QTextBrowser::loadResource(type, name);
        // Only page loads are checked: images and style sheets pass through unchanged, even when
        // empty.
        const bool page = type == QTextDocument::HtmlResource || type == QTextDocument::UnknownResource;
        if (!page)
            return data;
        // A zero-length file counts as missing, the same as a load that returned nothing.
        const bool empty = !data.isValid()
            || (data.userType() == QMetaType::QByteArray && data.toByteArray().isEmpty())
            || (data.userType() == QMetaType::QString && data.toString().isEmpty());
        if (!empty)
            return data;
        // Relative names are resolved against the current page, so the message names the full
        // path; local files are shown as a path, not a URL.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        return missingHelpPageHtml(url.isLocalFile() ? url.toLocalFile() : url.toString());
    }
};

QString readPage(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty text, in which no title is found, so its entry shows the
    // file name.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool isNumberedPage(const QString &baseName, qulonglong *number)
{
    bool ok = false;
    // The number is written even on failure (then 0); requiring a leading digit turns away signs
    // and blanks: "38" gives 38, "+38", "38a" and a number too large for the type rank with the
    // other pages.
    const qulonglong value = baseName.toULongLong(&ok);
    if (number)
        *number = value;
    return ok && !baseName.isEmpty() && baseName.at(0).isDigit();
}

} // namespace

void showHelpViewer(QWidget *owner, const QString &fileAndTopic)
{
    if (g_hook) {
        // The hook takes the request whole; nothing below runs.
        g_hook(owner, fileAndTopic);
        return;
    }
    // A modal dialog blocks every window but its own children, so the help
    // window belongs to the window that asked, as it would to its owner.
    QWidget *ownerWindow = owner ? owner->window() : nullptr;
    HelpWindow *window = g_window;
    if (!window) {
        window = new HelpWindow(ownerWindow);
    } else if (ownerWindow != window && window->parentWidget() != ownerWindow) {
        const QRect geometry = window->geometry();
        // Qt::Window is kept so it stays a separate top-level window; geometry is saved around
        // setParent, which may move it, and setParent hides it, which show below undoes.
        window->setParent(ownerWindow, window->windowFlags() | Qt::Window);
        window->setGeometry(geometry);
    }
    // Raised and activated even when already visible, so a repeated request brings it to the
    // front.
    window->showPage(helpPagePath(fileAndTopic));
    window->show();
    window->raise();
    window->activateWindow();
}

void setHelpViewerHook(HelpViewerHook hook)
{
    g_hook = std::move(hook);
}

QString helpPageTitle(const QString &html)
{
    // Non-greedy, case-insensitive and across line breaks: a title split over lines is found, and
    // only the first one counts.
    static const QRegularExpression title(
        QStringLiteral("<title[^>]*>(.*?)</title\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    if (!match.hasMatch())
        return QString();
    // The fragment decodes entities and drops inner tags, and simplified folds blanks: "  A
    // &amp;\n B " becomes "A & B".
    return QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified();
}

QList<HelpContentsEntry> helpContents(const QString &folder)
{
    const QDir dir(folder);
    // Only readable .html and .htm files are listed.
    const QStringList names = dir.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")},
                                            QDir::Files | QDir::Readable);
    QList<HelpContentsEntry> entries;
    for (const QString &name : names) {
        QString title = helpPageTitle(readPage(dir.filePath(name)));
        entries.append({name, title.isEmpty() ? name : title});
    }
    // index.html, then the numbered pages by number, then the rest by name.
    auto rank = [](const QString &name, qulonglong *number) {
        // The whole name is compared without case, so "INDEX.HTML" ranks first too, while
        // "index.htm" does not; completeBaseName keeps inner dots, "a.b.html" giving "a.b".
        if (name.compare(QLatin1String("index.html"), Qt::CaseInsensitive) == 0)
            return 0;
        return isNumberedPage(QFileInfo(name).completeBaseName(), number) ? 1 : 2;
    };
    // Example: index.html, 2.html, 10.html, about.html; 2 comes before 10 by number although "10"
    // sorts before "2" as text, and numbered pages of equal number fall back to the name.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const HelpContentsEntry &a, const HelpContentsEntry &b) {
                         qulonglong na = 0;
                         qulonglong nb = 0;
                         const int ra = rank(a.fileName, &na);
                         const int rb = rank(b.fileName, &nb);
                         if (ra != rb)
                             return ra < rb;
                         if (ra == 1 && na != nb)
                             return na < nb;
                         return a.fileName.compare(b.fileName, Qt::CaseInsensitive) < 0;
                     });
    return entries;
}

QString missingHelpPageHtml(const QString &pagePath)
{
    return QStringLiteral("<html><head><title>Help page not found</title></head><body>"
                          "<h1>Page not found</h1><p>The help page ")
        + pagePath.toHtmlEscaped()
        + QStringLiteral(" could not be found.</p></body></html>");
}

HelpWindow::HelpWindow(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tagloom Help"));
    // Closing the main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    cmdBack = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    // Both start disabled; the browser's history signals below enable and disable them from then
    // on.
    cmdBack->setEnabled(false);
    cmdForward = new QPushButton(QStringLiteral("&Forward"), this);
    cmdForward->setObjectName(QStringLiteral("cmdForward"));
    cmdForward->setEnabled(false);
    cmdHome = new QPushButton(QStringLiteral("&Home"), this);
    cmdHome->setObjectName(QStringLiteral("cmdHome"));

    lstContents = new QListWidget(this);
    lstContents->setObjectName(QStringLiteral("lstContents"));

    // Kept as the browser so that missing pages are replaced by their message.
    auto *browserWidget = new HelpBrowser(this);
    brwHelp = browserWidget;
    brwHelp->setObjectName(QStringLiteral("brwHelp"));
    // Links are followed here, so that pages outside the folder go to the
    // desktop and missing pages get their message.
    brwHelp->setOpenLinks(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdHome);
    buttons->addStretch();

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(lstContents);
    m_splitter->addWidget(brwHelp);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Only a start; fitContents sets the list's width once pages are loaded.
    m_splitter->setSizes({200, kPageWidth});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_splitter, 1);
    resize(780, 560);

    connect(cmdBack, &QPushButton::clicked, this, &HelpWindow::cmdBack_Click);
    connect(cmdForward, &QPushButton::clicked, this, &HelpWindow::cmdForward_Click);
    connect(cmdHome, &QPushButton::clicked, this, &HelpWindow::cmdHome_Click);
    connect(brwHelp, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    connect(brwHelp, &QTextBrowser::forwardAvailable, cmdForward, &QPushButton::setEnabled);
    connect(brwHelp, &QTextBrowser::anchorClicked, this, &HelpWindow::brwHelp_AnchorClicked);
    connect(brwHelp, &QTextBrowser::sourceChanged, this, &HelpWindow::brwHelp_SourceChanged);
    // Only the user's picks reach this slot: every change made by the code is done under a signal
    // blocker.
    connect(lstContents, &QListWidget::currentItemChanged, this,
            &HelpWindow::lstContents_CurrentItemChanged);

    // Set by the constructor, so the latest window built becomes the one reused.
    g_window = this;
}

HelpWindow::~HelpWindow() = default;

HelpWindow *HelpWindow::instance()
{
    return g_window;
}

void HelpWindow::showPage(const QString &pagePath)
{
    // Absolute and cleaned, so the path compares equal to the paths the contents items store.
    navigate(QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(pagePath).absoluteFilePath())));
}

void HelpWindow::navigate(const QUrl &page)
{
    const QString folder = QFileInfo(page.toLocalFile()).absolutePath();
    // The list, and the title reading behind it, is rebuilt only when the page lies in another
    // folder.
    if (folder != m_folder)
        fillContents(folder);
    // Forcing the HTML type renders .htm and other suffixes as pages too.
    brwHelp->setSource(page, QTextDocument::HtmlResource);
    // Asking for the page already shown changes no source; the list must
    // still point at it.
    brwHelp_SourceChanged(brwHelp->source());
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Only plain Escape closes; with any modifier the key goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString HelpWindow::currentPage() const
{
    return brwHelp->source().toLocalFile();
}

void HelpWindow::fillContents(const QString &folder)
{
    m_folder = folder;
    // Without the blocker, clearing and filling the list would emit currentItemChanged and start a
    // navigation.
    const QSignalBlocker blocker(lstContents);
    lstContents->clear();
    const QDir dir(folder);
    for (const HelpContentsEntry &entry : helpContents(folder)) {
        auto *item = new QListWidgetItem(entry.title, lstContents);
        // The full path stored here is what brwHelp_SourceChanged compares against the browser's
        // source.
        item->setData(Qt::UserRole, dir.filePath(entry.fileName));
        item->setToolTip(entry.fileName);
    }
    fitContents();
}

void HelpWindow::fitContents()
{
    // The widest title, both frames and a scroll bar's width, so the longest title fits even when
    // a bar appears.
    const int list = lstContents->sizeHintForColumn(0) + 2 * lstContents->frameWidth()
                     + lstContents->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    int wanted = list + m_splitter->handleWidth() + kPageWidth + margins.left() + margins.right();
    // Capped at nine tenths of the screen: a 1920-pixel screen allows at most 1728; the window is
    // only ever widened, never narrowed.
    if (const QScreen *screen = this->screen())
        wanted = qMin(wanted, screen->availableGeometry().width() * 9 / 10);
    if (width() < wanted)
        resize(wanted, height());
    // The page takes what the window gives beyond the list.
    m_splitter->setSizes({list, kPageWidth});
}

void HelpWindow::cmdBack_Click()
{
    brwHelp->backward();
}

void HelpWindow::cmdForward_Click()
{
    brwHelp->forward();
}

void HelpWindow::cmdHome_Click()
{
    // The index of the folder the list shows; when it is not there, the missing-page message
    // appears.
    showPage(m_folder + QStringLiteral("/index.html"));
}

void HelpWindow::lstContents_CurrentItemChanged(QListWidgetItem *current)
{
    // A null item, as when the selection is cleared, navigates nowhere.
    if (current)
        showPage(current->data(Qt::UserRole).toString());
}

void HelpWindow::brwHelp_AnchorClicked(const QUrl &link)
{
    // Resolved against the current page so relative links work; any local target stays in this
    // window and, in another folder, brings its contents with it, while other links go to the
    // desktop as written.
    const QUrl target = brwHelp->source().resolved(link);
    if (target.isLocalFile()) {
        navigate(target);
        return;
    }
    ui().shellOpen(link.toString());
}

void HelpWindow::brwHelp_SourceChanged(const QUrl &source)
{
    // Cleaned so that a source written with "." steps still matches; when no item matches, the
    // selection is cleared so the list does not point at an earlier page.
    const QString path = QDir::cleanPath(source.toLocalFile());
    const QSignalBlocker blocker(lstContents);
    for (int row = 0; row < lstContents->count(); ++row) {
        QListWidgetItem *item = lstContents->item(row);
        if (item->data(Qt::UserRole).toString() == path) {
            lstContents->setCurrentItem(item);
            return;
        }
    }
    lstContents->setCurrentItem(nullptr);
}
