/*
 * Builds the markup of an option group from its rows: either a SELECT element of OPTION lines, or
 * one checkbox or radio INPUT line per row. A small table ties each group to its dialog caption
 * and its help page. Both lookups walk that table in order.
 */
#include "OptionGroupHtml.h"

namespace {

// Each line ends in CR LF.
const QString kCrLf = QStringLiteral("\r\n");

struct OptionGroupRule {
    OptionGroup group;
    const char *caption;
    const char *helpTopic;
};

// One entry per group. The caption lookup and the help lookup both scan this table and take the
// first entry that matches.
const OptionGroupRule kOptionGroups[] = {
    {OptionGroup::Select, "Select group", "50.html"},
    {OptionGroup::Checkbox, "Checkbox group", "48.html"},
    {OptionGroup::Radio, "Radio button group", "49.html"},
};

// In these groups NAME stands before TYPE, the reverse of a single INPUT.
QString inputGroup(const char *type, const QString &name, const QList<OptionRow> &rows)
{
    // The opening text is built once and repeated on every row. An empty name leaves NAME out
    // entirely.
    const QString start = name.isEmpty()
        ? QStringLiteral("<INPUT TYPE=\"") + QLatin1String(type) + QLatin1Char('"')
        : QStringLiteral("<INPUT NAME=\"") + name + QStringLiteral("\" TYPE=\"") + QLatin1String(type)
              + QLatin1Char('"');
    QString html;
    for (const OptionRow &row : rows) {
        html += start;
        // Each default row gets CHECKED. Nothing limits how many rows carry it.
        if (row.isDefault)
            html += QStringLiteral(" CHECKED");
        // A row ("Red", "r", default) in a group named "c" gives <INPUT NAME="c" TYPE="CHECKBOX"
        // CHECKED VALUE="r">Red</INPUT> followed by CR LF.
        html += QStringLiteral(" VALUE=\"") + row.value + QStringLiteral("\">") + row.description
            + QStringLiteral("</INPUT>") + kCrLf;
    }
    return html;
}

} // namespace

std::optional<OptionGroup> optionGroupOfCaption(const QString &caption)
{
    // Captions must match exactly, letter case included.
    for (const OptionGroupRule &rule : kOptionGroups)
        if (caption == QLatin1String(rule.caption))
            return rule.group;
    return std::nullopt;
}

QString optionGroupHelpTopic(OptionGroup group)
{
    for (const OptionGroupRule &rule : kOptionGroups)
        if (rule.group == group)
            return QLatin1String(rule.helpTopic);
    // A group with no entry in the table gets an empty topic.
    return QString();
}

QString selectGroup(const QString &name, const QList<OptionRow> &rows)
{
    // With no rows, the result is "<SELECT>", then CR LF, then "</SELECT>".
    QString html = name.isEmpty() ? QStringLiteral("<SELECT>")
                                  : QStringLiteral("<SELECT NAME=\"") + name + QStringLiteral("\">");
    for (const OptionRow &row : rows) {
        // The break comes before each OPTION, not after it. That way the opening tag's line never
        // ends in an empty break.
        html += kCrLf + QLatin1Char('\t') + QStringLiteral("<OPTION");
        if (row.isDefault)
            html += QStringLiteral(" SELECTED");
        html += QStringLiteral(" VALUE=\"") + row.value + QStringLiteral("\">") + row.description
            + QStringLiteral("</OPTION>");
    }
    return html + kCrLf + QStringLiteral("</SELECT>");
}

QString checkboxGroup(const QString &name, const QList<OptionRow> &rows)
{
    return inputGroup("CHECKBOX", name, rows);
}

QString radioGroup(const QString &name, const QList<OptionRow> &rows)
{
    return inputGroup("RADIO", name, rows);
}
