#pragma once
// The HTML of the option-group dialog, built from its list of rows: a
// SELECT element, or a group of checkbox or radio INPUT elements. Texts go
// into the markup verbatim.

#include <QList>
#include <QString>
#include <optional>

struct OptionRow {
    QString description;
    QString value;
    bool isDefault = false;
};

enum class OptionGroup { Select, Checkbox, Radio };

// The group a dialog caption selects ("Select group", "Checkbox group",
// "Radio button group"), or none.
std::optional<OptionGroup> optionGroupOfCaption(const QString &caption);
// The help page of a group ("50.html").
QString optionGroupHelpTopic(OptionGroup group);

// The SELECT element: one OPTION line per row, each after CR LF and a TAB,
// then CR LF and "</SELECT>" with nothing after it.
QString selectGroup(const QString &name, const QList<OptionRow> &rows);
// One INPUT line per row, the name (when given) on every line, each line
// ending in CR LF.
QString checkboxGroup(const QString &name, const QList<OptionRow> &rows);
QString radioGroup(const QString &name, const QList<OptionRow> &rows);
