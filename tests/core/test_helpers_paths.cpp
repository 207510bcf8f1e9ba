/*
 * Qt Test cases for the path helpers. makeRelativePath is run against a table of document and
 * target paths, both with the Slash value passed in and with it read from the stored User
 * settings. It is then run against the document whose tab is selected in a StandInMainWindow.
 * useRelativePaths is checked against stored relPath values. Each row starts from an empty User
 * section, so saved values never carry over between rows.
 */
#include "CommonPaths.h"
#include "Common.h"
#include "HelperTestFolder.h"
#include "StandInMainWindow.h"
#include "ScriptedUi.h"

class TestHelpersPaths : public QObject {
    Q_OBJECT

private:
    // Gives the tab test a folder for its web and program files; path() below only forwards names
    // to it.
    HelperTestFolder m_folder;

    QString path(const QString &name) const { return m_folder.path(name); }

private slots:
    // Qt calls init before each test function and before each data row, so every row starts with
    // Slash and relPath absent; the not set rows depend on this.
    void init() { SettingsStore::deleteSection("User"); }

    // ---- makeRelativePath ----

    void makeRelativePath_data()
    {
        QTest::addColumn<QString>("slash");   // "" = not set
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        // Paths with drives, as users may type them.
        QTest::newRow("into a folder, Slash True")
            << "True" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img/a.gif";
        // With the same two paths, the Slash value alone picks the separator: only True gives
        // img/a.gif, while False, an empty value and lower-case true all give img\a.gif.
        QTest::newRow("into a folder, Slash False")
            << "False" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img\\a.gif";
        QTest::newRow("into a folder, Slash not set")
            << "" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img\\a.gif";
        QTest::newRow("Slash must be exactly True")
            << "true" << "C:\\web\\index.html" << "C:\\web\\img\\a.gif" << "img\\a.gif";
        QTest::newRow("up one folder") << "False" << "C:\\web\\sub\\page.html" << "C:\\web\\a.gif" << "..\\a.gif";
        QTest::newRow("up one folder, Slash True")
            << "True" << "C:\\web\\sub\\page.html" << "C:\\web\\a.gif" << "../a.gif";
        // Drive letters and folder names match without regard to case, yet the part below the
        // shared folder keeps the target's own spelling, as Img\B.html shows.
        QTest::newRow("drive and folders without case")
            << "False" << "C:\\web\\a.html" << "c:\\WEB\\b.html" << "b.html";
        QTest::newRow("target's own case written")
            << "False" << "C:\\web\\a.html" << "c:\\WEB\\Img\\B.html" << "Img\\B.html";
        // When the two paths share no root (another drive, network against drive, or two servers),
        // the target comes back exactly as given.
        QTest::newRow("other drive unchanged")
            << "True" << "C:\\web\\a.html" << "D:\\web\\b.gif" << "D:\\web\\b.gif";
        QTest::newRow("network document, local target")
            << "True" << "\\\\srv\\share\\a.html" << "C:\\web\\b.gif" << "C:\\web\\b.gif";
        QTest::newRow("local document, network target")
            << "True" << "C:\\web\\a.html" << "\\\\srv\\share\\b.gif" << "\\\\srv\\share\\b.gif";
        // Server names compare without case too: \\srv and \\SRV share a root, so one level up
        // from dir gives ..\img\b.gif.
        QTest::newRow("both on one server")
            << "False" << "\\\\srv\\share\\dir\\a.html" << "\\\\SRV\\share\\img\\b.gif" << "..\\img\\b.gif";
        QTest::newRow("two servers") << "False" << "\\\\one\\s\\a.html" << "\\\\two\\s\\b.gif" << "\\\\two\\s\\b.gif";
        QTest::newRow("sibling folders, two up")
            << "False" << "C:\\a\\b\\c\\d.html" << "C:\\a\\x\\y\\z.gif" << "..\\..\\x\\y\\z.gif";
        // Forward slashes in a drive path act as separators, and with Slash False the result is
        // still written with backslashes.
        QTest::newRow("drive path typed with /") << "False" << "C:/web/a.html" << "C:/web/img/b.gif" << "img\\b.gif";
        // Paths of this system.
        QTest::newRow("/ paths written with /, Slash False")
            << "False" << "/home/u/web/index.html" << "/home/u/web/img/a.gif" << "img/a.gif";
        // In these rows / paths come out with / even with Slash False; from web/sub/deep back to
        // web takes two ../ steps.
        QTest::newRow("/ paths up two")
            << "True" << "/home/u/web/sub/deep/p.html" << "/home/u/web/a.gif" << "../../a.gif";
        // Unlike drive paths, / paths compare with case: Web and web are different folders, so the
        // result climbs out of Web and goes into web.
        QTest::newRow("/ paths tell case apart")
            << "False" << "/home/u/Web/a.html" << "/home/u/web/b.gif" << "../web/b.gif";
        QTest::newRow("/ paths in the same folder") << "False" << "/a.html" << "/b.gif" << "b.gif";
        // In a / path a backslash is no separator, so x\y.gif stays one file name.
        QTest::newRow("backslash is part of a / path's name")
            << "False" << "/web/a.html" << "/web/x\\y.gif" << "x\\y.gif";
        QTest::newRow("/ document, drive target") << "True" << "/web/a.html" << "C:\\web\\b.gif" << "C:\\web\\b.gif";
        QTest::newRow("drive document, / target") << "True" << "C:\\web\\a.html" << "/web/b.gif" << "/web/b.gif";
        // Nothing to make relative.
        QTest::newRow("untitled document") << "True" << "Untitled 1" << "/web/img/a.gif" << "/web/img/a.gif";
        // An untitled name, an empty document path, an address, a bare name and a drive letter
        // with no separator after it all leave the target unchanged.
        QTest::newRow("no document path") << "True" << "" << "/web/img/a.gif" << "/web/img/a.gif";
        QTest::newRow("address") << "True" << "/web/a.html" << "http://example.com/a.gif"
                                 << "http://example.com/a.gif";
        QTest::newRow("bare name") << "True" << "/web/a.html" << "a.gif" << "a.gif";
        QTest::newRow("drive without separator") << "False" << "C:\\web\\a.html" << "C:a.gif" << "C:a.gif";
    }

    // Each row runs twice, once with Slash passed in and once through the overload without it
    // after the value was saved, so both routes must agree.
    void makeRelativePath()
    {
        QFETCH(QString, slash);
        QFETCH(QString, document);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        QCOMPARE(::makeRelativePath(document, target, slash), expected);
        // An empty column means not set, so nothing is saved and the setting stays absent, as init
        // left it.
        if (!slash.isEmpty())
            SettingsStore::saveSetting("User", "Slash", slash);
        QCOMPARE(::makeRelativePath(document, target), expected);
    }

    void makeRelativePathFollowsTheSelectedDocument()
    {
        // The document under the selected tab (the active one) decides: when it is untitled,
        // the target stays whole whatever document path the caller passes.
        ScopedScriptedUi scripted;
        resetProgramWideValues();
        CDocumentManager manager;
        // Points the program-wide manager at this local one; it is set back to nullptr at the end,
        // before the manager is destroyed.
        objDocManager = &manager;
        QDir().mkpath(path("web/img"));
        QDir().mkpath(path("program/Templates"));
        writeFile(path("web/page.html"), "<P>page</P>");
        writeFile(path("program/Templates/Default Template.tpl"), "<HTML></HTML>");
        const QString target = path("web/img/a.gif");
        {
            StandInMainWindow mainWindow;
            manager.setTLMDIForm(&mainWindow);
            mainWindow.show();
            CDocument *titled = mainWindow.open(path("web/page.html"));
            QVERIFY(titled);
            // The second argument true opens the template as an untitled document, which the
            // checks right after confirm.
            CDocument *untitled = mainWindow.open(path("program/Templates/Default Template.tpl"), true);
            QVERIFY(untitled);
            QVERIFY(untitled->IsUntitled());
            // Makes a document the selected one by finding the tab whose data equals its unique ID
            // and making that tab current.
            const auto select = [&mainWindow](CDocument *document) {
                for (int i = 0; i < mainWindow.tabStrip1->count(); ++i)
                    if (mainWindow.tabStrip1->tabData(i).toString() == document->StrUniqueID())
                        mainWindow.tabStrip1->setCurrentIndex(i);
            };
            select(untitled);
            // With the untitled document selected, even the titled document's own path leaves the
            // target whole.
            QCOMPARE(::makeRelativePath(titled->LongFileName(), target), target);
            select(titled);
            // With the titled document selected its path now gives img/a.gif, though no Slash
            // value was saved.
            QCOMPARE(::makeRelativePath(titled->LongFileName(), target), QString("img/a.gif"));
            // The path passed in still counts: an untitled name is not made relative even while a
            // titled document is selected.
            QCOMPARE(::makeRelativePath(untitled->LongFileName(), target), target);
        }
        // The window has left scope; delivering deferred deletes destroys objects queued for
        // deletion before objDocManager is cleared and the manager goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        objDocManager = nullptr;
        QVERIFY(scripted->messages.isEmpty());
    }

    // useRelativePaths is true when the setting is absent or exactly True; False and lower-case
    // true give false.
    void useRelativePaths_data()
    {
        QTest::addColumn<QString>("stored");   // "-" = not set
        QTest::addColumn<bool>("expected");
        QTest::newRow("not set") << "-" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("lower-case true") << "true" << false;
    }

    void useRelativePaths()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        // Only real values are saved; the not set row relies on init having removed the section.
        if (stored != "-")
            SettingsStore::saveSetting("User", "relPath", stored);
        QCOMPARE(::useRelativePaths(), expected);
    }
};

QTEST_MAIN(TestHelpersPaths)
#include "test_helpers_paths.moc"
