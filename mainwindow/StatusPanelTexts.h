#pragma once
// The texts of the main window's status panels. Anyone may set them as
// often as he likes (a typed key sets several, some twice); the labels take
// them at most once per turn of the event loop, and only where a text
// changed. The panels at the right keep a fixed size that changes only when
// a text needs another width, so that a new number costs no layout pass of
// the main window.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;

class StatusPanelTexts : public QObject {
    Q_OBJECT
public:
    // The labels in panel order; the first one stretches with the bar, the
    // others are sized to their text (at least as wide as they are now asked
    // to be at least).
    StatusPanelTexts(const QList<QLabel *> &labels, QObject *parent = nullptr);

    // Panels count from 0 here.
    void setText(int index, const QString &text);
    // The text last set (shown or about to be).
    QString text(int index) const;
    // Puts the texts set since the last turn on the labels.
    void showTexts();

private:
    void fitSize(int index);

    QList<QLabel *> m_labels;
    QList<int> m_minimumWidths;
    QStringList m_texts;
    bool m_showPending = false;
};
