#pragma once
#include "CommonDialog.h"

#include <QMainWindow>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace letterfold {

// "File Letterfold Tool": the list of files to rename, the case to give
// their names, and the buttons that fill the list and run the rename.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    enum { AddItem = 0, RemoveItem = 1, ClearList = 2, Exit = 3, Rename = 4 };

    QListWidget *List1;
    QGroupBox *Frame1;
    QRadioButton *Option1[2];   // 0 "&Lower", 1 "U&pper"
    QPushButton *Command1[5];   // by index: Add, Remove, Clear, Exit, Rename
    QPushButton *cmdAbout;
    QStatusBar *StatusBar1;
    CommonDialog CommonD1{this};

    // The status bar's one line.
    QString statusText() const;

public slots:
    void Command1_Click(int index);
    void cmdAbout_Click();

private:
    void Form_Load();
    void setStatusText(const QString &text);
    void checkButtons();
    void browseForFiles();
    void removeSelectedItem();
    void doRename();
    int selectedRow() const;

    QLabel *m_statusLine;
};

// The row to select after row `removed` left a list that now holds
// `remaining` rows; -1 for none.
int rowAfterRemoval(int removed, int remaining);

} // namespace letterfold
