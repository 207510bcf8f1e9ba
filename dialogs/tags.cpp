/*
 * Builds the Tags palette, a three-column list that is filled from tags.txt at every load, then
 * has its first row selected and the window sized to it. A double-click or the Insert button takes
 * the selected row. While the Table Wizard is open, the row's open tag and raw close field wrap
 * the selection of the wizard's cell box. Otherwise insertTag gets the open tag and the closing
 * tag derived from the close field. A missing file only warns and aborts the load, while an
 * unreadable file or a malformed line throws.
 */
#include "tags.h"

#include "Common.h"
#include "CommonFiles.h"
#include "DocumentWindows.h"
#include "RuntimeError.h"
#include "TagsFile.h"
#include "Ui.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QTreeWidget>

tags::tags(QWidget *parent)
    : PaletteForm(parent, QStringLiteral("tags"), QStringLiteral("Tags"), QStringLiteral("32.html"))
{
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Open Tag"), QStringLiteral("Close Tag"), QStringLiteral("Description")});
    ListView1->setColumnWidth(0, 110);
    ListView1->setColumnWidth(1, 110);
    frmDivider = new QFrame(this);
    frmDivider->setObjectName(QStringLiteral("frmDivider"));
    frmDivider->setFrameShape(QFrame::HLine);
    frmDivider->setFrameShadow(QFrame::Sunken);
    buildWindow(ListView1, frmDivider);
    resize(440, 380);
}

void tags::Form_Load()
{
    // selectFirstRow and sizeToList run even after loadTags has aborted for a missing file; they
    // then work on an empty list.
    loadTags();
    selectFirstRow();
    sizeToList();
}

void tags::loadTags()
{
    const QString path = tagsFilePath();
    if (!fileExists(path)) {
        beep();
        msgBox(MsgIcon::Critical, MsgButtons::OK,
               QStringLiteral("The file tags.txt does not exist.\r\nPlease restore from backup, re-install,")
                   + QStringLiteral(" or visit the home page and download a new copy."),
               QStringLiteral("Tags file missing"));
        // The file is reported and the load is flagged as aborted instead of thrown, so no row is
        // added.
        abortFormLoad = true;
        return;
    }
    const std::optional<QString> text = readWholeFile(path);
    if (!text)
        throw RuntimeError(75, QStringLiteral("Path/File access error"));
    for (const QString &line : tagFileLines(*text)) {
        // A line without its two commas is no tag: the whole load fails.
        const std::optional<TagLine> tag = splitTagLine(line);
        if (!tag)
            throw RuntimeError(ErrNo::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
        // Rows go in as each line is read, so the rows read before a malformed line stay in the
        // list when the error is thrown.
        ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{tag->openTag, tag->closeTag, tag->description}));
    }
}

void tags::ListView1_DblClick()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    const QString openTag = row->text(0);
    const QString closeField = row->text(1);
    // In the wizard the close field goes to wrapInTag unchanged; only the document path passes it
    // through closingTag.
    if (insertsIntoTableWizard()) {
        QPlainTextEdit *cell = insertionTarget();
        replaceSelText(wrapInTag(openTag, selText(cell), closeField), cell);
        return;
    }
    insertTag(openTag, closingTag(closeField));
}

void tags::listDoubleClicked()
{
    ListView1_DblClick();
    // On with typing in the document, as a click into it would.
    if (!insertsIntoTableWizard() && isDocOpen())
        giveKeyboardTo(activeText1());
}

// Unlike a double-click, Insert leaves the focus on the list, so another tag can be chosen at
// once.
void tags::cmdInsert_Click()
{
    ListView1_DblClick();
    ListView1->setFocus();
}
