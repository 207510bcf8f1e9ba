#pragma once
// A shown main window for the search dialogs' tests: documents opened as
// File > Open opens them, and a dialog opened from its Edit menu item as
// the user opens it.

#include "MainWindowFixture.h"
#include "TLForm.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

struct SearchDialogFixture : MainWindowFixture {
    int documents = 0;

    void setUp()
    {
        documents = 0;
        MainWindowFixture::setUp();
    }

    // A new document holding the text, in front; its source box.
    QPlainTextEdit *openDocument(const QByteArray &text)
    {
        if (!open(QStringLiteral("doc%1.html").arg(++documents), text))
            qFatal("cannot open a document");
        return w->activeSourceBox();
    }

    // The dialog the menu item shows.
    template <typename Form>
    Form *showFromMenu(const char *item, const char *formName)
    {
        w->action(item)->trigger();
        auto *dialog = qobject_cast<Form *>(TLForm::loadedForm(formName));
        if (!dialog || !dialog->isVisible())
            qFatal("%s did not open %s: %s", item, formName, qPrintable(ui().log.join(", ")));
        return dialog;
    }

    // The ways the keyboard focus comes into a search box of a dialog.
    static QStringList focusRoutes()
    {
        return {"Tab",
                "Shift+Tab",
                "click from another control",
                "click from the document",
                "activation",
                "activation, the pointer resting on the box"};
    }

    // Brings the focus into the box of the shown dialog by the route; the
    // box had the focus last time the dialog was active, without a
    // selection. clickArea takes the box's clicks; before and after are
    // the controls before and after it in the Tab order.
    void focusSearchBox(const QString &route, QWidget *dialog, QWidget *box, QWidget *clickArea, QWidget *before,
                        QWidget *after, const std::function<void()> &deselect)
    {
        // A window counts as active to QTest while the window it belongs to
        // is: the application's active window tells.
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        box->setFocus();
        deselect();

        const QPoint inside(4, clickArea->height() / 2);
        const QPoint away = dialog->frameGeometry().bottomRight() + QPoint(40, 40);
        if (route == "Tab" || route == "Shift+Tab") {
            (route == "Tab" ? before : after)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            route == "Tab" ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (route == "click from another control") {
            after->setFocus();
            QTest::mouseClick(clickArea, Qt::LeftButton, Qt::NoModifier, inside);
        } else {
            // Away to the document, then back.
            w->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), w);
            w->activeSourceBox()->setFocus();
            const bool click = route == "click from the document";
            QCursor::setPos(click || route.contains("pointer") ? clickArea->mapToGlobal(inside) : away);
            // The window system activates the window before it hands on
            // the click that did it.
            dialog->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            if (click)
                QTest::mouseClick(clickArea, Qt::LeftButton, Qt::NoModifier, inside);
        }
        QCoreApplication::processEvents();
        QCursor::setPos(away);
    }

    // A click near the right end of the box, past its text: a further click
    // into a box that has the focus.
    static void clickNearTheEnd(QWidget *clickArea)
    {
        QTest::mouseClick(clickArea, Qt::LeftButton, Qt::NoModifier, QPoint(clickArea->width() - 4, clickArea->height() / 2));
        QCoreApplication::processEvents();
    }
};
