#pragma once
#include <QString>

namespace companion {

// The program folder the editor uses, found the same way, so that the
// companion programs write the editor's errorlog.txt: TAGLOOM_PROGRAM_DIR
// when set; else the executable's folder when it holds the data files (a
// Templates folder) and can be written; else the per-user data folder.
// No trailing "/".
QString programFolder();

// Forgets the folder found so far (tests that change the environment).
void resetProgramFolder();

} // namespace companion
