/*
 * The shared body of the name-anchor dialogs: a word-wrapped label, the anchor list that takes any
 * spare height, and a right-aligned row of Make Link, Close and Help. Each button click and a
 * double-click on a row runs its handler inside guard. Make Link is left to the subclass. A
 * subclass fills the list through listNames and reads the choice back through selectedName.
 */
#include "AnchorLinkForm.h"

#include "DialogControls.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "RuntimeError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AnchorLinkForm::AnchorLinkForm(QWidget *parent, const char *name, const char *caption, const char *label,
                               const char *helpTopic)
    : TLForm(parent), m_helpTopic(QString::fromLatin1(helpTopic))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));

    Label1 = new QLabel(QString::fromLatin1(label), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    nameAnchors = new QListWidget(this);
    nameAnchors->setObjectName(QStringLiteral("nameAnchors"));
    cmdMakeLink = dialogButton(this, "cmdMakeLink", "&Make Link");
    cmdClose = dialogButton(this, "cmdClose", "&Close");
    cmdHelp = dialogButton(this, "cmdHelp", "&Help");

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(cmdMakeLink);
    m_buttons->addWidget(cmdClose);
    m_buttons->addWidget(cmdHelp);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(Label1);
    m_layout->addWidget(nameAnchors, 1);
    m_layout->addLayout(m_buttons);
    resize(380, 320);

    // A double-click and the Make Link button both reach the same virtual handler, so a subclass
    // writes its link-making once.
    connect(nameAnchors, &QListWidget::itemDoubleClicked, this, [this] { guard([this] { cmdMakeLink_Click(); }); });
    connect(cmdMakeLink, &QPushButton::clicked, this, [this] { guard([this] { cmdMakeLink_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
}

void AnchorLinkForm::cmdClose_Click()
{
    unloadForm();
}

void AnchorLinkForm::cmdHelp_Click()
{
    showHelpTopic(this, m_helpTopic);
}

void AnchorLinkForm::listNames(const QStringList &names)
{
    nameAnchors->clear();
    nameAnchors->addItems(names);
    // The list is cleared and filled before the check, so with no names it is left empty when
    // error 380 is raised; setCurrentRow(0) runs only when there is at least one row.
    if (names.isEmpty())
        throw RuntimeError(380, QStringLiteral("Invalid property value"));
    nameAnchors->setCurrentRow(0);
}

QString AnchorLinkForm::selectedName() const
{
    const QListWidgetItem *item = nameAnchors->currentItem();
    // In a QListWidget an item can be current without being selected, for instance after the user
    // deselects it; that case also gives "".
    return item && item->isSelected() ? item->text() : QString();
}
