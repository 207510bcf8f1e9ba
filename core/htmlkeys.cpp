#include "CDocument.h"
#include "htmlkeys.h"

#include "Common.h"
#include "ErrorReport.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "Ui.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// What a key does in a box with HTML shortcut keys.
struct HtmlKeyAction {
    enum Kind {
        None,           // not a shortcut key: the box has it
        MenuCommand,    // runs what the main window's menu item `text` runs
        CloseDocument,  // closes the active document window
        Wrap,           // `text` before the selection, `closeText` after it
        Replace,        // `text` in place of the selection
        LinkPrompt,     // asks for an address and wraps the selection in a link
        NamePrompt,     // asks for a name and wraps the selection in a name anchor
    };
    Kind kind = None;
    const char *text = "";
    const char *closeText = "";
    // The box takes the focus back after the command.
    bool focusAfter = false;
};

enum class Mods { CtrlShift, CtrlAlone };

struct KeyRow {
    Mods mods;
    int key;
    HtmlKeyAction action;
};

// The document commands come first: a key they take goes no further.
const KeyRow kDocumentKeys[] = {
    {Mods::CtrlShift, Qt::Key_D, {HtmlKeyAction::MenuCommand, "mnuRClick_Preview_Default"}},
    {Mods::CtrlShift, Qt::Key_L, {HtmlKeyAction::MenuCommand, "mnuInsert_Link_system"}},
    {Mods::CtrlShift, Qt::Key_W, {HtmlKeyAction::CloseDocument}},
    {Mods::CtrlShift, Qt::Key_S, {HtmlKeyAction::MenuCommand, "mnuFile_SaveAs", "", true}},
};

// The headings Ctrl+Shift+1 to 6 come before these.
const KeyRow kTagKeys[] = {
    {Mods::CtrlShift, Qt::Key_Q, {HtmlKeyAction::Wrap, "\"", "\""}},
    {Mods::CtrlShift, Qt::Key_I, {HtmlKeyAction::Wrap, "<LI>", "</LI>"}},
    {Mods::CtrlShift, Qt::Key_A, {HtmlKeyAction::LinkPrompt}},
    {Mods::CtrlShift, Qt::Key_N, {HtmlKeyAction::NamePrompt}},
    {Mods::CtrlShift, Qt::Key_K, {HtmlKeyAction::Wrap, "<BLOCKQUOTE>", "</BLOCKQUOTE>"}},
    {Mods::CtrlShift, Qt::Key_Space, {HtmlKeyAction::Replace, "&nbsp;"}},
    {Mods::CtrlShift, Qt::Key_C, {HtmlKeyAction::Wrap, "<CENTER>", "</CENTER>"}},
    {Mods::CtrlShift, Qt::Key_P, {HtmlKeyAction::Wrap, "<P>", "</P>"}},
    {Mods::CtrlShift, Qt::Key_B, {HtmlKeyAction::Replace, "<BR>"}},
    {Mods::CtrlAlone, Qt::Key_B, {HtmlKeyAction::Wrap, "<B>", "</B>"}},
    {Mods::CtrlAlone, Qt::Key_I, {HtmlKeyAction::Wrap, "<I>", "</I>"}},
    {Mods::CtrlAlone, Qt::Key_U, {HtmlKeyAction::Wrap, "<U>", "</U>"}},
};

const char *const kHeadingOpen[] = {"<H1>", "<H2>", "<H3>", "<H4>", "<H5>", "<H6>"};
const char *const kHeadingClose[] = {"</H1>", "</H2>", "</H3>", "</H4>", "</H5>", "</H6>"};

// The X key codes of the digit row: 1 to 9 at 10 to 18 (0 follows at 19).
constexpr quint32 kFirstDigitScanCode = 10;

// The digit 1 to 9 a key of the digit row stands for, or 0. With Shift
// held the key code is whatever symbol the keyboard layout puts on the key
// ("!", "\"", "§"...): then its place on the keyboard decides.
int digitRowKey(int key, quint32 scanCode)
{
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    if (scanCode >= kFirstDigitScanCode && scanCode < kFirstDigitScanCode + 9)
        return int(scanCode - kFirstDigitScanCode) + 1;
    return 0;
}

bool matches(Mods mods, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Shift whatever Alt says; Ctrl alone exactly.
    if (mods == Mods::CtrlShift)
        return (modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier);
    return (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
        == Qt::ControlModifier;
}

template <size_t N>
const HtmlKeyAction *find(const KeyRow (&rows)[N], int key, Qt::KeyboardModifiers modifiers)
{
    for (const KeyRow &row : rows)
        if (row.key == key && matches(row.mods, modifiers))
            return &row.action;
    return nullptr;
}

HtmlKeyAction actionFor(const QKeyEvent &event, bool fileSystem)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (fileSystem)
        if (const HtmlKeyAction *action = find(kDocumentKeys, event.key(), modifiers))
            return *action;
    const int digit = digitRowKey(event.key(), event.nativeScanCode());
    if (digit >= 1 && digit <= 6 && matches(Mods::CtrlShift, modifiers))
        return {HtmlKeyAction::Wrap, kHeadingOpen[digit - 1], kHeadingClose[digit - 1]};
    if (const HtmlKeyAction *action = find(kTagKeys, event.key(), modifiers))
        return *action;
    return {};
}

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

MainWindowLink &mainWindow()
{
    MainWindowLink *link = mainWindowLink();
    if (!link)
        throw objectNotSet();
    return *link;
}

// Closing the window deletes the box whose key is still being handled: the
// close waits until the key has been dealt with.
void closeActiveDocumentWindowLater()
{
    MainWindowLink &link = mainWindow();
    QMdiArea *area = link.mdiArea();
    if (!area)
        throw objectNotSet();
    const QPointer<QMdiSubWindow> active = area->currentSubWindow();
    QTimer::singleShot(0, link.widget(), [active] {
        guard([&] {
            if (active)
                active->close();  // through the document's save question
            MainWindowLink *after = mainWindowLink();
            if (after && after->documentWindowCount() > 0)
                if (CDocument *document = after->activeDocument(); document && document->SourceRTB())
                    document->SourceRTB()->setFocus();
        });
    });
}

} // namespace

htmlkeys::htmlkeys(QObject *parent) : QObject(parent) {}

htmlkeys::~htmlkeys()
{
    if (m_rtb)
        m_rtb->removeEventFilter(this);
}

void htmlkeys::setHookedRTB(QPlainTextEdit *box)
{
    if (m_rtb)
        m_rtb->removeEventFilter(this);
    m_rtb = box;
    if (!box) {
        m_disabled = true;
        msgBox(MsgIcon::Critical, MsgButtons::OK,
               QStringLiteral("Could not hookup the HTML Key press monitor class to this window.  ")
                   + QStringLiteral("HTML shortcut keys have been disabled for this window."),
               QStringLiteral("HTML Shortcut keys not available"));
        return;
    }
    m_disabled = false;
    box->installEventFilter(this);
}

bool htmlkeys::eventFilter(QObject *watched, QEvent *event)
{
    // Key events only: the box's own destruction sends events through here
    // too, when it is no text box any more and must not be looked at as one.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    if (m_disabled || !m_rtb || watched != m_rtb)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The box has its keys before any shortcut of the same keys.
        if (actionFor(*static_cast<QKeyEvent *>(event), m_fileSystem).kind != HtmlKeyAction::None) {
            event->accept();
            return true;
        }
        return false;
    }
    bool handled = false;
    guard([&] { handled = keyDown(static_cast<QKeyEvent *>(event)); });
    // A key the handler acted on is not typed into the box as well, even
    // when its action failed.
    return handled || actionFor(*static_cast<QKeyEvent *>(event), m_fileSystem).kind != HtmlKeyAction::None;
}

bool htmlkeys::keyDown(const QKeyEvent *event)
{
    const HtmlKeyAction action = actionFor(*event, m_fileSystem);
    switch (action.kind) {
    case HtmlKeyAction::None:
        return false;
    case HtmlKeyAction::MenuCommand:
        mainWindow().runMenuItem(text(action.text));
        if (action.focusAfter && m_rtb)
            m_rtb->setFocus();
        break;
    case HtmlKeyAction::CloseDocument:
        closeActiveDocumentWindowLater();
        break;
    case HtmlKeyAction::Wrap:
        wrap(text(action.text), text(action.closeText));
        break;
    case HtmlKeyAction::Replace:
        replaceSelText(text(action.text), m_rtb.data());
        m_rtb->setFocus();
        break;
    case HtmlKeyAction::LinkPrompt:
        prompt(QStringLiteral("Enter the fully qualified URL for this anchor."), QStringLiteral("Make anchor"),
               QStringLiteral("<A HREF=\""));
        break;
    case HtmlKeyAction::NamePrompt:
        prompt(QStringLiteral("Enter the name for this name anchor.\r\n\r\n<A NAME=\"your text here\">"),
               QStringLiteral("Make named anchor"), QStringLiteral("<A NAME=\""));
        break;
    }
    return true;
}

void htmlkeys::wrap(const QString &openText, const QString &closeText)
{
    // Only a wrapped selection brings the focus back to the box.
    if (wrapSelection(m_rtb.data(), openText, closeText))
        m_rtb->setFocus();
}

void htmlkeys::prompt(const QString &promptText, const QString &title, const QString &openStart)
{
    const std::optional<QString> answer = ui().inputBox(promptText, title, QString());
    if (answer && !answer->isEmpty() && m_rtb)
        wrap(openStart + *answer + QStringLiteral("\">"), QStringLiteral("</A>"));
    if (m_rtb)
        m_rtb->setFocus();
}
