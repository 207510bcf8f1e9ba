#pragma once
// The one file filter of every dialog that opens or saves documents, and
// the entry such a dialog offers first.

#include <QString>

class CommonDialog;
class QWidget;

// "All Files (*.*)|*.*|...": eight description and pattern pairs.
QString documentFileFilter();

// The 1-based entry offered first: setting User/DFilter ("0" to "7") plus 1.
// A value that is missing, not a number or out of range reads as "0".
int documentFilterIndex();

// Shows the "Save HTML file as" dialog for a document on the common dialog:
// first folder lastDirectory, the document filter at the entry of DFilter,
// the flags given, the cancel error on, owned by the window given (else
// by the dialog's home window). Returns the chosen path.
QString showDocumentSaveDialog(CommonDialog &dialog, long flags, QWidget *owner = nullptr);
