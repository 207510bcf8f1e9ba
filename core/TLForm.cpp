/*
 * Keeps one process-wide list of loaded forms as guarded pointers, so a form that has been deleted
 * reads as null and loadedForms skips it. The list is added to in loadForm and removed from on
 * unload or destruction. m_loaded and m_unloading make loading and unloading happen once each.
 * unloadForm, an accepted close and done all end in finishUnload, which runs Form_Unload, hides
 * the window, schedules its deletion and then emits unloaded.
 */
#include "TLForm.h"
#include "Common.h"
#include "ErrorReport.h"
#include "RuntimeError.h"
#include "Ui.h"

#include <QCloseEvent>

namespace {
QList<QPointer<TLForm>> &registry()
{
    static QList<QPointer<TLForm>> forms;
    return forms;
}
}

TLForm::TLForm(QWidget *parent) : QDialog(parent) {}

TLForm::~TLForm()
{
    registry().removeAll(QPointer<TLForm>(this));
    registry().removeAll(QPointer<TLForm>());
}

void TLForm::loadForm()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Guards left by deleted forms are cleared here, so the list does not keep growing.
    registry().removeAll(QPointer<TLForm>());
    registry().append(this);
    try {
        Form_Load();
    } catch (const RuntimeError &) {
        reportLoadError();
    } catch (const std::exception &) {
        reportLoadError();
    }
}

void TLForm::reportLoadError()
{
    beep();
    abortFormLoad = true;
    msgBox(MsgIcon::Critical, MsgButtons::OK, QStringLiteral("An error occurred while loading the form"),
           QStringLiteral("Load error"));
}

void TLForm::unloadForm()
{
    if (m_unloading)
        return;
    if (isVisible()) {
        close();  // the close event finishes the unload
        // If the close event did not finish the unload, for instance because the close was
        // ignored, the form is unloaded here anyway.
        if (!m_unloading)
            finishUnload();
        return;
    }
    finishUnload();
}

void TLForm::finishUnload()
{
    if (m_unloading)
        return;
    // This is set before Form_Unload runs, so a close or done reached from inside it returns at
    // once instead of unloading a second time.
    m_unloading = true;
    if (m_loaded)
        guard([this] { Form_Unload(); });
    m_loaded = false;
    registry().removeAll(QPointer<TLForm>(this));
    hide();
    deleteLater();
    emit unloaded();
}

void TLForm::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted())
        finishUnload();
}

void TLForm::done(int result)
{
    QDialog::done(result);
    // A modal dialog that ends through accept() or reject() is unloaded too.
    finishUnload();
}

QList<TLForm *> TLForm::loadedForms()
{
    QList<TLForm *> forms;
    for (const QPointer<TLForm> &f : registry())
        if (f)
            forms << f.data();
    return forms;
}

TLForm *TLForm::loadedForm(const QString &name)
{
    for (TLForm *f : loadedForms())
        if (f->objectName() == name)
            return f;
    return nullptr;
}

void TLForm::unloadFormByName(const QString &name)
{
    if (TLForm *f = loadedForm(name))
        f->unloadForm();
}
