#pragma once
// Reading and testing files, and the names of the templates.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The whole text of a file, decoded as the program reads every text file
// (UTF-8 when valid, else Latin-1) with its lines ending in "\n"; nullopt
// when the file cannot be read. Callers that show "error" for a file they
// could not read use value_or("error") only for the display.
std::optional<QString> readWholeFile(const QString &path);

// The bytes of an ordinary file; nullopt when it cannot be read. A folder,
// FIFO, socket or device is never opened for reading: a FIFO would block
// the program and a device may never end.
std::optional<QByteArray> readFileBytes(const QString &path);
// The same, read `piece` bytes at a time: after each, `step` is told the
// bytes read so far and the size the file had when it was opened; its
// false answer stops the reading (nullopt).
std::optional<QByteArray> readFileBytes(const QString &path, qsizetype piece,
                                        const std::function<bool(qint64 got, qint64 size)> &step);

// What a path names, links followed. `Other` is anything that is not an
// ordinary file: a folder, FIFO, socket or device.
enum class FileKind { Nothing, File, Other };
// The path is taken literally: "*" and "?" are characters, not a pattern.
// A path whose folder does not exist names nothing; any other failure is
// reported through reportError and names nothing.
FileKind fileKind(const QString &path);

// True when the path names an ordinary file (a folder is not one), as
// fileKind tells.
bool fileExists(const QString &path);

// The names of the *.tpl files in the Templates folder of the program
// folder, without ".tpl", in name order; empty when there are none.
QStringList getTemplateNames();
