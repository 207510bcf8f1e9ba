/*
 * Tests DirWalker on a temporary tree of files, folders and links that initTestCase builds once
 * and every test then reads. Each walk goes through the walk helper, which gathers every ItemFound
 * report into a list and can cancel after a set count. matchesFilePattern gets a separate table of
 * names and patterns. The expected lists fix the order: a folder's files sorted by name without
 * regard to case, then each subfolder in turn. Depth 1 stays in the given folder and depth 0 goes
 * all the way down. A missing folder, a file or an empty path must throw RuntimeError.
 */
#include "DirWalker.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestHelpersWalker : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_root;   // the tree, ending with "/"

    // Makes an empty file under m_root, creating any missing parent folders first. A failed open
    // records a failure but returns only from this helper, so setup goes on.
    void touch(const QString &relative)
    {
        const QString full = m_root + relative;
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // What one walk reports, each as sPath + sFileName, checking that every
    // sPath ends with "/".
    QStringList walk(const QString &folder, const QString &pattern, int depth, int cancelAfter = -1)
    {
        DirWalker walker;
        QStringList found;
        // fCancel is passed by reference, so setting it in the handler is how a report asks the
        // walker to stop. A path without a trailing slash adds a "no slash:" entry, which makes
        // every comparison fail.
        QObject::connect(&walker, &DirWalker::ItemFound,
                         [&found, cancelAfter](const QString &sPath, const QString &sFileName, bool &fCancel) {
                             if (!sPath.endsWith('/'))
                                 found << "no slash: " + sPath;
                             found << sPath + sFileName;
                             // With the default of -1 nothing is ever cancelled. With 2, the flag
                             // is set on the second report, and the cancel test expects nothing
                             // after it.
                             if (cancelAfter >= 0 && found.size() >= cancelAfter)
                                 fCancel = true;
                         });
        walker.FindFiles(folder, pattern, depth);
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tree sits in its own "site" folder, so m_root ends with "/" as the walk expects.
        m_root = m_dir.path() + "/site/";
        touch("index.html");
        touch("about.htm");
        touch("Zeta.HTM");
        touch("notes.txt");
        touch("script.js");
        touch("data.json");
        touch("b.shtml");
        touch("README");
        // Hidden files count: folderOnly expects this one first, because '.' sorts before letters.
        touch(".hidden.htm");
        touch("a/page.html");
        touch("a/deep/x.htm");
        touch("a/deep/y.js");
        touch("B/page.htm");
        touch("empty/.keep");
        // A folder whose name matches "*.htm" must never appear among the results.
        QDir().mkpath(m_root + "folder.htm");   // a folder is not a file
        // A link back up the tree: followed, it would never end.
        QVERIFY(QFile::link(m_root, m_root + "a/loop"));
        // The walk does not follow this link to a folder, so x.htm is reported only once, under
        // a/deep.
        QVERIFY(QFile::link(m_root + "a/deep", m_root + "linkToDeep"));
        QVERIFY(QFile::link(m_root + "script.js", m_root + "link.js"));
        // The link points at a file that does not exist, and it appears in no expected list.
        QVERIFY(QFile::link(m_root + "gone.htm", m_root + "broken.htm"));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        // The rows show that a three-letter extension also matches longer ones that start with it
        // (htm to html, asp to aspx). Two- and four-letter extensions match only exactly, case
        // never matters, "*.*" also matches names without a dot, and an empty pattern matches
        // nothing.
        QTest::newRow("exact extension") << "a.htm" << "*.htm" << true;
        QTest::newRow("three letters match longer") << "a.html" << "*.htm" << true;
        QTest::newRow("without case") << "A.HTML" << "*.htm" << true;
        QTest::newRow("four letters match exactly only") << "a.htmlx" << "*.html" << false;
        QTest::newRow("four letters") << "a.html" << "*.html" << true;
        QTest::newRow("two letters do not match longer") << "a.json" << "*.js" << false;
        QTest::newRow("two letters") << "a.JS" << "*.js" << true;
        QTest::newRow("different extension") << "a.shtml" << "*.htm" << false;
        QTest::newRow("last extension counts") << "a.htm.bak" << "*.htm" << false;
        QTest::newRow("question mark") << "a.htm" << "?.htm" << true;
        QTest::newRow("question mark is one character") << "ab.htm" << "?.htm" << false;
        QTest::newRow("question mark in a short extension") << "a.html" << "*.ht?" << true;
        QTest::newRow("star dot star") << "README" << "*.*" << true;
        QTest::newRow("star dot star with dot") << "a.b.c" << "*.*" << true;
        QTest::newRow("star") << "anything.at.all" << "*" << true;
        QTest::newRow("named file") << "Index.HTML" << "index.html" << true;
        QTest::newRow("base must match") << "index.html" << "i*.htm" << true;
        QTest::newRow("base must match, no") << "main.html" << "i*.htm" << false;
        QTest::newRow("empty pattern") << "a.htm" << "" << false;
        QTest::newRow("vbs") << "x.vbs" << "*.vbs" << true;
        QTest::newRow("asp matches aspx") << "x.aspx" << "*.asp" << true;
    }

    void patterns()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(matchesFilePattern(name, pattern), matches);
    }

    void folderOnly()
    {
        QCOMPARE(walk(m_root, "*.htm", 1),
                 QStringList({m_root + ".hidden.htm", m_root + "about.htm", m_root + "index.html",
                              m_root + "Zeta.HTM"}));
    }

    void folderAndBelow()
    {
        // The folder's files by name, then each folder below by name; the
        // links to folders are not followed.
        QCOMPARE(walk(m_root, "*.htm", 0),
                 QStringList({m_root + ".hidden.htm", m_root + "about.htm", m_root + "index.html",
                              m_root + "Zeta.HTM", m_root + "a/page.html", m_root + "a/deep/x.htm",
                              m_root + "B/page.htm"}));
    }

    void linkedFilesAreFiles()
    {
        // The link to script.js is reported as a file of its own and sorts before it by name.
        QCOMPARE(walk(m_root, "*.js", 0),
                 QStringList({m_root + "link.js", m_root + "script.js", m_root + "a/deep/y.js"}));
    }

    void folderWithoutSlash()
    {
        // A folder given without a trailing slash still comes back in sPath with one.
        QCOMPARE(walk(m_root + "a", "*.html", 1), QStringList({m_root + "a/page.html"}));
    }

    void twoPatternsReportTwice()
    {
        // As callers do: one walk per pattern, in their order.
        QStringList all = walk(m_root, "*.htm", 1);
        all += walk(m_root, "*.html", 1);
        QCOMPARE(all.count(m_root + "index.html"), 2);
        // At depth 1, index.html is the only match for "*.html", so the second walk reports it
        // last.
        QCOMPARE(all.last(), m_root + "index.html");
    }

    void stableOrder()
    {
        QCOMPARE(walk(m_root, "*", 0), walk(m_root, "*", 0));
    }

    void cancel()
    {
        QCOMPARE(walk(m_root, "*.htm", 0, 2), QStringList({m_root + ".hidden.htm", m_root + "about.htm"}));
        // Six of the seven matches: cancelling stops the walk at exactly the count reached.
        QCOMPARE(walk(m_root, "*.htm", 0, 6).size(), 6);
    }

    void nothingFound()
    {
        QVERIFY(walk(m_root, "*.vbs", 0).isEmpty());
        // The empty folder holds only .keep, so "*.htm" finds nothing there.
        QVERIFY(walk(m_root + "empty/", "*.htm", 0).isEmpty());
    }

    void missingFolder()
    {
        try {
            walk(m_root + "nothere/", "*.htm", 0);
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            // A missing folder must raise error number 76.
            QCOMPARE(e.number(), 76);
        }
        // A path to a file, or an empty path, must throw as well.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, walk(m_root + "notes.txt", "*", 1));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, walk(QString(), "*", 1));
    }
};

QTEST_MAIN(TestHelpersWalker)
#include "test_helpers_walker.moc"
