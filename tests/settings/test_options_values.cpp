// What the Options dialog reads and checks, without its widgets: how stored
// values read, the names that are taken, and what a mapping may hold.

#include "EditorTestEnvironment.h"
#include "OptionsValues.h"
#include "SettingsStore.h"
#include "VirtualDirectories.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets std::optional<bool> serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestOptionsValues : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init() { useTestSettings(m_dir.filePath("Tagloom.conf"), false); }
    // The file is removed after each slot because m_dir lives as long as the object, so a value
    // saved by one storedChoice row cannot appear in the next.
    void cleanup() { QFile::remove(m_dir.filePath("Tagloom.conf")); }

    void optionLinesInOrder()
    {
        QStringList lines;
        // Each line is flattened as key|absentValue|text, so the order and all three fields
        // compare in one list.
        for (const OptionLine &line : optionLines())
            lines << QString("%1|%2|%3").arg(line.key, line.absentValue, line.text);
        // Eight lines in fixed order, each absent value written as True or False, the only two
        // words optionLineState accepts.
        QCOMPARE(lines, QStringList({
            "LCase|False|Always use lowercase filenames when building filenames.",
            "Slash|False|Replace \\ with / in filename statements.",
            "newFile|True|Open new untitled file at startup.",
            "relPath|True|Use relative path names whenever possible",
            "prefillAuthor|False|Pre-fill META AUTHOR with username",
            "prefillProgram|True|Pre-fill META GENERATOR with Tagloom information",
            "QuickFile|True|Start program with Quick File enabled.",
            "DocumentAssistant|True|Start program with Document Assistant enabled.",
        }));
    }

    // The names come from the filter every document dialog uses, so a
    // position is that filter's entry less one.
    void filterNamesFollowTheDocumentFilter()
    {
        // Index 3 is HTML Files, so a stored DFilter of 3 selects it.
        QCOMPARE(defaultFilterNames(), QStringList({
            "All Files (*.*)", "Active Server Pages (*.asp)", "CGI Source Files (*.cgi, *.pl, *.pm, *.c, *.h)",
            "HTML Files (*.html, *.htm, *.shtml)", "JavaScript Files (*.js)", "Text Files (*.txt)",
            "VBScript Files (*.vbs)", "Web Related (*.asp, *.js, *.vbs, *.tpl, *.cdf)",
        }));
    }

    // Only the exact words give a state; other case, other words, empty text and a trailing blank
    // all give no value.
    void optionLineState_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<bool>>("state");
        QTest::newRow("True") << "True" << std::optional<bool>(true);
        QTest::newRow("False") << "False" << std::optional<bool>(false);
        QTest::newRow("other case") << "true" << std::optional<bool>();
        QTest::newRow("yes") << "yes" << std::optional<bool>();
        QTest::newRow("empty") << "" << std::optional<bool>();
        QTest::newRow("blank after") << "True " << std::optional<bool>();
    }
    void optionLineState()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<bool>, state);
        QCOMPARE(::optionLineState(value), state);
    }

    // A stored choice that cannot be used reads as 0, so the dialog opens.
    void storedChoice_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("highest");
        QTest::addColumn<QString>("stored");  // "<absent>": no key
        QTest::addColumn<int>("choice");
        // A value counts only as a whole number from 0 to highest, e.g. DFilter 7 with highest 7
        // gives 7, while 8, -1, "html" and "2.5" all give 0.
        QTest::newRow("filter absent") << "DFilter" << 7 << "<absent>" << 0;
        QTest::newRow("filter 5") << "DFilter" << 7 << "5" << 5;
        QTest::newRow("filter 7") << "DFilter" << 7 << "7" << 7;
        QTest::newRow("filter 8") << "DFilter" << 7 << "8" << 0;
        QTest::newRow("filter -1") << "DFilter" << 7 << "-1" << 0;
        QTest::newRow("filter word") << "DFilter" << 7 << "html" << 0;
        QTest::newRow("filter fraction") << "DFilter" << 7 << "2.5" << 0;
        QTest::newRow("vdirs 1") << "EnforceVDirs" << 1 << "1" << 1;
        QTest::newRow("vdirs 2") << "EnforceVDirs" << 1 << "2" << 0;
        // With highest 1, "True" is not taken as 1.
        QTest::newRow("vdirs True") << "EnforceVDirs" << 1 << "True" << 0;
    }
    void storedChoice()
    {
        QFETCH(QString, key);
        QFETCH(int, highest);
        QFETCH(QString, stored);
        QFETCH(int, choice);
        // For "<absent>" rows nothing is saved, which relies on cleanup having deleted the file.
        if (stored != "<absent>")
            SettingsStore::saveSetting("User", key, stored);
        QCOMPARE(::storedChoice(key, highest), choice);
    }

    void labelTakenByAnother_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("taken");
        // Labels compare without letter case and the label being edited is skipped, so renaming
        // "Sig" to "sig" passes while renaming it to "addr" hits "Addr".
        QTest::newRow("new label") << "footer" << "" << false;
        QTest::newRow("same label") << "Sig" << "" << true;
        QTest::newRow("other case") << "SIG" << "" << true;
        QTest::newRow("editing keeps its own") << "Sig" << "Sig" << false;
        QTest::newRow("editing, own in other case") << "sig" << "Sig" << false;
        QTest::newRow("editing onto another") << "addr" << "Sig" << true;
        QTest::newRow("editing to a new label") << "footer" << "Sig" << false;
    }
    void labelTakenByAnother()
    {
        QFETCH(QString, label);
        QFETCH(QString, edited);
        QFETCH(bool, taken);
        QCOMPARE(::labelTakenByAnother({"Addr", "Sig"}, label, edited), taken);
    }

    void nameInUseText()
    {
        // The kind word and the name are put into one fixed sentence.
        QCOMPARE(::nameInUseText("browser", "Lynx"),
                 QString("The browser name Lynx is already in use, please change the name to something unique."));
    }

    void userStringTextKeepsItsLines()
    {
        // Each bare newline becomes CR LF, a trailing one included; text without a newline comes
        // back unchanged.
        QCOMPARE(storedUserStringText("<B>\nline two\n"), QString("<B>\r\nline two\r\n"));
        QCOMPARE(storedUserStringText("one line"), QString("one line"));
    }

    void mappingChecks()
    {
        // The separator is appended only when missing, so the result never ends with two.
        QCOMPARE(endingWith("/srv/web", '/'), QString("/srv/web/"));
        QCOMPARE(endingWith("/srv/web/", '/'), QString("/srv/web/"));
        // True when either the folder or the address contains "|"; false when neither does.
        QVERIFY(mappingHoldsSeparator("/srv/a|b/", "http://h/"));
        QVERIFY(mappingHoldsSeparator("/srv/ab/", "http://h/?a|b"));
        QVERIFY(!mappingHoldsSeparator("/srv/ab/", "http://h/"));
    }

    void folderMappedElsewhere_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("mapped");
        // Folders compare with exact case, unlike labels, so "/srv/Web/" is a new folder; the
        // edited mapping's own folder is not counted.
        QTest::newRow("new folder") << "/srv/shop/" << "" << false;
        QTest::newRow("mapped") << "/srv/web/" << "" << true;
        QTest::newRow("other case is another folder") << "/srv/Web/" << "" << false;
        QTest::newRow("edited keeps its folder") << "/srv/web/" << "/srv/web/" << false;
        QTest::newRow("edited onto another") << "/home/me/site/" << "/srv/web/" << true;
    }
    void folderMappedElsewhere()
    {
        QFETCH(QString, folder);
        QFETCH(QString, edited);
        QFETCH(bool, mapped);
        VirtualDirectories dirs;
        dirs.Add("/srv/web/", "http://localhost/web/", "/srv/web/");
        dirs.Add("/home/me/site/", "http://localhost/me/", "/home/me/site/");
        QCOMPARE(::folderMappedElsewhere(dirs, folder, edited), mapped);
    }
};

QTEST_MAIN(TestOptionsValues)
#include "test_options_values.moc"
