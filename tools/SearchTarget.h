#pragma once
// What the Find and the Find and Replace dialogs share: the source box of
// the active document they work on, its window's caption, showing a hit in
// it, and the box shown when there is nothing to find.

#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TextFinder;

// The active document's source box; throws when no document is open.
QPlainTextEdit *searchedSourceBox();
// The caption of the document window that holds the box.
QString documentCaption(const QPlainTextEdit *box);
// Every position below is one of the text as its file holds it (a line the
// box shows cut is one line), its line breaks one "\n" each.
// How many characters the box's text has (line breaks count one).
int sourceLength(const QPlainTextEdit *box);
// The box's selected text, its line breaks as "\n".
QString selectedSourceText(const QPlainTextEdit *box);

// A large text is read piece by piece: reading it all at once would keep
// the program from handling its events for too long, and a search that
// finds its hit early need not read the rest.
constexpr int kSourceTextPiece = 1 << 17;
// Replace All reads and writes in longer stretches: each is read by
// several threads at once, and a stretch of edits goes into the box in one
// go.
constexpr int kReplaceInBoxStretch = 1 << 19;
// Characters [from, to) of the box's text, line breaks as "\n".
QString sourceTextRange(const QPlainTextEdit *box, int from, int to);
// The first hit in [start, end) of the box's text, or -1, as
// TextFinder::next finds it in the whole text.
int findInSourceBox(const QPlainTextEdit *box, const TextFinder &finder, int start, int end);

// Selects the hit and scrolls it into view, leaving the focus where it is.
void showHit(QPlainTextEdit *box, int position, int length);
// Makes the selection empty at its start.
void clearSelectionLength(QPlainTextEdit *box);

// The controls both dialogs build, named as their handlers know them.
QLabel *makeFindTextLabel(QWidget *parent);
QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QString &caption);
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption);

// Beep and "You must enter some text to find!".
void reportEmptyFindText();
// When a document is open, gives its source box the focus.
void focusActiveSourceBox();
