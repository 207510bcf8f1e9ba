/*
 * Reports progress for a run over many files and lets window events run while it goes. The caller
 * calls next before each file and within during long work inside a file, and both go through
 * advance. advance asks the PendingEvents member whether events are due, creates the dialog once
 * showAfterMs has passed, updates its label and bar, and runs events. The dialog and this object
 * share one cancelled flag: the dialog writes it through a pointer, and every call answers its
 * negation. The destructor deletes the dialog if it still exists.
 */
#include "FileRunProgress.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

int FileRunProgress::showAfterMs = 500;
// 100 shifted left by 20 bits is 104,857,600 bytes.
qint64 FileRunProgress::bigFileBytes = qint64(100) << 20;

namespace {

// The bar's steps for one file: a big file's reading moves it within them.
int stepsPerFile(int files)
{
    // Each file gets up to 1000 steps, and fewer when files × 1000 would pass int's maximum, so
    // the bar's range total × steps cannot overflow. For example, 5 files give 1000 steps (range
    // 5000), while 3,000,000 files give 2147483647 / 3000000 = 715 steps. A count of zero or less
    // is treated as 1.
    return qBound(1, std::numeric_limits<int>::max() / qMax(1, files), 1000);
}

// Closing the window (its close box, Escape) asks to cancel where the run
// can stop, and does nothing where it cannot.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(QWidget *owner, bool cancellable, bool *cancelled)
        : QDialog(owner), m_cancellable(cancellable), m_cancelled(cancelled)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The close itself is ignored, so this path never shuts the window; it stays until its
        // owner deletes it, and reject decides what the request means.
        event->ignore();
        reject();
    }
    // Overriding reject means that Escape, the close box and the Cancel button never hide the
    // dialog. They only set the shared flag, and only when the run can stop.
    void reject() override
    {
        if (m_cancellable)
            *m_cancelled = true;
    }

private:
    bool m_cancellable;
    // Points at the owning FileRunProgress's m_cancelled, which outlives the window because that
    // object's destructor deletes the window.
    bool *m_cancelled;
};

} // namespace

FileRunProgress::FileRunProgress(QWidget *owner, const QString &title, int total, bool cancellable)
    : m_owner(owner), m_title(title), m_total(total), m_cancellable(cancellable)
{
    // The show delay is measured from construction, so time spent before the first next call
    // counts toward it.
    m_running.start();
}

FileRunProgress::~FileRunProgress()
{
    // m_window is a QPointer, so data() is null once the window is already gone, and deleting null
    // does nothing.
    delete m_window.data();
}

void FileRunProgress::show()
{
    auto *window = new ProgressWindow(m_owner, m_cancellable, &m_cancelled);
    // Kept as a QPointer so that a window destroyed with its owner reads as null in advance
    // instead of dangling.
    m_window = window;
    window->setObjectName(QStringLiteral("fileRunProgress"));
    window->setWindowTitle(m_title);
    // Window-modal: the owner takes no input during the run, yet events still run.
    window->setWindowModality(Qt::WindowModal);
    m_label = new QLabel(window);
    m_label->setObjectName(QStringLiteral("lblFile"));
    m_label->setMinimumWidth(window->fontMetrics().averageCharWidth() * 50);
    m_bar = new QProgressBar(window);
    // The range holds every file's steps; with 4 files it is 0 to 4000.
    m_bar->setRange(0, m_total * stepsPerFile(m_total));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    if (m_cancellable) {
        auto *cancel = new QPushButton(QStringLiteral("&Cancel"), window);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
    }
    window->show();
}

bool FileRunProgress::next(const QString &name)
{
    ++m_done;
    m_name = name;
    // A one-file run neither shows the window nor runs events here; its progress comes only from
    // within.
    if (m_total < 2)
        return !m_cancelled;
    // Starting a file counts as 0 of 1 within it, so the bar sits at the end of the files already
    // done.
    return advance(0, 1);
}

bool FileRunProgress::within(qint64 done, qint64 whole)
{
    return advance(done, whole);
}

bool FileRunProgress::advance(qint64 done, qint64 whole)
{
    const bool due = m_events.due();
    // The window appears only on a due turn, and only once the run has lasted showAfterMs.
    if (!m_window && due && m_running.elapsed() >= showAfterMs)
        show();
    // The window follows every step; it paints when the events run.
    if (m_window) {
        m_label->setText(m_total < 2 ? m_name
                                     : m_name + QStringLiteral(" (") + QString::number(m_done)
                                           + QStringLiteral(" of ") + QString::number(m_total) + QLatin1Char(')'));
        const int steps = stepsPerFile(m_total);
        // This is the share of the current file, clamped to 0..steps. For example, 30 of 120 with
        // 1000 steps gives 250. A whole of 0 counts as no progress.
        const qint64 part = whole > 0 ? qBound(qint64(0), done * steps / whole, qint64(steps)) : 0;
        // The value is the files finished before this one plus the part. At file 3 of 4 with a
        // part of 250 it is 2 × 1000 + 250 = 2250. Before any next, m_done is 0, so the value is
        // just the part.
        m_bar->setValue(int(qMax(0, m_done - 1) * qint64(steps) + part));
    }
    if (due)
        m_events.letRun(m_window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_cancelled;
}
