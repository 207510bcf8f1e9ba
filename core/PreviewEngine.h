#pragma once
// The browser engine behind every preview, as a process-wide matter: the
// switches it starts with, whether it can start at all, and keeping its
// start-up chatter off the terminal.

#include <QString>

// Call once in main(), before the application object exists (the engine
// reads its switches and the toolkit its attributes there):
// - as root the engine refuses to start without its no-sandbox switch and
//   takes the whole process down with it, so the switch is added;
// - the engine's own log keeps to fatal errors unless the user's switches
//   say otherwise, and the toolkit's report of how it set the engine up
//   stays off;
// - the preview is drawn in software, so that the first one keeps the main
//   window's native window (and its place, size and picture) as it is.
void preparePreviewEngine();

// The engine's switches for the ones the environment gives: the no-sandbox
// switch appended when the process runs as root, the log level appended
// unless one is given; nothing given twice.
QString previewEngineSwitches(const QString &given, bool runsAsRoot);

// What would keep the engine from starting, in a sentence for the user; an
// empty string when nothing does. The engine ends the whole process when it
// cannot start, so a preview asks this first.
QString previewEngineProblem();

// The facts previewEngineProblem() judges, and the judgement itself.
struct PreviewEngineFacts {
    bool helperFound = true;        // the engine's helper program is there
    QString helperPath;             // where it was looked for first
    bool runsAsRoot = false;
    bool sandboxSwitchedOff = false; // the no-sandbox switch or its variable is in force
    bool userNamespaces = true;     // the kernel lets this user make a namespace
};
QString previewEngineProblem(const PreviewEngineFacts &facts);
