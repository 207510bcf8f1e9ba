// A document and its window go in either order, with the window's widgets
// still sending events as they are destroyed. Built with the
// undefined-behaviour sanitizer, which ends the test at the first cast of a
// widget that is no longer of its class: nothing else would show it.

#include "DocumentFixture.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabBar>
#include <QtTest>

class TestDocumentLifetime : public QObject {
    Q_OBJECT

    DocumentFixture f;

    QPointer<CDocument> openEdited(const QString &name)
    {
        QPointer<CDocument> doc = f.open(f.write(name, "<p>text</p>\r\n"));
        if (doc)
            typeInto(doc->SourceRTB(), "x");
        return doc;
    }

    void verifyGoneQuietly(const QPointer<CDocument> &doc)
    {
        QVERIFY(doc.isNull());
        QCOMPARE(f.manager->MyDocuments().Count(), 0);
        QVERIFY(f.ui().messages.isEmpty());
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // The window is destroyed without being closed: its box and viewport
    // send their last events to a document that is still there.
    void windowDestroyedFirst()
    {
        QPointer<CDocument> doc = openEdited("a.html");
        QVERIFY(doc);
        delete doc->SourceForm()->subWindow();
        f.settle();
        verifyGoneQuietly(doc);
        QCOMPARE(f.mainWindow->tabStrip1->count(), 0);
    }

    void mainWindowTornDown()
    {
        QPointer<CDocument> a = openEdited("a.html");
        QPointer<CDocument> b = openEdited("b.html");
        f.mainWindow.reset();
        f.settle();
        verifyGoneQuietly(a);
        verifyGoneQuietly(b);
    }

    // The document is dropped while its window is open: it takes the
    // window with it.
    void documentDeletedFirst()
    {
        QPointer<CDocument> doc = openEdited("a.html");
        QPointer<QPlainTextEdit> box = doc->SourceRTB();
        delete doc.data();
        f.settle();
        QVERIFY(box.isNull());
        QCOMPARE(f.mainWindow->area->subWindowList().size(), 0);
        QCOMPARE(f.mainWindow->tabStrip1->count(), 0);
    }

    // Closed and gone, the document hears nothing more of a box that lives
    // on a little longer: keys and clicks are the box's own again.
    void documentGoneFirst_boxLivesOn()
    {
        QPointer<CDocument> doc = f.open(f.write("a.html", "text"));
        QPointer<QPlainTextEdit> box = doc->SourceRTB();
        QPointer<QMdiSubWindow> sub = doc->SourceForm()->subWindow();
        sub->close();
        QCoreApplication::sendPostedEvents(doc, QEvent::DeferredDelete);
        QVERIFY(doc.isNull());
        QVERIFY(box);
        f.mainWindow->calls.clear();

        QMouseEvent rightClick(QEvent::MouseButtonPress, QPointF(5, 5), box->viewport()->mapToGlobal(QPointF(5, 5)),
                               Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &rightClick);
        QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::sendEvent(box, &ctrlA);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QCoreApplication::sendEvent(box, &letter);

        QVERIFY(f.mainWindow->calls.isEmpty());
        QVERIFY(box->toPlainText().contains(QLatin1Char('b')));
        f.settle();
        QVERIFY(sub.isNull());
        QVERIFY(f.ui().messages.isEmpty());
    }
};

QTEST_MAIN(TestDocumentLifetime)
#include "test_document_lifetime.moc"
