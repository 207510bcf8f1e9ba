// The text work of the multi-file tools as plain functions: the pairs over
// one file's text, the recased references, and the rewrite of one file on
// disk byte for byte.

#include "EditorTestEnvironment.h"
#include "LinkCase.h"
#include "MultiReplace.h"
#include "TextFileRewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include <sys/stat.h>

// RewriteOutcome is registered as a metatype so that it can be a QTest data column.
Q_DECLARE_METATYPE(RewriteOutcome)

namespace {

// "find>replace" pieces separated by "|".
QList<FindReplacePair> pairsFrom(const QString &spec)
{
    // Pieces are split on "|" with empty pieces dropped; the find text is everything before the
    // first ">" and the replacement everything after it, so ">y" gives an empty find text and
    // "[b]>" an empty replacement.
    QList<FindReplacePair> pairs;
    for (const QString &piece : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        pairs.append({piece.section(QLatin1Char('>'), 0, 0), piece.section(QLatin1Char('>'), 1)});
    return pairs;
}

QString describe(const QList<FindReplacePair> &pairs)
{
    // The opposite of pairsFrom, so that a whole list can be compared as one string.
    QStringList pieces;
    for (const FindReplacePair &pair : pairs)
        pieces << pair.find + QLatin1Char('>') + pair.replace;
    return pieces.join(QLatin1Char('|'));
}

// The pairs as a rewrite's change.
std::function<bool(QString &)> pairsChange(const QString &spec, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    // The pairs are sorted with sortFindItems before they are applied, and the returned change
    // reports whether applyPairs made any hit; case is ignored unless cs says otherwise.
    const QList<FindReplacePair> pairs = sortFindItems(pairsFrom(spec));
    return [pairs, cs](QString &text) { return applyPairs(text, pairs, cs); };
}

// The names in the folder, sorted: a failed or finished rewrite leaves no
// temporary file behind.
QStringList namesIn(const QString &folder)
{
    // Hidden and system entries are listed too, so a dot-named temporary file left behind changes
    // the list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestMultiReplace : public QObject {
    Q_OBJECT

private slots:
    void sortIsStableLongestFirst()
    {
        // By length: ccc and eee (3) keep their input order, then dd (2), then b, a and f (1),
        // again in input order.
        const QList<FindReplacePair> sorted = sortFindItems(pairsFrom("b>1|ccc>2|a>3|dd>4|eee>5|f>6"));
        QCOMPARE(describe(sorted), QStringLiteral("ccc>2|eee>5|dd>4|b>1|a>3|f>6"));
    }

    void dupes_data()
    {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("dupes");
        // "a>1|b>2|ab>3" has no two equal find texts, and "Foo" with "foo" counts as a duplicate
        // only when case is ignored.
        QTest::newRow("none") << "a>1|b>2|ab>3" << false << false;
        QTest::newRow("same text") << "a>1|b>2|a>3" << true << true;
        QTest::newRow("case differs, any case") << "Foo>1|foo>2" << false << true;
        QTest::newRow("case differs, case matched") << "Foo>1|foo>2" << true << false;
        QTest::newRow("one pair") << "a>1" << false << false;
    }
    void dupes()
    {
        QFETCH(QString, pairs);
        QFETCH(bool, matchCase);
        QFETCH(bool, dupes);
        QCOMPARE(checkForDupes(pairsFrom(pairs), matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), dupes);
    }

    void pairs_data()
    {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // "ab>x|abc>y" sorts abc first, so "abc ab abcab" gives "y x yx". In "a>b|b>c" the second
        // pair also changes what the first produced. With "aa>b", "aaaaa" is matched left to right
        // as aa, aa, a, giving "bba".
        QTest::newRow("longer find text first") << "ab>x|abc>y" << false << "abc ab abcab" << "y x yx";
        QTest::newRow("later pairs see earlier results") << "a>b|b>c" << false << "a b ab" << "c c cc";
        QTest::newRow("replacement not searched again") << "a>aa" << false << "aaa" << "aaaaaa";
        QTest::newRow("any case") << "Foo>bar" << false << "foo FOO Foo" << "bar bar bar";
        QTest::newRow("case matched") << "Foo>bar" << true << "foo FOO Foo" << "foo FOO bar";
        QTest::newRow("empty replacement deletes") << "[b]>" << false << "[b]x[B]" << "x";
        QTest::newRow("not across a line end") << "a b>x" << false << "a\nb a b" << "a\nb x";
        QTest::newRow("no hit") << "zz>y" << false << "abc" << "abc";
        // The pair with an empty find text is skipped, and "a>b" still turns "aa" into "bb".
        QTest::newRow("empty find text ignored") << ">y|a>b" << false << "aa" << "bb";
        QTest::newRow("non-overlapping hits") << "aa>b" << false << "aaaaa" << "bba";
        QTest::newRow("accented letters")
            << QString::fromUtf8("é>&eacute;|É>&Eacute;") << true << QString::fromUtf8("éÉe") << "&eacute;&Eacute;e";
    }
    void pairs()
    {
        QFETCH(QString, pairs);
        QFETCH(bool, matchCase);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QString changed = text;
        // applyPairs must report a hit exactly when the text changed.
        const bool hit = applyPairs(changed, sortFindItems(pairsFrom(pairs)),
                                    matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        QCOMPARE(changed, result);
        QCOMPARE(hit, result != text);
    }

    void recase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("badLinks");
        // The attribute is found in any case, so "HREF=" matches "href="; only the quoted value is
        // recased, and the link text and other attributes such as SRC stay.
        QTest::newRow("upper, name and rest kept")
            << "<a href=\"Pages/Index.html\">Go Here</a>" << "HREF=\"" << int(UpperLinks)
            << "<a href=\"PAGES/INDEX.HTML\">Go Here</a>" << false;
        QTest::newRow("lower, every value")
            << "<A HREF=\"A.HTM\"><IMG SRC=\"X.GIF\"></A><A HREF=\"B/C.Htm\">" << "HREF=\"" << int(LowerLinks)
            << "<A HREF=\"a.htm\"><IMG SRC=\"X.GIF\"></A><A HREF=\"b/c.htm\">" << false;
        // A value holding "<", or one with no closing quote, is left as it is and sets badLinks,
        // while the other values in the text still change.
        QTest::newRow("value with < kept")
            << "<a href=\"<%= Url %>\"><a href=\"Z.htm\">" << "HREF=\"" << int(LowerLinks)
            << "<a href=\"<%= Url %>\"><a href=\"z.htm\">" << true;
        QTest::newRow("no closing quote kept")
            << "<a href=\"A.htm\"> <a href=\"B.HTM" << "HREF=\"" << int(LowerLinks)
            << "<a href=\"a.htm\"> <a href=\"B.HTM" << true;
        // ß uppercases to "SS", so the text grows by one character, and the value after it is
        // still found and recased.
        QTest::newRow("sharp s grows, later links intact")
            << QString::fromUtf8("<a href=\"straße.htm\"><a href=\"b.htm\">x") << "HREF=\"" << int(UpperLinks)
            << QString::fromUtf8("<a href=\"STRASSE.HTM\"><a href=\"B.HTM\">x") << false;
        QTest::newRow("value across a line")
            << "<a\nhref=\"A\nB.htm\">" << "HREF=\"" << int(LowerLinks) << "<a\nhref=\"a\nb.htm\">" << false;
        // Lowercasing "AHREF=" leaves "href=" before the quote that closes it, and that quote
        // opens a second value, "B", which is lowercased too.
        QTest::newRow("value ends where the next begins")
            << "HREF=\"AHREF=\"B\"" << "HREF=\"" << int(LowerLinks) << "HREF=\"ahref=\"b\"" << false;
        QTest::newRow("nothing found") << "<p>Text</p>" << "SRC=\"" << int(LowerLinks) << "<p>Text</p>" << false;
    }
    void recase()
    {
        QFETCH(QString, text);
        QFETCH(QString, attribute);
        QFETCH(int, mode);
        QFETCH(QString, result);
        QFETCH(bool, badLinks);
        const LinkRecase recased = recaseLinks(text, attribute, mode);
        QCOMPARE(recased.text, result);
        QCOMPARE(recased.badLinks, badLinks);
        // When first is set, putting span in place of the text from first to last must rebuild the
        // whole result; span may differ in length from that range, as in the sharp-s row.
        if (recased.first >= 0)
            QCOMPARE(text.left(recased.first) + recased.span + text.mid(recased.last), result);
    }

    // Every byte but the replaced ones stays: encoding, line ends (mixed
    // too), a missing final line end.
    void rewriteBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<RewriteOutcome>("outcome");
        // In the UTF-16 LE row the euro sign is written as ac 20 after the byte-order mark, and in
        // the BE row é becomes 00 e9.
        QTest::newRow("CR LF") << QByteArray("one cat\r\ntwo cat\r\n") << "cat>dog"
                               << QByteArray("one dog\r\ntwo dog\r\n") << RewriteOutcome::Written;
        QTest::newRow("LF, no final line end") << QByteArray("cat\ncat") << "cat>dog" << QByteArray("dog\ndog")
                                               << RewriteOutcome::Written;
        QTest::newRow("mixed line ends") << QByteArray("cat\r\ncat\ncat\rcat") << "cat>lion"
                                         << QByteArray("lion\r\nlion\nlion\rlion") << RewriteOutcome::Written;
        // 0xe9 is Latin-1 for é; it stays as it is while "cat" changes.
        QTest::newRow("Latin-1 kept") << QByteArray("caf\xe9 cat\r\n") << "cat>dog"
                                      << QByteArray("caf\xe9 dog\r\n") << RewriteOutcome::Written;
        QTest::newRow("Latin-1 letter to entity") << QByteArray("caf\xe9\n") << QString::fromUtf8("é>&eacute;")
                                                  << QByteArray("caf&eacute;\n") << RewriteOutcome::Written;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf" "caf\xc3\xa9 cat") << "cat>dog"
                                        << QByteArray("\xef\xbb\xbf" "caf\xc3\xa9 dog") << RewriteOutcome::Written;
        QTest::newRow("NUL bytes kept") << QByteArray("a\0cat", 5) << "cat>dog" << QByteArray("a\0dog", 5)
                                        << RewriteOutcome::Written;
        QTest::newRow("empty file") << QByteArray() << "cat>dog" << QByteArray() << RewriteOutcome::Unchanged;
        QTest::newRow("no hit") << QByteArray("bird\r\n") << "cat>dog" << QByteArray("bird\r\n")
                                << RewriteOutcome::Unchanged;
        // A Latin-1 file cannot take the euro sign, so it is left alone with NotInEncoding.
        QTest::newRow("Latin-1 cannot take the text") << QByteArray("caf\xe9 cat") << QString::fromUtf8("cat>€")
                                                      << QByteArray("caf\xe9 cat") << RewriteOutcome::NotInEncoding;
        // The stray 0xff stays as it was, while the euro sign is written as the UTF-8 bytes e2 82
        // ac.
        QTest::newRow("UTF-8 with a stray byte") << QByteArray("caf\xc3\xa9 \xff cat\n") << QString::fromUtf8("cat>€")
                                                 << QByteArray("caf\xc3\xa9 \xff \xe2\x82\xac\n")
                                                 << RewriteOutcome::Written;
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe" "c\0a\0t\0\r\0\n\0", 12) << QString::fromUtf8("cat>€")
                                   << QByteArray("\xff\xfe\xac\x20\r\0\n\0", 8) << RewriteOutcome::Written;
        QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff\0c\0a\0t\0\n", 10) << QString::fromUtf8("cat>é")
                                   << QByteArray("\xfe\xff\0\xe9\0\n", 6) << RewriteOutcome::Written;
    }
    void rewriteBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, pairs);
        QFETCH(QByteArray, after);
        QFETCH(RewriteOutcome, outcome);
        // Each row gets a temporary folder of its own.
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        writeBytes(path, before);
        struct stat old;
        // The first stat gives the inode and mode to compare after the rewrite.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &old), 0);
        QCOMPARE(rewriteTextFile(path, pairsChange(pairs)), outcome);
        QCOMPARE(readBytes(path), after);
        // After any outcome only page.html is in the folder.
        QCOMPARE(namesIn(dir.path()), QStringList{"page.html"});
        struct stat now;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
        // A file that was not written is the very same file.
        if (outcome != RewriteOutcome::Written)
            QCOMPARE(now.st_ino, old.st_ino);
        // A written file may be a new file, but it must keep the old mode.
        QCOMPARE(now.st_mode, old.st_mode);
    }

    // The mode says read-only, whoever runs the program: root would
    // otherwise replace the file.
    void readOnlyFileKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("locked.html");
        writeBytes(path, "cat");
        // Mode 0440 gives ReadOnly, and neither the bytes nor the folder change.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        QCOMPARE(rewriteTextFile(path, pairsChange("cat>dog")), RewriteOutcome::ReadOnly);
        QCOMPARE(readBytes(path), QByteArray("cat"));
        QCOMPARE(namesIn(dir.path()), QStringList{"locked.html"});
    }

    void symlinkTargetRewritten()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("real.html");
        const QString link = dir.filePath("link.html");
        writeBytes(target, "cat\n");
        QVERIFY(QFile::link(target, link));
        // A rewrite through the link changes the target, and the link still points at the same
        // target.
        QCOMPARE(rewriteTextFile(link, pairsChange("cat>dog")), RewriteOutcome::Written);
        QCOMPARE(readBytes(target), QByteArray("dog\n"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    }

    void notOrdinaryFiles_data()
    {
        QTest::addColumn<QString>("kind");
        // A missing path, a folder, a FIFO and a dangling link must each give Failed.
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("dangling link") << "dangling";
    }
    void notOrdinaryFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.html");
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("x.html"));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (kind == "dangling")
            QVERIFY(QFile::link(dir.filePath("gone.html"), path));
        bool changeCalled = false;
        // The change sets the flag and returns true; for these kinds it must never be called.
        QCOMPARE(rewriteTextFile(path, [&changeCalled](QString &) { return changeCalled = true; }),
                 RewriteOutcome::Failed);
        QVERIFY(!changeCalled);
    }

    // A name as long as a name may be: no temporary file can be made
    // beside it, whoever runs the program, so the write fails and the old
    // bytes stay.
    void failedWriteKeepsFile()
    {
        QTemporaryDir dir;
        // 250 letters plus ".html" is a 255-character name.
        const QString path = dir.filePath(QString(250, QLatin1Char('a')) + QStringLiteral(".html"));
        writeBytes(path, "cat");
        QString why;
        // The reason is written through the third argument, and it names ENAMETOOLONG.
        QCOMPARE(rewriteTextFile(path, pairsChange("cat>dog"), &why), RewriteOutcome::Failed);
        QCOMPARE(why, "It could not be written: " + qt_error_string(ENAMETOOLONG) + ".");
        QCOMPARE(readBytes(path), QByteArray("cat"));
        // Only the original file remains: no temporary file is left behind.
        QCOMPARE(namesIn(dir.path()).size(), 1);
    }
};

QTEST_MAIN(TestMultiReplace)
#include "test_multi_replace.moc"
