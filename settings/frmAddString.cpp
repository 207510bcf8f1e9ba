/*
 * Builds the dialog that adds or edits one user string, and saves it. The constructor lays out the
 * two boxes and the buttons. Form_Load hooks an htmlkeys to the text box, and Form_Unload drops
 * it. editEntry switches to edit mode by changing the save button's caption and setting
 * m_editedLabel. cmdApply_Click reads that caption to tell an edit from an add, removes the old
 * entry wherever it is kept, adds the new one to the Options list, userStrings and the main
 * window, and then rewrites the UserStrings section from the list's rows.
 */
#include "frmAddString.h"

#include "CDocument.h"
#include "Common.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "MainWindowLink.h"
#include "OptionsValues.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "htmlkeys.h"
#include "preferences.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmAddString::frmAddString(preferences *options) : TLForm(options), m_options(options)
{
    setObjectName(QStringLiteral("frmAddString"));
    setWindowTitle(QStringLiteral("Add User String"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    Text2 = new SourceBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Tab moves focus out of the text box instead of typing a tab character into it.
    Text2->setTabChangesFocus(true);
    Text2->installEventFilter(this);
    cmdApply = dialogButton(this, "cmdApply", AddToListCaption);
    cmdClose = dialogButton(this, "cmdClose", "&Close");

    QHBoxLayout *buttons = preferences::buttonRow({cmdApply, cmdClose}, true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("String Label:"), this));
    layout->addWidget(Text1);
    layout->addWidget(new QLabel(QStringLiteral("String Contents:"), this));
    layout->addWidget(Text2, 1);
    layout->addLayout(buttons);
    resize(440, 320);

    connect(cmdApply, &QPushButton::clicked, this, [this] { guard([this] { cmdApply_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
}

frmAddString::~frmAddString() = default;

void frmAddString::Form_Load()
{
    m_keys = std::make_unique<htmlkeys>();
    m_keys->setFileSystem(false);
    m_keys->setHookedRTB(Text2);
    setCurrentWindow(QStringLiteral("frmAddString"));
}

void frmAddString::Form_Unload()
{
    m_keys.reset();
}

void frmAddString::editEntry(const QString &label, const QString &text)
{
    Text1->setText(label);
    Text2->setPlainText(toBoxText(text));
    cmdApply->setText(QLatin1String(SaveChangesCaption));
    m_editedLabel = label;
}

void frmAddString::cmdApply_Click()
{
    // Both boxes are required. Focus goes to the first empty one, the label before the text.
    if (isTextEmpty(Text1) || isTextEmpty(Text2)) {
        (isTextEmpty(Text1) ? static_cast<QWidget *>(Text1) : Text2)->setFocus();
        tellMandatoryDataMissing();
        return;
    }
    MainWindowLink &mainWindow = requiredMainWindowLink();
    const QString label = Text1->text();
    const QString text = storedUserStringText(sourceText(Text2));
    QTreeWidget *list = m_options->ListView1;
    // Edit mode is read from the caption. editEntry sets it, and a save that completes resets it
    // to AddToListCaption.
    const bool editing = cmdApply->text() == QLatin1String(SaveChangesCaption);

    // Refused before anything changes: a refusal costs no stored string.
    const QStringList taken = userStringLabels() + preferences::rowLabels(list);
    // In edit mode the old label goes along, so a clash can be told apart from the entry's own
    // label. When adding, an empty QString goes instead.
    if (labelTakenByAnother(taken, label, editing ? m_editedLabel : QString())) {
        tellNameInUse(QStringLiteral("user string"), label);
        return;
    }
    // An edit is a removal of the old entry from all four places, followed by an add. A renamed
    // entry so leaves nothing behind under its old label.
    if (editing) {
        removeUserString(m_editedLabel);
        mainWindow.removeUserStringLabel(m_editedLabel);
        SettingsStore::deleteSetting(QStringLiteral("UserStrings"), m_editedLabel);
        preferences::removeRow(list, m_editedLabel);
    }
    preferences::appendRow(list, label, text);
    userStrings.append({label, text});
    mainWindow.addUserStringLabel(label);

    Text1->clear();
    Text2->clear();
    // The section is rewritten from the list after the add, so what is stored matches the rows in
    // their sorted order.
    writeUS();
    if (editing) {
        cmdApply->setText(QLatin1String(AddToListCaption));
        m_editedLabel.clear();
    }
    // Turns on the list's Edit and Delete buttons, which an empty list may have left disabled.
    m_options->entrySaved(list);
    Text1->setFocus();
}

void frmAddString::writeUS()
{
    preferences::writeRows(m_options->ListView1, QStringLiteral("UserStrings"));
}

void frmAddString::cmdClose_Click()
{
    unloadForm();
}

bool frmAddString::eventFilter(QObject *watched, QEvent *event)
{
    // Focus that arrives by a move selects the whole box, so typing replaces its contents.
    if (watched == Text1 && focusArrivesByMove(event))
        selectAllText(Text1);
    if (watched == Text2 && focusArrivesByMove(event))
        selectAllText(Text2);
    return TLForm::eventFilter(watched, event);
}
