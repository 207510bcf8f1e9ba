#pragma once
// Moving between the main window's document windows.

class QMdiArea;

// The main window's multiple-document area; throws the "object not set"
// error when there is no main window.
QMdiArea *getMDIClient();
// Activates the next (previous) document window of the main window.
void nextWindow();
void previousWindow();
