#include "Form1.h"
#include "Common.h"
#include "RuntimeError.h"
#include "ToolbarIcons.h"
#include "Ui.h"
#include "WebSite.h"
#include "WindowLook.h"

#include <QAction>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace pathglass {

namespace {

struct ButtonSpec {
    const char *key;
    const char *tip;
};

const ButtonSpec kButtons[] = {
    {"open", "Select files for preview"},
    {"home", "First URL"},
    {"back", "Previous URL"},
    {"next", "Next URL"},
    {"last", "Last URL"},
    {"about", "About Pathglass"},
};

int twipsToPixels(int twips, qreal dotsPerInch)
{
    return int(std::lround(twips * dotsPerInch / 1440.0));
}

} // namespace

QString aboutText()
{
    return QStringLiteral("Pathglass\r\n\r\nWritten by Velmor.\r\n\r\n"
                          "E-mail: velmor@example.com\r\n"
                          "Web: ")
        + authorHomePage()
        + QStringLiteral("\r\n\r\n"
                         "Pathglass is free: copy it and give it away as you like.");
}

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pathglass"));
    setWindowIcon(programIcon());
    // The window is the program; a tool window would not end it on closing.
    setAttribute(Qt::WA_QuitOnClose, true);
    // The user mostly works in the browser while this stays on top of it:
    // the buttons' tips must show on an inactive window too.
    setAttribute(Qt::WA_AlwaysShowToolTips, true);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ButtonSpec &spec : kButtons) {
        const QString key = QString::fromLatin1(spec.key);
        QAction *button = Toolbar1->addAction(toolbarIcon(key), QString::fromLatin1(spec.tip));
        button->setObjectName(key);
        button->setToolTip(QString::fromLatin1(spec.tip));
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this, &Form1::Toolbar1_ButtonClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addStretch();

    // Its place and size were set in twips; the toolbar may need more room
    // than that with the desktop's own button sizes.
    const QScreen *shown = screen();
    const qreal dpiX = shown ? shown->logicalDotsPerInchX() : 96.0;
    const qreal dpiY = shown ? shown->logicalDotsPerInchY() : 96.0;
    const QSize wanted(twipsToPixels(2415, dpiX), twipsToPixels(390, dpiY));
    // The title bar must have room for the whole title too.
    setFixedSize(wanted.expandedTo(layout->sizeHint()).expandedTo(QSize(titleBarWidth(windowTitle()), 0)));
    // From the screen's own corner: with several monitors the primary one
    // need not start at the desktop's origin.
    const QPoint corner = shown ? shown->geometry().topLeft() : QPoint();
    move(corner + QPoint(twipsToPixels(8550, dpiX), twipsToPixels(510, dpiY)));

    guard([this] { Form_Load(); });
}

void Form1::Form_Load()
{
    // Staying on top comes with the window's flags.
    position = 0;
    // Nothing to step through until a list is loaded.
    for (const char *key : {"home", "back", "next", "last"})
        toolbarButton(Toolbar1, QString::fromLatin1(key))->setEnabled(false);
}

void Form1::Toolbar1_ButtonClick(QAction *Button)
{
    guard([this, Button] {
        const QString key = Button->objectName();
        if (key == QLatin1String("open")) {
            multiopen();
            setNavButtons(Toolbar1);
        } else if (key == QLatin1String("home")) {
            position = 1;
            openCurrent();
        } else if (key == QLatin1String("back")) {
            position = position - 1;
            openCurrent();
        } else if (key == QLatin1String("next")) {
            position = position + 1;
            openCurrent();
        } else if (key == QLatin1String("last")) {
            position = int(fileList.size());
            openCurrent();
        } else if (key == QLatin1String("about")) {
            msgBox(MsgIcon::Information, aboutText(), QStringLiteral("About Pathglass"), this);
        }
    });
}

void Form1::openCurrent()
{
    openInBrowser(fileAt(position), this);
    setNavButtons(Toolbar1);
}

void Form1::multiopen()
{
    try {
        CommonD1.CancelError = true;
        CommonD1.Filter = QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm");
        CommonD1.Flags = CdlFlags::OpenExistingFiles;
        CommonD1.DialogTitle = QStringLiteral("Select HTML files");
        CommonD1.MaxFileSize = 10240;
        CommonD1.FileName.clear();
        CommonD1.ShowOpen(this);
        const QString answer = CommonD1.FileName;
        if (!answer.contains(QChar(0))) {
            beep();
            msgBox(MsgIcon::Exclamation, QStringLiteral("You must select 2 or more filenames."),
                   QStringLiteral("Minimum file limit error"), this);
            return;
        }
        fileList = splitMultiSelection(answer);
        position = 0;
    } catch (const RuntimeError &e) {
        if (e.number() == ErrNo::CancelSelected)
            return;
        beep();
        msgBox(MsgIcon::Critical,
               QStringLiteral("An error occured while opening the file(s).\r\n")
                   + QStringLiteral("Make sure that the file is not already locked ")
                   + QStringLiteral("by another application."),
               QStringLiteral("File open error"), this);
    }
}

} // namespace pathglass
