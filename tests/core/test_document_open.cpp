// A document's open read and put into its box a piece at a time, as a big
// file is: the same text, breaks and bytes as an open in one go, the text
// given back as it goes in, the progress told in order, and an open
// stopped halfway that leaves nothing behind.

#include "DocumentFixture.h"
#include "SourceFill.h"

#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QtTest>

namespace {

struct Step {
    qint64 done;
    qint64 whole;
};

// Lines of every kind of line end and of letters that take several bytes
// in UTF-8, a pair of UTF-16 among them.
QByteArray mixedPage(int lines)
{
    QByteArray page;
    const QList<QByteArray> ends = {"\r\n", "\n", "\r", "\r\n"};
    for (int i = 0; i < lines; ++i)
        page += "<P>caf\xC3\xA9 \xF0\x9F\x98\x80 line " + QByteArray::number(i) + "</P>" + ends.at(i % ends.size());
    return page;
}

} // namespace

class TestDocumentOpen : public QObject {
    Q_OBJECT

    DocumentFixture f;

    // The document opened with the reading and the box filled in pieces of
    // these sizes, its steps told to `steps` and answered by `go`.
    CDocument *openInPieces(const QString &path, qsizetype readPiece, qsizetype textPiece, QList<Step> *steps = nullptr,
                            const std::function<bool(int)> &go = {})
    {
        const QScopedValueRollback<qsizetype> bytes(CDocument::readPiece, readPiece);
        const QScopedValueRollback<qsizetype> characters(CDocument::textPiece, textPiece);
        QPointer<CDocument> document = new CDocument;
        document->setDocumentManager(f.manager.get());
        f.mainWindow->documentWindows->follow(document);
        document->setUniqueDocID(f.mainWindow->count);
        document->setOpenProgress([steps, go](qint64 done, qint64 whole) {
            if (steps)
                *steps << Step{done, whole};
            return !go || go(int(steps ? steps->size() : 0));
        });
        if (!document->OpenDoc(path, false)) {
            document->CloseDoc();
            return nullptr;
        }
        return document;
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // Whatever the pieces, the box ends as setPlainText leaves it.
    void fillSourceBox_endsAsSetPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("piece");
        QTest::newRow("empty") << QString() << 4;
        QTest::newRow("shorter than a piece") << QStringLiteral("ab\ncd") << 100;
        QTest::newRow("lines across pieces") << QStringLiteral("one\ntwo\nthree\n\nfour") << 3;
        QTest::newRow("ends with a break") << QStringLiteral("a\nb\nc\n") << 2;
        QTest::newRow("a pair at a cut") << QStringLiteral("ab\U0001F600cd\U0001F600e") << 2;
        QTest::newRow("pieces of one") << QStringLiteral("x\ny") << 1;
        QTest::newRow("one line") << QString(97, QLatin1Char('w')) << 10;
    }
    void fillSourceBox_endsAsSetPlainText()
    {
        QFETCH(QString, text);
        QFETCH(int, piece);
        QPlainTextEdit reference;
        reference.setPlainText(text);
        QPlainTextEdit box;
        box.setPlainText(QStringLiteral("what was there before"));
        QList<Step> steps;
        QString given = text;
        // While it fills, the box shows nothing and tells nothing.
        QSignalSpy caretMoves(&box, &QPlainTextEdit::cursorPositionChanged);
        QSignalSpy textChanges(&box, &QPlainTextEdit::textChanged);
        int shownOrTold = 0;
        qsizetype toldBefore = -1;
        QVERIFY(fillSourceBox(&box, given, piece, [&](qint64 placed, qint64 whole) {
            steps << Step{placed, whole};
            if (toldBefore < 0)
                toldBefore = caretMoves.size() + textChanges.size();
            if (box.updatesEnabled() || caretMoves.size() + textChanges.size() != toldBefore)
                ++shownOrTold;
            return true;
        }));
        QCOMPARE(shownOrTold, 0);
        QVERIFY(box.updatesEnabled());
        QVERIFY(given.isEmpty());
        QCOMPARE(box.document()->toRawText(), reference.document()->toRawText());
        QCOMPARE(box.document()->blockCount(), reference.document()->blockCount());
        QCOMPARE(box.textCursor().position(), 0);
        QVERIFY(!box.textCursor().hasSelection());
        QVERIFY(!box.document()->isUndoAvailable());
        QVERIFY(!box.document()->isRedoAvailable());
        QVERIFY(!box.document()->isModified());
        QVERIFY(box.document()->isUndoRedoEnabled());
        // A short text goes in at once and tells nothing; a long one tells
        // each piece, rising to the whole.
        if (text.size() <= piece || piece < 2) {
            QVERIFY(steps.isEmpty());
        } else {
            QVERIFY(steps.size() >= text.size() / piece);
            for (int i = 0; i < steps.size(); ++i) {
                QCOMPARE(steps[i].whole, qint64(text.size()));
                QVERIFY(i == 0 || steps[i].done > steps[i - 1].done);
            }
            QCOMPARE(steps.last().done, qint64(text.size()));
        }
        // What is typed afterwards is one step to undo.
        box.textCursor().insertText(QStringLiteral("Z"));
        QVERIFY(box.document()->isUndoAvailable());
        box.undo();
        QCOMPARE(box.document()->toRawText(), reference.document()->toRawText());
    }

    // The text is given back piece by piece as the box takes it, so that
    // the two are never both whole; a text that is shared with another
    // holder gives nothing back and still arrives whole.
    void fillSourceBox_givesTheTextBackAsItGoes()
    {
        QString text;
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("line %1\n").arg(i, 3, 10, QLatin1Char('0'));
        const QString whole = text;
        QString given = QString(text.constData(), text.size());  // its own array
        QList<qsizetype> left;
        QPlainTextEdit box;
        QVERIFY(fillSourceBox(&box, given, 64, [&](qint64 placed, qint64 all) {
            left << given.capacity();
            return given.capacity() <= all - placed;
        }));
        QVERIFY(left.size() > 10);
        QCOMPARE(left.last(), 0);
        QCOMPARE(box.document()->toPlainText(), whole);

        QString shared = whole;
        QPlainTextEdit second;
        QVERIFY(fillSourceBox(&second, shared, 64, {}));
        QCOMPARE(second.document()->toPlainText(), whole);
        QCOMPARE(text, whole);
    }

    // A step that answers false stops the filling there.
    void fillSourceBox_stopsWhenTold()
    {
        QString text = QStringLiteral("0123456789abcdefghij");
        QPlainTextEdit box;
        int steps = 0;
        QVERIFY(!fillSourceBox(&box, text, 4, [&](qint64, qint64) { return ++steps < 2; }));
        QCOMPARE(steps, 2);
        QCOMPARE(box.document()->toPlainText(), QStringLiteral("cdefghij"));
        QVERIFY(!box.document()->isUndoAvailable());
    }

    // Read and put in by pieces of every size, a file opens to the very
    // text, line breaks and count of one opened at once, and saved
    // unedited it writes back its very bytes.
    void open_inPieces_sameAsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("readPiece");
        QTest::addColumn<int>("textPiece");
        QTest::addColumn<bool>("decodedAside");
        QTest::newRow("UTF-8, every line end, small pieces") << mixedPage(40) << 7 << 5 << false;
        QTest::newRow("UTF-8, decoded aside") << mixedPage(40) << 64 << 50 << true;
        QTest::newRow("UTF-8 with a mark, pieces of one byte")
            << QByteArray("\xEF\xBB\xBF") + mixedPage(6) << 1 << 2 << false;
        QTest::newRow("Latin-1") << QByteArray("caf\xE9\r\nna\xEFve\r\n").repeated(30) << 16 << 9 << false;
        QTest::newRow("Latin-1, decoded aside") << QByteArray("caf\xE9\r\nna\xEFve\r\n").repeated(30) << 16 << 9 << true;
        QTest::newRow("a line cut for display") << QByteArray(25000, 'x') + "\r\nend" << 4096 << 3000 << false;
        QTest::newRow("a line cut for display, decoded aside") << QByteArray(25000, 'x') + "\r\nend" << 4096 << 3000
                                                               << true;
        QTest::newRow("CR LF split by a piece") << QByteArray("a\r\nb\r\n").repeated(50) << 2 << 3 << false;
    }
    void open_inPieces_sameAsAtOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, readPiece);
        QFETCH(int, textPiece);
        QFETCH(bool, decodedAside);
        const QScopedValueRollback<qsizetype> aside(CDocument::decodeAsideBytes,
                                                    decodedAside ? 0 : CDocument::decodeAsideBytes);
        const QString path = f.write(QStringLiteral("page.html"), bytes);
        CDocument *atOnce = f.open(path);
        QVERIFY(atOnce);
        QList<Step> steps;
        CDocument *inPieces = openInPieces(path, readPiece, textPiece, &steps);
        QVERIFY(inPieces);
        QVERIFY(steps.size() > 2);
        QCOMPARE(sourceText(inPieces->SourceRTB()), sourceText(atOnce->SourceRTB()));
        QCOMPARE(inPieces->SourceRTB()->document()->blockCount(), atOnce->SourceRTB()->document()->blockCount());
        QCOMPARE(inPieces->displayOnlyBreaks(), atOnce->displayOnlyBreaks());
        QVERIFY(inPieces->textFormat() == atOnce->textFormat());
        QVERIFY(inPieces->IsSaved());
        QVERIFY(!inPieces->SourceRTB()->document()->isUndoAvailable());
        QCOMPARE(inPieces->SourceRTB()->textCursor().position(), 0);
        QVERIFY(inPieces->SaveDoc(f.dir().filePath(QStringLiteral("saved.html"))));
        QCOMPARE(f.read(f.dir().filePath(QStringLiteral("saved.html"))), bytes);
    }

    // The steps rise from the reading, the first few hundredths of the way,
    // to the whole.
    void open_tellsItsStepsInOrder()
    {
        const QString path = f.write(QStringLiteral("page.html"), mixedPage(200));
        QList<Step> steps;
        QVERIFY(openInPieces(path, 512, 300, &steps));
        QVERIFY(!steps.isEmpty());
        int reading = 0;
        for (int i = 0; i < steps.size(); ++i) {
            QCOMPARE(steps[i].whole, steps.first().whole);
            QVERIFY2(i == 0 || steps[i].done >= steps[i - 1].done, qPrintable(QString::number(i)));
            if (steps[i].done * 10 <= steps[i].whole)
                ++reading;
        }
        QVERIFY(reading >= 2);
        QVERIFY(steps.size() - reading >= 2);
        QCOMPARE(steps.last().done, steps.last().whole);
    }

    // An open told to stop, while it reads or while it fills the box, even
    // at its very last step, answers False; CloseDoc then takes the
    // document, its tab and window away without a question, and the other
    // documents stay as they were.
    void open_stopped_leavesNothing_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("while reading") << "reading";
        QTest::newRow("once decoded") << "decoded";
        QTest::newRow("while filling") << "filling";
        QTest::newRow("at its last step") << "last";
    }
    void open_stopped_leavesNothing()
    {
        QFETCH(QString, when);
        CDocument *other = f.open(f.write(QStringLiteral("other.html"), "<P>other</P>\r\n"));
        QVERIFY(other);
        const QString path = f.write(QStringLiteral("page.html"), mixedPage(300));
        QList<Step> all;
        QVERIFY(openInPieces(path, 256, 200, &all));
        int stopAt = int(all.size());
        const int decoded = int(std::find_if(all.cbegin(), all.cend(), [](const Step &s) { return s.done * 10 > s.whole; })
                                - all.cbegin()) + 1;
        if (when == "reading")
            stopAt = 2;
        else if (when == "decoded")
            stopAt = decoded;
        else if (when == "filling")
            stopAt = decoded + 3;
        QVERIFY(stopAt < all.size() || when == "last");
        QCOMPARE(all.at(stopAt - 1).done * 10 > all.at(stopAt - 1).whole, when != "reading");
        f.mainWindow->calls.clear();

        QList<Step> steps;
        QVERIFY(!openInPieces(path, 256, 200, &steps, [stopAt](int step) { return step < stopAt; }));
        f.settle();
        QCOMPARE(steps.size(), stopAt);
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(f.manager->MyDocuments().Count(), 2);
        QCOMPARE(f.mainWindow->tabStrip1->count(), 2);
        QCOMPARE(f.mainWindow->area->subWindowList().size(), 2);
        QCOMPARE(sourceText(other->SourceRTB()), QStringLiteral("<P>other</P>\n"));
        QVERIFY(other->IsSaved());
        QVERIFY(!f.mainWindow->calls.contains(QStringLiteral("disableMenuItems")));
    }
};

QTEST_MAIN(TestDocumentOpen)
#include "test_document_open.moc"
