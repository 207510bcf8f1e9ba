#pragma once
// Small pieces the multi-file tools share: named frames, labels and option
// buttons, and the pacing of window events during a run.

#include <QString>

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

QGroupBox *makeFrame(QWidget *parent, const char *name, const QString &caption);
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption);
QRadioButton *makeOption(QWidget *parent, const char *name, const QString &caption);

// Lets pending window events run at the first call of a run and then when
// intervalMs have passed since they last ran: often enough for Cancel to
// answer, seldom enough to cost nothing next to the work.
class EventPacer {
public:
    int intervalMs = 40;
    void restart() { m_ranAt = -1; }
    void letRun();

private:
    qint64 m_ranAt = -1;
};
