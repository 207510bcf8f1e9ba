/*
 * Lists the name anchors found in the active document's source text when the form loads, then
 * wraps the selection in a link tag to the chosen anchor, with no file path.
 */
#include "namedLinks.h"

#include "CDocument.h"
#include "Common.h"
#include "NameAnchors.h"

#include <QPlainTextEdit>

namedLinks::namedLinks(QWidget *parent)
    : AnchorLinkForm(parent, "namedLinks", "Line to named anchor", "Select the name anchor that you wish to link to.",
                     "40.html")
{
}

void namedLinks::Form_Load()
{
    scanCurrentFile();
}

void namedLinks::scanCurrentFile()
{
    listNames(nameAnchorNames(sourceText(activeText1())));
}

void namedLinks::cmdMakeLink_Click()
{
    insertTag(nameAnchorLinkTag(QString(), selectedName()), QStringLiteral("</A>"));
    unloadForm();
}
