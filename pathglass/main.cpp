#include "Form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pathglass"));
    pathglass::Form1 form;
    form.show();
    return app.exec();
}
