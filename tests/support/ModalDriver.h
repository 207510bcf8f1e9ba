#pragma once
// Works the next dialog shown modally through the scripted UI: the dialog,
// of the form class given, is shown and made active, handed to the driver,
// and unloaded afterwards if the driver left it open.

#include "ScriptedUi.h"
#include "TLForm.h"

#include <QPointer>
#include <QTest>
#include <functional>

template <typename Form>
void driveNextModal(ScriptedUi &ui, const std::function<void(Form *)> &driver)
{
    ui.modalDrivers.push_back([driver](QDialog *d) {
        QPointer<Form> form = qobject_cast<Form *>(d);
        QVERIFY2(form, qPrintable(d->objectName()));
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        driver(form);
        if (form && form->isFormLoaded())
            form->unloadForm();
    });
}
