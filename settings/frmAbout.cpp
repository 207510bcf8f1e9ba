/*
 * Builds the about box's widgets and layouts in the constructor, and Form_Load fills their texts
 * from AboutText and WebSite. The three button clicks go through guard to their handlers. The two
 * link labels have no click signal, so this form's event filter turns their left-button releases
 * into the same kind of guarded calls. The System Info button takes a program from the settings
 * store or, failing that, from the PATH candidates, and reports when none starts.
 */
#include "frmAbout.h"

#include "AboutText.h"
#include "Common.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "ProgramLauncher.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "Ui.h"
#include "WebSite.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString programTitle = QStringLiteral("Tagloom");

// Makes a label look like a hyperlink: the palette's link colour as its text colour, an underlined
// font and a pointing-hand cursor. Clicks are not handled here; the constructor installs the event
// filter for them.
QLabel *link(QWidget *owner, const char *name, const QString &text)
{
    auto *label = new QLabel(text, owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setCursor(Qt::PointingHandCursor);
    QPalette look = label->palette();
    look.setColor(QPalette::WindowText, look.color(QPalette::Link));
    label->setPalette(look);
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmAbout"));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // A themed icon with a fallback. If the theme has neither name, the icon is null and the label
    // gets an empty pixmap.
    const QIcon icon = QIcon::fromTheme(QStringLiteral("text-html"),
                                        QIcon::fromTheme(QStringLiteral("accessories-text-editor")));
    picIcon->setPixmap(icon.pixmap(48, 48));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    // The title is 1.6 times the label's current point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    Text1 = new SourceBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    Label1 = link(this, "Label1", QStringLiteral("E-mail: ") + makerContactAddress());
    Label2 = link(this, "Label2", QStringLiteral("Web: ") + tagloomHomePage());
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // With autoDefault off, this button does not take over Enter when it has focus, so Enter stays
    // with OK.
    cmdSysInfo->setAutoDefault(false);
    chdHelp = new QPushButton(QStringLiteral("&Help"), this);
    chdHelp->setObjectName(QStringLiteral("chdHelp"));
    chdHelp->setAutoDefault(false);

    auto *heading = new QVBoxLayout;
    heading->addWidget(lblTitle);
    heading->addWidget(lblVersion);
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(heading, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(chdHelp);
    buttons->addStretch();
    auto *body = new QVBoxLayout;
    body->addWidget(Text1, 1);
    body->addWidget(lblDisclaimer);
    body->addWidget(Label1);
    body->addWidget(Label2);
    auto *middle = new QHBoxLayout;
    middle->addLayout(body, 1);
    middle->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    resize(520, 340);

    connect(cmdOK, &QPushButton::clicked, this, [this] { guard([this] { cmdOK_Click(); }); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { guard([this] { cmdSysInfo_Click(); }); });
    connect(chdHelp, &QPushButton::clicked, this, [this] { guard([this] { chdHelp_Click(); }); });
    // The labels emit no clicked signal; eventFilter turns their mouse releases into Label1_Click
    // and Label2_Click.
    Label1->installEventFilter(this);
    Label2->installEventFilter(this);
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + programTitle);
    // For example, the parts 1, 4 and 2 show as "Version 1.4.2".
    lblVersion->setText(aboutVersionText(TAGLOOM_VERSION_MAJOR, TAGLOOM_VERSION_MINOR, TAGLOOM_VERSION_PATCH));
    lblTitle->setText(programTitle);
    Text1->setPlainText(toBoxText(aboutAuthorAndDisclaimer()));
    lblDisclaimer->setText(aboutDisclaimerLine());
}

bool frmAbout::GetKeyValue(long KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    Q_UNUSED(KeyRoot)
    KeyVal.clear();
    // When the value is absent, KeyVal is left empty (it was cleared above) and false is returned.
    if (!SettingsStore::hasSetting(KeyName, SubKeyRef))
        return false;
    KeyVal = SettingsStore::getSetting(KeyName, SubKeyRef);
    // A value stored with its terminating NUL.
    if (KeyVal.endsWith(QChar(0)))
        KeyVal.chop(1);
    return true;
}

void frmAbout::StartSysInfo()
{
    QString program;
    // The PATH search runs only when the store lacks the value. A stored value returns true and
    // skips the search, even if that value is empty.
    if (!GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(SysInfoPathKey), QString::fromLatin1(SysInfoPathValue),
                     program))
        program = findFirstProgram(systemInfoCandidates());
    const QString file = resolveProgram(program);
    // Three tests in order: a resolved name, an executable file, and a start through ui(). Failing
    // any of them falls through to the message.
    if (!file.isEmpty() && QFileInfo(file).isExecutable() && ui().startProgram(file, QStringList()))
        return;
    // No icon, the program title as the caption, and the answer is ignored.
    msgBox(MsgIcon::None, MsgButtons::OK, QStringLiteral("System Information Is Unavailable At This Time"),
           programTitle);
}

void frmAbout::cmdOK_Click()
{
    unloadForm();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::chdHelp_Click()
{
    showHelpHome(this);
}

void frmAbout::Label1_Click()
{
    openInBrowser(makerContactPage());
}

void frmAbout::Label2_Click()
{
    openInBrowser(tagloomHomePage());
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release of the left button counts; every other event goes on to TLForm::eventFilter.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            guard([this] { Label1_Click(); });
            // Returning true consumes the event, so the label handles it no further.
            return true;
        }
        if (watched == Label2) {
            guard([this] { Label2_Click(); });
            return true;
        }
    }
    return TLForm::eventFilter(watched, event);
}
