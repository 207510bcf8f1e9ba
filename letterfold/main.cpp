/*
 * Starts the Qt application and records its name and a dotted version built from the three version
 * numbers. It then sets the default window icon, shows the main form and returns the event loop's
 * exit code.
 */
#include "Form1.h"
#include "Letterfold.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Letterfold"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(letterfold::VersionMajor)
                                            .arg(letterfold::VersionMinor)
                                            .arg(letterfold::VersionRevision));
    // Boxes shown without an owner carry the program's icon too.
    QApplication::setWindowIcon(letterfold::programIcon());
    letterfold::Form1 form;
    form.show();
    return app.exec();
}
