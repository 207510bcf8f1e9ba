#pragma once
// The base of the editor's dialogs: a load step that runs once before the
// dialog is first shown (and may abort the showing), an unload step that
// runs when it closes, and a registry of the loaded dialogs by name so that
// windows can unload each other by name.

#include <QDialog>
#include <QList>
#include <QPointer>

class TLForm : public QDialog {
    Q_OBJECT
public:
    explicit TLForm(QWidget *parent = nullptr);
    ~TLForm() override;

    // Runs Form_Load once. A load step that throws shows the load error
    // and sets abortFormLoad.
    void loadForm();
    bool isFormLoaded() const { return m_loaded; }
    // Runs Form_Unload, closes the window and releases it.
    void unloadForm();

    // The loaded forms, oldest first.
    static QList<TLForm *> loadedForms();
    // The loaded form with this object name, or nullptr.
    static TLForm *loadedForm(const QString &name);
    // Unloads the loaded form with this name, if any.
    static void unloadFormByName(const QString &name);

    // What closing the window would ask (to save its text), asked ahead of
    // the close: true when it may close, which then asks nothing more
    // until forgetCloseAnswer.
    virtual bool askBeforeClose() { return true; }
    virtual void forgetCloseAnswer() {}

    // Beeps, sets abortFormLoad and shows "An error occurred while loading
    // the form" under "Load error": what a load step does when it cannot
    // complete.
    static void reportLoadError();

signals:
    // The form has unloaded, whatever closed it; sent once, after its
    // Form_Unload.
    void unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void finishUnload();

    bool m_loaded = false;
    bool m_unloading = false;
};
