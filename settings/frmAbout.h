#pragma once
// The about box: the program's title and version, its author and
// disclaimer, the maker's addresses, the help file's home page and the
// system information program.

#include "TLForm.h"

class QLabel;
class QPushButton;
class SourceBox;

class frmAbout : public TLForm {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    SourceBox *Text1 = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
    QPushButton *chdHelp = nullptr;

    // The root key the lookups name; the settings store has one root.
    static constexpr long HKEY_LOCAL_MACHINE = 0x80000002L;

    // Starts the program the settings store names, else the first system
    // information program on PATH; says it is unavailable when there is
    // none or it does not start.
    static void StartSysInfo();
    // Reads the value SubKeyRef of the key KeyName from the settings store
    // (section KeyName); KeyVal gets its text, or "" and false when it is
    // absent.
    static bool GetKeyValue(long KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

public slots:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void chdHelp_Click();
    void Label1_Click();
    void Label2_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
