/*
 * Builds the modal About dialog: an information icon beside a word-wrapped caption and a link
 * label, with Close as the default button below. The constructor creates and lays out every
 * widget, then fills the caption through Form_Load inside guard. Activating the link calls
 * lblWeb_Click, which opens authorPage() through openInBrowser. Close calls accept.
 */
#include "frmAbout.h"
#include "Letterfold.h"
#include "WindowLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace letterfold {

// Each number is written in plain decimal with no padding, so (1, 10, 0) reads "1.10.0" inside the
// fixed sentence.
QString aboutNameCaption(int major, int minor, int revision)
{
    return QStringLiteral("File Letterfold version ") + QString::number(major) + QLatin1Char('.')
           + QString::number(minor) + QLatin1Char('.') + QString::number(revision)
           + QStringLiteral(" was written by Velmor.");
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About File Letterfold"));
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setWordWrap(true);

    lblWeb = new QLabel(this);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    // Shown as a link; the click goes through our own launcher, so a
    // desktop without a browser is told about it.
    lblWeb->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(authorPage().toHtmlEscaped()));
    lblWeb->setTextFormat(Qt::RichText);
    lblWeb->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, activating the link only emits linkActivated, so lblWeb_Click is the one
    // place that opens it.
    lblWeb->setOpenExternalLinks(false);
    lblWeb->setCursor(Qt::PointingHandCursor);
    // The lambda drops the activated URL; lblWeb_Click asks authorPage() again, so the link's text
    // and what opens never come from different places.
    connect(lblWeb, &QLabel::linkActivated, this, [this] { lblWeb_Click(); });

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);

    auto *text = new QVBoxLayout;
    text->addWidget(lblName);
    text->addWidget(lblWeb);
    text->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addItem(titleSpacer(windowTitle()));
    // The dialog takes its layout's size hint and cannot be resized; the 320 minimum set next
    // keeps the wrapped caption at least that wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblName->setMinimumWidth(320);

    // This runs last because Form_Load writes into lblName, which must already exist.
    guard([this] { Form_Load(); });
}

void frmAbout::Form_Load()
{
    lblName->setText(aboutNameCaption(VersionMajor, VersionMinor, VersionRevision));
}

void frmAbout::lblWeb_Click()
{
    guard([this] { openInBrowser(authorPage(), this); });
}

void frmAbout::Command1_Click()
{
    guard([this] { accept(); });
}

} // namespace letterfold
