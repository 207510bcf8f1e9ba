#pragma once
// Tells the user what writes in place that never finished left behind (see
// WriteJournal.h), and offers to put a file's old bytes back. A file that
// holds its old or its new bytes whole is simply let be; a copy is never
// written back without the user's word, nor over a file changed since.

#include <QString>

class QWidget;

// Every write whose process is gone (or that failed in this one); only
// those of the file when one is named (before it is opened).
void offerInterruptedWrites(QWidget *owner, const QString &file = QString());
