#pragma once
// A command that works through many files (File > Open of many files, Save
// All, Close All) keeps the window painting: before each file, and within a
// file that takes long (a big one read), window events run at most every
// 40 ms. Once the run has lasted a moment, a small window owned by the main
// window shows how far it is and keeps every other window from taking
// input; until then the events run without the user's input. Where the run
// may stop, that window has a Cancel button (Escape and its close box do
// the same).

#include "LongOperation.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class FileRunProgress {
public:
    // title: what the window is called ("Opening files"); total: how many
    // files the run has.
    FileRunProgress(QWidget *owner, const QString &title, int total, bool cancellable);
    ~FileRunProgress();
    FileRunProgress(const FileRunProgress &) = delete;
    FileRunProgress &operator=(const FileRunProgress &) = delete;

    // Before the next file, named name: shows the step and lets events run
    // when they are due. False when the user asked to cancel (the file is
    // then left alone). A run of one file shows nothing here: only its
    // steps within the file (within) may take long enough to show.
    bool next(const QString &name);
    // Within the current file: `done` of `whole` of its work is done. As
    // next, shows it, lets events run when they are due, and answers false
    // once the user asked to cancel.
    bool within(qint64 done, qint64 whole);
    bool cancelled() const { return m_cancelled; }

    // How long a run goes before its window shows; tests set 0.
    static int showAfterMs;
    // A file over this many bytes takes long enough to read to be a run
    // of its own; tests make it small.
    static qint64 bigFileBytes;

private:
    void show();
    bool advance(qint64 done, qint64 whole);

    QWidget *m_owner;
    QString m_title;
    int m_total;
    bool m_cancellable;
    int m_done = 0;
    QString m_name;
    bool m_cancelled = false;
    QElapsedTimer m_running;
    PendingEvents m_events;
    QPointer<QDialog> m_window;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
};
