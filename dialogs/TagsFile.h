#pragma once
// The tags file of the Tags palette: one tag a line, split at its first two
// commas into the opening tag, the closing tag ("(n/a)" for none) and a
// description that keeps any further commas. Nothing is trimmed.

#include <QString>
#include <QStringList>
#include <optional>

struct TagLine {
    QString openTag;
    QString closeTag;
    QString description;
};

// programFolder() + "/tags.txt".
QString tagsFilePath();

// The lines of the file's text (line breaks as "\n"); the break that ends
// the last line adds no empty line after it, and an empty text has none.
QStringList tagFileLines(const QString &text);

// nullopt for a line with fewer than two commas.
std::optional<TagLine> splitTagLine(const QString &line);

// The closing tag to insert after the selection: none for a closing field
// that is exactly "(n/a)".
std::optional<QString> closingTag(const QString &closeField);

// What a selection becomes when the tag is put around it.
QString wrapInTag(const QString &openTag, const QString &selected, const QString &closeField);
