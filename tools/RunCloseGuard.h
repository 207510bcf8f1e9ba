#pragma once
// Keeps the main window open while a dialog's run goes on: closing the
// editor then asks the run's own cancel question and waits, so that the
// dialog is never destroyed under its own loop. When the question was
// answered Yes the editor is closed again once the run has ended.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class RunCloseGuard : public QObject {
public:
    // askCancel: asks the run's cancel question; true for Yes.
    explicit RunCloseGuard(std::function<bool()> askCancel);
    ~RunCloseGuard() override;
    RunCloseGuard(const RunCloseGuard &) = delete;
    RunCloseGuard &operator=(const RunCloseGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_askCancel;
    QPointer<QWidget> m_main;
    bool m_closeWanted = false;
};
