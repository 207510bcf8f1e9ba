#pragma once
// What a long operation does while it works on text in memory: it shows the
// hourglass pointer, and lets pending window events run at its first step
// and then at most every 40 ms, so the program stays responsive without the
// events costing more than the work.

#include <QEventLoop>
#include <QtGlobal>

// The hourglass pointer for the object's lifetime, however the caller
// leaves.
class HourglassPointer {
public:
    HourglassPointer();
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer &) = delete;
    HourglassPointer &operator=(const HourglassPointer &) = delete;
};

class PendingEvents {
public:
    static constexpr int IntervalMs = 40;
    // Milliseconds on a clock that never goes back; a test gives its own,
    // so that what it checks does not hang on how busy the machine is.
    using Clock = qint64 (*)();
    static qint64 steadyMilliseconds();

    explicit PendingEvents(Clock clock = steadyMilliseconds) : m_clock(clock) {}
    // Cheap enough to call at every step. Without user input events, the
    // window paints but takes no clicks or keys meanwhile.
    void letRun(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Whether letRun would let events run now.
    bool due() const { return !m_ran || m_clock() - m_lastRun >= IntervalMs; }

private:
    Clock m_clock;
    qint64 m_lastRun = 0;
    bool m_ran = false;
};
