#pragma once
// The name anchors of an HTML text and the links to them.

#include <QString>
#include <QStringList>

// The names of the text's name anchors ("<A NAME=" in any letter case), in
// order: each the NAME value up to its closing quote (double or single),
// or, unquoted, up to a blank or ">". Empty names are left out.
QStringList nameAnchorNames(const QString &text);

// The opening tag of a link to the anchor: <A HREF="path#name">. An empty
// path links into the document itself.
QString nameAnchorLinkTag(const QString &path, const QString &name);
