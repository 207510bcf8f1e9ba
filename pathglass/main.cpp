#include "Form1.h"
#include "ToolbarIcons.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pathglass"));
    // Boxes shown without an owner carry the program's icon too.
    QApplication::setWindowIcon(pathglass::programIcon());
    pathglass::Form1 form;
    form.show();
    return app.exec();
}
