#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace letterfold {

// "About File Letterfold": who wrote it, the version, and the author's page.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblName;
    QLabel *lblWeb;
    QPushButton *Command1;

public slots:
    void lblWeb_Click();
    void Command1_Click();

private:
    void Form_Load();
};

// "File Letterfold version 1.0.6 was written by Velmor."
QString aboutNameCaption(int major, int minor, int revision);

} // namespace letterfold
