#pragma once
#include <QString>

// The program folder: where the data files (Templates, Scripts, tags.txt,
// HTML Help) and the program's own files (VDirs.txt, errorlog.txt) live.
// TAGLOOM_PROGRAM_DIR when set; else the executable's folder when it holds
// the data files and can be written; else the per-user data folder, which
// gets a copy of the installed data files on first use. No trailing "/".
QString programFolder();

// Forgets the folder found so far (tests that change the environment).
void resetProgramFolder();
