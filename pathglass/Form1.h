#pragma once
#include "CommonDialog.h"

#include <QWidget>

class QAction;
class QToolBar;

namespace pathglass {

// "Pathglass": a small always-on-top toolbar that opens chosen HTML files
// one after another in the default browser.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    QToolBar *Toolbar1;
    CommonDialog CommonD1{this};

public slots:
    void Toolbar1_ButtonClick(QAction *Button);
    // Lets the user pick two or more files and makes them the list.
    void multiopen();

private:
    void Form_Load();
    void openCurrent();
};

// The about box's text.
QString aboutText();

} // namespace pathglass
