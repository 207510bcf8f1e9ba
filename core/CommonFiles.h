#pragma once
// Reading and testing files, and the names of the templates.

#include <QString>
#include <QStringList>
#include <optional>

// The whole text of a file, decoded as the program reads every text file
// (UTF-8 when valid, else Latin-1) with its lines ending in "\n"; nullopt
// when the file cannot be read. Callers that show "error" for a file they
// could not read use value_or("error") only for the display.
std::optional<QString> readWholeFile(const QString &path);

// True when the path names an ordinary file (a folder is not one). The path
// is taken literally: "*" and "?" are characters, not a pattern. A path
// whose folder does not exist answers False; any other failure is reported
// through reportError and answers False.
bool fileExists(const QString &path);

// The names of the *.tpl files in the Templates folder of the program
// folder, without ".tpl", in name order; empty when there are none.
QStringList getTemplateNames();
