#pragma once
// A pair of arrow buttons beside a text box (its buddy) that step the
// number the box holds within a range. The box stays an ordinary text box:
// the user may type any text into it, and a step starts from the number it
// holds (or from the last stepped value when it holds none).

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QLineEdit *buddy, QWidget *parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int value() const { return m_value; }
    QLineEdit *buddy() const { return m_buddy; }

    // Writes the stepped number into the box.
    void stepBy(int steps);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_buddy;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
};
