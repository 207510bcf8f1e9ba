#pragma once
// What the two name-anchor dialogs share: the list of anchors, the label
// above it, and the Make Link, Close and Help buttons; a double-click on a
// row makes the link as Make Link does.

#include "TLForm.h"

#include <QStringList>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class AnchorLinkForm : public TLForm {
    Q_OBJECT
public:
    AnchorLinkForm(QWidget *parent, const char *name, const char *caption, const char *label, const char *helpTopic);

    QListWidget *nameAnchors = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *cmdMakeLink = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    virtual void cmdMakeLink_Click() = 0;
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    // Fills the list with the names and selects the first; a list that
    // stays empty cannot select one: the "Invalid property value" error.
    void listNames(const QStringList &names);
    // The text of the selected row; "" when none is.
    QString selectedName() const;
    // Where a subclass adds its own controls: the label, list and button
    // row from the top, and the button row.
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_buttons = nullptr;

private:
    QString m_helpTopic;
};
