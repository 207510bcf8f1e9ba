/*
 * Defines the program-wide values with their start values, and the shared helpers the dialogs
 * call. Text going into a box passes through toBoxText, so CR LF and lone CR arrive as "\n". The
 * target box is found through the main-window link: the active document's Text1, or the Table
 * Wizard's cell box while currentWindow names the wizard. showForm and a form's load step talk
 * through abortFormLoad, which showForm clears again on each of its paths.
 */
#include "Common.h"
#include "CDocument.h"
#include "CommonDialog.h"
#include "DocumentText.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "TLForm.h"
#include "Ui.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

CDocumentManager *objDocManager = nullptr;
CVirtualDirManager *objVDirManager = nullptr;
QStringList fontNames;
QList<QPair<QString, QString>> userStrings;
bool abortFormLoad = false;
QString currentWindow;
QString lastDirectory;
long userBackColor = -1;
long userTextColor = -1;
bool suppressChangeEvents = false;
QList<SpecialCharEntry> specialChars;

void resetProgramWideValues()
{
    objDocManager = nullptr;
    objVDirManager = nullptr;
    fontNames.clear();
    userStrings.clear();
    abortFormLoad = false;
    currentWindow.clear();
    lastDirectory.clear();
    userBackColor = -1;
    userTextColor = -1;
    suppressChangeEvents = false;
    specialChars.clear();
}

// For "/docs\0a.htm\0b.htm", lastDirectory becomes "/docs". For a single "/docs/a.htm" it becomes
// that file's absolute folder, also "/docs".
QStringList takeChosenFiles(const QString &answer)
{
    // Several files come as the folder, then each name, NUL-separated.
    lastDirectory = answer.contains(QChar(0)) ? answer.section(QChar(0), 0, 0) : QFileInfo(answer).absolutePath();
    return splitMultiSelection(answer);
}

QString toBoxText(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    // CR LF is replaced first so that it becomes one "\n", not two: "a\r\nb\rc" becomes "a\nb\nc".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

void showForm(TLForm *form, int mode)
{
    // The flag is cleared before the throw, so a leftover True cannot abort the next form's load.
    if (!form) {
        abortFormLoad = false;
        throw objectNotSet();
    }
    form->loadForm();
    // The form's load step sets abortFormLoad to refuse being shown; the form is then unloaded and
    // never shown.
    if (abortFormLoad) {
        abortFormLoad = false;
        form->unloadForm();
        return;
    }
    abortFormLoad = false;
    if (mode == ShowModal) {
        form->setWindowModality(Qt::ApplicationModal);
        ui().execModal(form);
        // After a modal dialog closes, the focus goes back to the active document's source box,
        // but only when the edit window is current and a document is open.
        if (currentWindow == QLatin1String("editWindow") && isDocOpen()) {
            if (CDocument *document = activeDocument(); document && document->SourceRTB())
                document->SourceRTB()->setFocus();
        }
    } else {
        // Modeless, owned by the main window: it stays above it.
        if (MainWindowLink *link = mainWindowLink()) {
            // The form is reparented only when its owner differs. Adding Qt::Dialog keeps it a
            // window of its own rather than a child widget inside the main window.
            if (QWidget *owner = link->widget(); owner && form->parentWidget() != owner)
                form->setParent(owner, form->windowFlags() | Qt::Dialog);
        }
        form->setWindowModality(Qt::NonModal);
        form->show();
        form->raise();
        form->activateWindow();
    }
}

CDocument *activeDocument()
{
    MainWindowLink *link = mainWindowLink();
    return link ? link->activeDocument() : nullptr;
}

QPlainTextEdit *activeText1()
{
    CDocument *document = activeDocument();
    QPlainTextEdit *box = document ? document->SourceRTB() : nullptr;
    if (!box)
        throw objectNotSet();
    return box;
}

namespace {

template <typename Box>
void replaceSelection(Box *box, const QString &text)
{
    // Inserting at the box's own cursor replaces any selection. Setting that cursor back leaves
    // the caret after the inserted text.
    QTextCursor cursor = box->textCursor();
    cursor.insertText(toBoxText(text));
    box->setTextCursor(cursor);
}

} // namespace

bool wrapSelection(QPlainTextEdit *box, const QString &openText, const std::optional<QString> &closeText)
{
    if (!box)
        throw objectNotSet();
    const QString open = toBoxText(openText);
    const QString close = closeText ? toBoxText(*closeText) : QString();
    const FileRange selection = fileSelection(box);
    // With nothing selected, the open and close texts go in together at the caret and nothing is
    // wrapped.
    if (selection.length() == 0) {
        replaceFileSelection(box, open + close);
        return false;
    }
    // The selected text stays where it is, between the two new texts.
    writeFileEdits(box, {{selection.start, selection.start, open}, {selection.end, selection.end, close}});
    // The new selection spans the open text, the old selection and the close text. A selection of
    // 5..8 wrapped in "<b>" and "</b>" becomes 5..15.
    selectFileRange(box, selection.start, selection.end + open.size() + close.size());
    return true;
}

void insertTag(const QString &openText, const std::optional<QString> &closeText)
{
    QPlainTextEdit *text1 = activeText1();
    // The focus moves to the box only when a selection was wrapped and the edit window is current.
    if (wrapSelection(text1, openText, closeText) && currentWindow == QLatin1String("editWindow"))
        text1->setFocus();
}

void replaceSelText(const QString &text, QPlainTextEdit *box)
{
    if (!box)
        throw objectNotSet();
    replaceFileSelection(box, toBoxText(text));
}

void replaceSelText(const QString &text, QTextEdit *box)
{
    if (!box)
        throw objectNotSet();
    replaceSelection(box, text);
}

void selectAllText(QLineEdit *box)
{
    box->setSelection(0, int(box->text().size()));
}

void selectAllText(QPlainTextEdit *box)
{
    box->selectAll();
}

void selectAllText(QTextEdit *box)
{
    box->selectAll();
}

void setCurrentWindow(const QString &windowName)
{
    currentWindow = windowName;
}

QPlainTextEdit *insertionTarget()
{
    // Any window other than the Table Wizard sends insertions to the active document. For the
    // wizard, it must be loaded and hold its cell box, or the object-not-set error is thrown.
    if (currentWindow != QLatin1String(TableWizardName))
        return activeText1();
    TLForm *wizard = TLForm::loadedForm(QLatin1String(TableWizardName));
    auto *cell = wizard ? wizard->findChild<QPlainTextEdit *>(QLatin1String(TableCellBoxName)) : nullptr;
    if (!cell)
        throw objectNotSet();
    return cell;
}

QString selText(const QPlainTextEdit *box)
{
    return selectedFileText(box);
}

bool isDocOpen()
{
    MainWindowLink *link = mainWindowLink();
    return link && link->documentWindowCount() > 0;
}

bool multipleDocsOpen()
{
    MainWindowLink *link = mainWindowLink();
    return link && link->documentWindowCount() >= 2;
}

void loadFontList()
{
    fontNames.clear();
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families)
        fontNames << family;
}

void fillFontCombo(QComboBox *combo, bool notApplicable)
{
    // The combo lists the names sorted, its placeholder first, whatever
    // the names are: a font called "#Glyphs" must not take index 0.
    QStringList names = fontNames;
    // Names are sorted without regard to letter case, so "arial" and "Arial" end up side by side.
    // The placeholder added next goes before all of them.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    combo->addItem(notApplicable ? QStringLiteral("(n/a)") : QStringLiteral("(Font Name)"));
    combo->addItems(names);
    combo->setCurrentIndex(0);
}

void fillFontSizeCombo(QComboBox *combo, bool notApplicable)
{
    // The list has fifteen items, -7 to +7, with the placeholder at index 7 where 0 would be; that
    // item is then selected.
    combo->addItems({QStringLiteral("-7"), QStringLiteral("-6"), QStringLiteral("-5"), QStringLiteral("-4"),
                     QStringLiteral("-3"), QStringLiteral("-2"), QStringLiteral("-1"),
                     notApplicable ? QStringLiteral("(n/a)") : QStringLiteral("(Size)"), QStringLiteral("+1"),
                     QStringLiteral("+2"), QStringLiteral("+3"), QStringLiteral("+4"), QStringLiteral("+5"),
                     QStringLiteral("+6"), QStringLiteral("+7")});
    combo->setCurrentIndex(7);
}

bool isTextEmpty(const QLineEdit *box)
{
    return box->text().isEmpty();
}

bool isTextEmpty(const QPlainTextEdit *box)
{
    return box->document()->isEmpty();
}
