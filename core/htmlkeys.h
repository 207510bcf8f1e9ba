#pragma once
// The HTML shortcut keys of one text box: Ctrl+Shift and Ctrl keys that put
// tags around the selection or at the caret and, in a document window
// (fileSystem on), a few document commands.
//
// A window that wants them in a box of its own keeps one handler per box
// for as long as the box lives, with the document commands off:
//
//     m_keys = std::make_unique<htmlkeys>();
//     m_keys->setHookedRTB(txtFindText);
//
// The keys the handler acts on never reach the box as typing; every other
// key does.

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

class QKeyEvent;

class htmlkeys : public QObject {
    Q_OBJECT
public:
    explicit htmlkeys(QObject *parent = nullptr);
    ~htmlkeys() override;

    // The document commands (preview, link to a file, close, save as).
    void setFileSystem(bool on) { m_fileSystem = on; }
    bool fileSystem() const { return m_fileSystem; }

    QPlainTextEdit *HookedRTB() const { return m_rtb; }
    // Hooks the handler to the box, and off the box it was hooked to. With
    // no box to hook, the user is told that the keys are off, and they stay
    // off until the handler is hooked to a box.
    void setHookedRTB(QPlainTextEdit *box);
    bool isDisabled() const { return m_disabled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key is one of the handler's.
    bool keyDown(const QKeyEvent *event);
    void wrap(const QString &openText, const QString &closeText);
    void prompt(const QString &promptText, const QString &title, const QString &openStart);

    QPointer<QPlainTextEdit> m_rtb;
    bool m_fileSystem = false;
    bool m_disabled = false;
};
