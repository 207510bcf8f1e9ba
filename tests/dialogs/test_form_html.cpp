// The HTML of the form element dialogs, to the character, without widgets.

#include "FormElementHtml.h"
#include "OptionGroupHtml.h"

#include <QtTest>

// Registers these enums as metatypes so that QTest::addColumn and QFETCH can carry them in the
// data tables below.
Q_DECLARE_METATYPE(InputMode)
Q_DECLARE_METATYPE(OptionGroup)

namespace {

using Entries = QList<QPair<QString, QString>>;

// Builds the entries expected for the saved action list. Keys are "action0", "action1" and so on,
// in the order of `values`, and empty values are kept. For example, {"x", "", "", "", ""} gives
// five pairs, with only action0 holding "x".
Entries actionEntries(const QStringList &values)
{
    Entries entries;
    for (int i = 0; i < values.size(); ++i)
        entries.append({"action" + QString::number(i), values.at(i)});
    return entries;
}

// "Small,s,default" per row.
QList<OptionRow> rowsOf(const QStringList &rows)
{
    QList<OptionRow> list;
    for (const QString &row : rows) {
        // Missing parts come back from QStringList::value as empty strings. So "Large,l" gives no
        // default, and a one-part row would have an empty value.
        const QStringList parts = row.split(',');
        // The fields are display text, value and the default flag. Only a third part of exactly
        // "default" marks the row, which the builders below write as SELECTED or CHECKED.
        list.append({parts.value(0), parts.value(1), parts.value(2) == "default"});
    }
    return list;
}

} // namespace

// Checks the string builders behind the form element dialogs against exact expected HTML, with no
// widgets. Each `_data` slot fills a table of named rows, and its matching slot runs once per row,
// reading the columns back with QFETCH in the same names and types.
class TestFormHtml : public QObject {
    Q_OBJECT

private slots:
    // The expected FORM tag writes its attributes in the order NAME, METHOD, ACTION. NAME is left
    // out entirely when the name is empty. A blank CR LF line sits between the opening and closing
    // tags.
    void form_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("html");
        QTest::newRow("no name") << "" << "POST" << "/cgi-bin/mail.pl"
                                 << "<FORM METHOD=\"POST\" ACTION=\"/cgi-bin/mail.pl\">\r\n\r\n</FORM>";
        QTest::newRow("name, GET") << "search" << "GET" << "x"
                                   << "<FORM NAME=\"search\" METHOD=\"GET\" ACTION=\"x\">\r\n\r\n</FORM>";
        // The quote in the name and the `&`, `<` and `>` in the action come out unescaped, so the
        // builder copies its arguments exactly as given.
        QTest::newRow("verbatim") << "a\"b" << "POST" << "p.pl?a=1&b=<2>"
                                  << "<FORM NAME=\"a\"b\" METHOD=\"POST\" ACTION=\"p.pl?a=1&b=<2>\">\r\n\r\n</FORM>";
    }
    void form()
    {
        QFETCH(QString, name);
        QFETCH(QString, method);
        QFETCH(QString, action);
        QFETCH(QString, html);
        QCOMPARE(formElement(name, method, action), html);
        // Every expected form ends with the tail string. Together with the next check, this pins
        // the opening part to end in one "\r\n" ahead of the tail's own "\r\n</FORM>".
        QVERIFY(html.endsWith(formElementTail()));
        QCOMPARE(formElementTail(), QString("\r\n</FORM>"));
    }

    // formActionList turns the entries of a settings section into the list of saved actions. Empty
    // values are skipped, duplicates are kept, and keys beyond action4 still count when they hold
    // a value.
    void actionList_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("empty section") << Entries() << QStringList();
        QTest::newRow("one insert") << actionEntries({"x", "", "", "", ""}) << QStringList({"x"});
        QTest::newRow("twice the same") << actionEntries({"x", "x", "", "", ""}) << QStringList({"x", "x"});
        QTest::newRow("gaps skipped") << actionEntries({"", "b", "", "d", ""}) << QStringList({"b", "d"});
        // "zzz" has an empty value, so it adds nothing. The remaining values appear in the same
        // order as their keys.
        QTest::newRow("keys added by hand")
            << Entries({{"action0", "a"}, {"action1", "b"}, {"action7", "h"}, {"action10", "k"}, {"zzz", ""}})
            << QStringList({"a", "b", "h", "k"});
    }
    void actionList()
    {
        QFETCH(Entries, entries);
        QFETCH(QStringList, list);
        QCOMPARE(formActionList(entries), list);
    }

    // formActionEntries always writes exactly five keys, action0 to action4. The new action comes
    // first, followed by the earlier list in order, cut at five. Example: {e, d, c, b, a} plus "f"
    // gives f, e, d, c, b, so "a" is dropped. Duplicates are not removed.
    void actionsWritten_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Entries>("entries");
        // With nothing listed before, the four remaining slots are written with empty values,
        // which clears whatever they held.
        QTest::newRow("first") << QStringList() << "x" << actionEntries({"x", "", "", "", ""});
        QTest::newRow("again the same") << QStringList({"x"}) << "x" << actionEntries({"x", "x", "", "", ""});
        QTest::newRow("sixth drops the oldest")
            << QStringList({"e", "d", "c", "b", "a"}) << "f" << actionEntries({"f", "e", "d", "c", "b"});
        QTest::newRow("more listed than kept")
            << QStringList({"a", "b", "c", "d", "e", "f", "g"}) << "n" << actionEntries({"n", "a", "b", "c", "d"});
    }
    void actionsWritten()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, action);
        QFETCH(Entries, entries);
        QCOMPARE(formActionEntries(list, action), entries);
        // The section name is checked alongside, because the list is read from and written back to
        // this same section.
        QCOMPARE(formActionsSection(), QString("formActions"));
    }

    // Captions map to input modes only on an exact, case-sensitive match. Each mode has its own
    // help topic, and only Submit and Reset Button report that they need a value.
    void inputModes_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("known");
        QTest::addColumn<InputMode>("mode");
        QTest::addColumn<QString>("help");
        QTest::addColumn<bool>("needsValue");
        QTest::newRow("Textbox") << "Textbox" << true << InputMode::Textbox << "46.html" << false;
        QTest::newRow("Password Field") << "Password Field" << true << InputMode::PasswordField << "53.html" << false;
        QTest::newRow("Hidden Field") << "Hidden Field" << true << InputMode::HiddenField << "52.html" << false;
        QTest::newRow("Button") << "Button" << true << InputMode::Button << "55.html" << false;
        QTest::newRow("Submit") << "Submit" << true << InputMode::Submit << "56.html" << true;
        QTest::newRow("Reset Button") << "Reset Button" << true << InputMode::ResetButton << "54.html" << true;
        QTest::newRow("letter case counts") << "textbox" << false << InputMode::Textbox << "" << false;
        QTest::newRow("toolbar tooltip") << "Reset" << false << InputMode::Textbox << "" << false;
    }
    void inputModes()
    {
        QFETCH(QString, caption);
        QFETCH(bool, known);
        QFETCH(InputMode, mode);
        QFETCH(QString, help);
        QFETCH(bool, needsValue);
        // The lookup returns an empty optional for any caption it does not know.
        const std::optional<InputMode> found = inputModeOfCaption(caption);
        QCOMPARE(found.has_value(), known);
        // For unknown captions only the has_value check applies, so the remaining columns of those
        // rows are never compared.
        if (!known)
            return;
        QCOMPARE(*found, mode);
        QCOMPARE(inputHelpTopic(mode), help);
        QCOMPARE(inputNeedsValue(mode), needsValue);
    }

    // Attributes follow the order TYPE, NAME, VALUE, MAXLENGTH, SIZE. NAME and VALUE are dropped
    // when empty. MAXLENGTH and SIZE appear only for text and password fields, and are dropped
    // only when the text is exactly "0". Hidden, button and submit fields ignore the two number
    // boxes.
    void input_data()
    {
        QTest::addColumn<InputMode>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("maxLength");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("html");
        using M = InputMode;
        QTest::newRow("text, all given") << M::Textbox << "q" << "x" << "20" << "10"
                                         << "<INPUT TYPE=\"TEXT\" NAME=\"q\" VALUE=\"x\" MAXLENGTH=\"20\" SIZE=\"10\">";
        QTest::newRow("text, design values") << M::Textbox << "" << "" << "0" << "0" << "<INPUT TYPE=\"TEXT\">";
        // An empty max-length box is still written, as MAXLENGTH="". Only the exact text "0" drops
        // the attribute, so here SIZE is omitted while MAXLENGTH is not.
        QTest::newRow("text, emptied length") << M::Textbox << "q" << "" << "" << "0"
                                              << "<INPUT TYPE=\"TEXT\" NAME=\"q\" MAXLENGTH=\"\">";
        QTest::newRow("text, size alone") << M::Textbox << "" << "v" << "0" << "5"
                                          << "<INPUT TYPE=\"TEXT\" VALUE=\"v\" SIZE=\"5\">";
        // "00" and "0.0" are written as they stand, which shows the check is a plain string
        // comparison and not a numeric one.
        QTest::newRow("text, only exactly 0 is left out") << M::Textbox << "" << "" << "00" << "0.0"
                                                          << "<INPUT TYPE=\"TEXT\" MAXLENGTH=\"00\" SIZE=\"0.0\">";
        QTest::newRow("password, all given") << M::PasswordField << "pw" << "secret" << "8" << "12"
                                             << "<INPUT TYPE=\"PASSWORD\" NAME=\"pw\" VALUE=\"secret\" MAXLENGTH=\"8\" "
                                                "SIZE=\"12\">";
        QTest::newRow("password, design values") << M::PasswordField << "" << "" << "0" << "0"
                                                 << "<INPUT TYPE=\"PASSWORD\">";
        QTest::newRow("password, emptied size") << M::PasswordField << "" << "" << "0" << ""
                                                << "<INPUT TYPE=\"PASSWORD\" SIZE=\"\">";
        QTest::newRow("hidden, numbers in the hidden boxes") << M::HiddenField << "id" << "7" << "20" << "10"
                                                             << "<INPUT TYPE=\"HIDDEN\" NAME=\"id\" VALUE=\"7\">";
        QTest::newRow("hidden, nothing given") << M::HiddenField << "" << "" << "" << ""
                                               << "<INPUT TYPE=\"HIDDEN\">";
        QTest::newRow("button, numbers in the hidden boxes") << M::Button << "b" << "Go" << "20" << "10"
                                                             << "<INPUT TYPE=\"BUTTON\" NAME=\"b\" VALUE=\"Go\">";
        QTest::newRow("button, no value") << M::Button << "b" << "" << "0" << "0" << "<INPUT TYPE=\"BUTTON\" NAME=\"b\">";
        QTest::newRow("submit, numbers in the hidden boxes") << M::Submit << "s" << "Send" << "20" << "10"
                                                             << "<INPUT TYPE=\"SUBMIT\" NAME=\"s\" VALUE=\"Send\">";
        QTest::newRow("submit, no name") << M::Submit << "" << "Send" << "0" << "0"
                                         << "<INPUT TYPE=\"SUBMIT\" VALUE=\"Send\">";
        // Submit writes VALUE even when it is empty, unlike the other modes.
        QTest::newRow("submit writes VALUE always") << M::Submit << "" << "" << "0" << "0"
                                                    << "<INPUT TYPE=\"SUBMIT\" VALUE=\"\">";
        // Reset never writes NAME, even when a name is given.
        QTest::newRow("reset, never a name") << M::ResetButton << "r" << "Clear" << "20" << "10"
                                             << "<INPUT TYPE=\"RESET\" VALUE=\"Clear\">";
        QTest::newRow("verbatim") << M::Textbox << "a b" << "<\"&>" << "0" << "0"
                                  << "<INPUT TYPE=\"TEXT\" NAME=\"a b\" VALUE=\"<\"&>\">";
    }
    void input()
    {
        QFETCH(InputMode, mode);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, maxLength);
        QFETCH(QString, size);
        QFETCH(QString, html);
        // The braced argument lists the fields in the order name, value, maxLength, size.
        QCOMPARE(inputElement(mode, {name, value, maxLength, size}), html);
    }

    // TEXTAREA applies the same rule to ROWS and COLS: they are dropped on exactly "0" and written
    // as an empty attribute on "". NAME is dropped when empty. The value goes between the tags
    // unescaped, with no line breaks added.
    void textArea_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("html");
        QTest::newRow("rows, cols, value") << "" << "5" << "40" << "hello"
                                           << "<TEXTAREA ROWS=\"5\" COLS=\"40\">hello</TEXTAREA>";
        QTest::newRow("design values") << "" << "0" << "0" << "" << "<TEXTAREA></TEXTAREA>";
        QTest::newRow("name") << "msg" << "0" << "0" << "" << "<TEXTAREA NAME=\"msg\"></TEXTAREA>";
        QTest::newRow("rows") << "" << "3" << "0" << "" << "<TEXTAREA ROWS=\"3\"></TEXTAREA>";
        QTest::newRow("cols") << "" << "0" << "60" << "" << "<TEXTAREA COLS=\"60\"></TEXTAREA>";
        // Empty rows and cols still give ROWS="" and COLS="", but an empty name gives no NAME
        // attribute.
        QTest::newRow("emptied boxes") << "" << "" << "" << "" << "<TEXTAREA ROWS=\"\" COLS=\"\"></TEXTAREA>";
        QTest::newRow("everything") << "m" << "2" << "9" << "a <b>"
                                    << "<TEXTAREA NAME=\"m\" ROWS=\"2\" COLS=\"9\">a <b></TEXTAREA>";
    }
    void textArea()
    {
        QFETCH(QString, name);
        QFETCH(QString, rows);
        QFETCH(QString, cols);
        QFETCH(QString, value);
        QFETCH(QString, html);
        QCOMPARE(textAreaElement(name, rows, cols, value), html);
    }

    // Only these three exact captions map to a group, each with its own help topic. A bare
    // "Select" is not recognised.
    void optionGroups_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("known");
        QTest::addColumn<OptionGroup>("group");
        QTest::addColumn<QString>("help");
        QTest::newRow("Select group") << "Select group" << true << OptionGroup::Select << "50.html";
        QTest::newRow("Checkbox group") << "Checkbox group" << true << OptionGroup::Checkbox << "48.html";
        QTest::newRow("Radio button group") << "Radio button group" << true << OptionGroup::Radio << "49.html";
        QTest::newRow("other") << "Select" << false << OptionGroup::Select << "";
    }
    void optionGroups()
    {
        QFETCH(QString, caption);
        QFETCH(bool, known);
        QFETCH(OptionGroup, group);
        QFETCH(QString, help);
        const std::optional<OptionGroup> found = optionGroupOfCaption(caption);
        QCOMPARE(found.has_value(), known);
        if (known) {
            QCOMPARE(*found, group);
            QCOMPARE(optionGroupHelpTopic(group), help);
        }
    }

    // A select list puts each OPTION on its own tab-indented line ending in CR LF, and ends on
    // "</SELECT>" with no break after it. Radio and checkbox groups write one INPUT per row, each
    // ending in CR LF. When a name is given, NAME comes before TYPE on every line. The default row
    // gets SELECTED or CHECKED just ahead of VALUE.
    void groupHtml_data()
    {
        QTest::addColumn<OptionGroup>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("html");
        // Shared rows: the first is the default and the second is not.
        const QStringList sizes = {"Small,s,default", "Large,l"};
        QTest::newRow("select with a name") << OptionGroup::Select << "size" << sizes
                                            << "<SELECT NAME=\"size\">\r\n"
                                               "\t<OPTION SELECTED VALUE=\"s\">Small</OPTION>\r\n"
                                               "\t<OPTION VALUE=\"l\">Large</OPTION>\r\n"
                                               "</SELECT>";
        QTest::newRow("select without a name") << OptionGroup::Select << "" << QStringList({"One,1"})
                                               << "<SELECT>\r\n\t<OPTION VALUE=\"1\">One</OPTION>\r\n</SELECT>";
        QTest::newRow("radio without a name") << OptionGroup::Radio << "" << sizes
                                              << "<INPUT TYPE=\"RADIO\" CHECKED VALUE=\"s\">Small</INPUT>\r\n"
                                                 "<INPUT TYPE=\"RADIO\" VALUE=\"l\">Large</INPUT>\r\n";
        QTest::newRow("radio with a name") << OptionGroup::Radio << "r" << QStringList({"A,a", "B,b,default"})
                                           << "<INPUT NAME=\"r\" TYPE=\"RADIO\" VALUE=\"a\">A</INPUT>\r\n"
                                              "<INPUT NAME=\"r\" TYPE=\"RADIO\" CHECKED VALUE=\"b\">B</INPUT>\r\n";
        QTest::newRow("checkbox, name on every line")
            << OptionGroup::Checkbox << "opts" << QStringList({"Red,r", "Green,g,default", "Blue,b"})
            << "<INPUT NAME=\"opts\" TYPE=\"CHECKBOX\" VALUE=\"r\">Red</INPUT>\r\n"
               "<INPUT NAME=\"opts\" TYPE=\"CHECKBOX\" CHECKED VALUE=\"g\">Green</INPUT>\r\n"
               "<INPUT NAME=\"opts\" TYPE=\"CHECKBOX\" VALUE=\"b\">Blue</INPUT>\r\n";
        QTest::newRow("checkbox without a name or default") << OptionGroup::Checkbox << "" << QStringList({"X,1"})
                                                            << "<INPUT TYPE=\"CHECKBOX\" VALUE=\"1\">X</INPUT>\r\n";
        // The label and the quoted value are written unchanged, so the value's own quotes sit
        // directly inside the attribute quotes.
        QTest::newRow("verbatim") << OptionGroup::Select << "a\"b" << QStringList({"<i>&</i>,\"q\""})
                                  << "<SELECT NAME=\"a\"b\">\r\n\t<OPTION VALUE=\"\"q\"\"><i>&</i></OPTION>\r\n</SELECT>";
    }
    void groupHtml()
    {
        QFETCH(OptionGroup, group);
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        QFETCH(QString, html);
        // The text rows are parsed once here, then the switch hands them to the builder for the
        // row's group.
        const QList<OptionRow> list = rowsOf(rows);
        switch (group) {
        case OptionGroup::Select: QCOMPARE(selectGroup(name, list), html); break;
        case OptionGroup::Checkbox: QCOMPARE(checkboxGroup(name, list), html); break;
        case OptionGroup::Radio: QCOMPARE(radioGroup(name, list), html); break;
        }
    }
};

// No QApplication is created, since only string-building functions are tested here.
QTEST_APPLESS_MAIN(TestFormHtml)
#include "test_form_html.moc"
