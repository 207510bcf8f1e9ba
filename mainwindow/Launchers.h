#pragma once
// The main window's items that only open something: Letterfold and
// Pathglass, the help pages, the maker's web pages and the error log. They
// need nothing of the main window but its window (the owner of the help
// window), which they find through the MainWindowLink.

void mnuTools_Letterfold_Click();
void mnuTools_Pathglass_Click();

void mnuHelp_htmlhelp_Click();
void mnuHelp_Letterfold_Click();
void mnuHelp_Pathglass_Click();
void mnuHelp_sckeys_Click();

void mnuHelp_Web_KWHome_Click();
void mnuHelp_Web_Bug_Click();
void mnuHelp_Web_TLHome_Click();

// Opens errorlog.txt in the system's text editor, or says that no error has
// been logged.
void mnuHelp_ViewErrLog_Click();
