#pragma once
// The text the Script Assistant shows and inserts.

#include <QString>

namespace ScriptFilter {
enum : int { JavaScript, VBScript };
}

// The script inside a SCRIPT element of its language, its body hidden from
// old browsers in an HTML comment; lines end in CR LF.
QString scriptElement(const QString &script, int filter);

// What the preview shows of a script file's text: a rich-text (RTF) file
// as the plain text it holds, any other file as it is.
QString scriptFileText(const QString &fileText);
