/*
 * Builds the FORM, INPUT and TEXTAREA markup as plain strings and keeps the history of FORM
 * actions in five keyed entries. INPUT output is driven by a table: each mode's row gives its
 * dialog caption, TYPE value and help page, and says which of NAME, VALUE and the two length
 * attributes it writes. inputElement, inputHelpTopic, inputNeedsValue and inputModeOfCaption all
 * look modes up in that one table.
 */
#include "FormElementHtml.h"

namespace {

// The FORM element and its tail use CR LF line breaks.
const QString kCrLf = QStringLiteral("\r\n");

// ` NAME="value"`
QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

struct InputModeRule {
    InputMode mode;
    const char *caption;
    const char *type;
    const char *helpTopic;
    bool writesName;
    bool valueAlways;   // else only when not empty
    bool writesLengths; // MAXLENGTH and SIZE, each unless exactly "0"
};

// All six InputMode values have a row. ResetButton is the only mode without NAME, Submit and
// ResetButton always write VALUE, and only Textbox and PasswordField write the lengths.
const InputModeRule kInputModes[] = {
    {InputMode::Textbox, "Textbox", "TEXT", "46.html", true, false, true},
    {InputMode::PasswordField, "Password Field", "PASSWORD", "53.html", true, false, true},
    {InputMode::HiddenField, "Hidden Field", "HIDDEN", "52.html", true, false, false},
    {InputMode::Button, "Button", "BUTTON", "55.html", true, false, false},
    {InputMode::Submit, "Submit", "SUBMIT", "56.html", true, true, false},
    {InputMode::ResetButton, "Reset Button", "RESET", "54.html", false, true, false},
};

const InputModeRule &ruleOf(InputMode mode)
{
    for (const InputModeRule &rule : kInputModes)
        if (rule.mode == mode)
            return rule;
    // Reached only for a mode value the table lacks; the Textbox row is used then.
    return kInputModes[0];
}

// A number box leaves its attribute out only at exactly "0": an emptied box
// still writes the attribute, with an empty value.
bool numberGiven(const QString &text)
{
    // For example "" or " 0" gives true, so an emptied box writes MAXLENGTH="".
    return text != QLatin1String("0");
}

} // namespace

QString formElement(const QString &name, const QString &method, const QString &action)
{
    QString html = QStringLiteral("<FORM");
    if (!name.isEmpty())
        html += attribute("NAME", name);
    html += attribute("METHOD", method) + attribute("ACTION", action) + QLatin1Char('>');
    // METHOD and ACTION are written even when empty. For example ("", "POST", "a.cgi") gives the
    // opening tag, CR LF, then the tail CR LF "</FORM>", leaving an empty line between them.
    return html + kCrLf + formElementTail();
}

QString formElementTail()
{
    return kCrLf + QStringLiteral("</FORM>");
}

QString formActionsSection()
{
    return QStringLiteral("formActions");
}

QStringList formActionList(const QList<QPair<QString, QString>> &entries)
{
    // Empty values are skipped, so a gap in the stored keys closes up while the order is kept.
    QStringList actions;
    for (const auto &entry : entries)
        if (!entry.second.isEmpty())
            actions << entry.second;
    return actions;
}

QList<QPair<QString, QString>> formActionEntries(const QStringList &list, const QString &newAction)
{
    // Duplicates are not removed, and value(i) gives an empty string past the end. For example
    // list {a,b,c,d,e} with new x gives action0=x through action4=d, and e drops out.
    const QStringList actions = QStringList{newAction} + list;
    QList<QPair<QString, QString>> entries;
    for (int i = 0; i < kFormActionsKept; ++i)
        entries.append({QStringLiteral("action") + QString::number(i), actions.value(i)});
    return entries;
}

std::optional<InputMode> inputModeOfCaption(const QString &caption)
{
    // The match is exact and case-sensitive.
    for (const InputModeRule &rule : kInputModes)
        if (caption == QLatin1String(rule.caption))
            return rule.mode;
    return std::nullopt;
}

QString inputHelpTopic(InputMode mode)
{
    return QLatin1String(ruleOf(mode).helpTopic);
}

bool inputNeedsValue(InputMode mode)
{
    return ruleOf(mode).valueAlways;
}

QString inputElement(InputMode mode, const InputFields &fields)
{
    const InputModeRule &rule = ruleOf(mode);
    QString html = QStringLiteral("<INPUT") + attribute("TYPE", QLatin1String(rule.type));
    if (rule.writesName && !fields.name.isEmpty())
        html += attribute("NAME", fields.name);
    if (rule.valueAlways || !fields.value.isEmpty())
        html += attribute("VALUE", fields.value);
    if (rule.writesLengths) {
        if (numberGiven(fields.maxLength))
            html += attribute("MAXLENGTH", fields.maxLength);
        if (numberGiven(fields.size))
            html += attribute("SIZE", fields.size);
    }
    return html + QLatin1Char('>');
}

QString textAreaElement(const QString &name, const QString &rows, const QString &cols, const QString &value)
{
    QString html = QStringLiteral("<TEXTAREA");
    if (!name.isEmpty())
        html += attribute("NAME", name);
    if (numberGiven(rows))
        html += attribute("ROWS", rows);
    if (numberGiven(cols))
        html += attribute("COLS", cols);
    // The value sits directly between the tags, with no line break.
    return html + QLatin1Char('>') + value + QStringLiteral("</TEXTAREA>");
}
