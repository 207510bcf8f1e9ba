#pragma once
// A shown main window for the search dialogs' tests: documents opened as
// File > Open opens them, and a dialog opened from its Edit menu item as
// the user opens it.

#include "MainWindowFixture.h"
#include "TLForm.h"

#include <QAction>
#include <QPlainTextEdit>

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
};
