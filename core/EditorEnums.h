#pragma once
// Numbers the document model and the main window pass each other, by name.
// The numbers themselves are part of the calls' contracts (a document hands
// its Ctrl keys over as 0 to 4, a view mode is 1 or 2, the status panels
// count from 1), so they stay written here.

// What Edit_Action runs for a document's Ctrl key combination.
namespace EditAction {
constexpr int Paste = 0;      // Ctrl+V
constexpr int Cut = 1;        // Ctrl+X
constexpr int Copy = 2;       // Ctrl+C
constexpr int SelectAll = 3;  // Ctrl+A
constexpr int Undo = 4;       // Ctrl+Z
}

// What a document window shows: its source box or its preview.
namespace ViewMode {
constexpr int Source = 1;
constexpr int Preview = 2;
}

// The main status bar's panels, left to right.
namespace StatusPanel {
constexpr int FileSaved = 1;
constexpr int Caps = 2;
constexpr int Insert = 3;
constexpr int Num = 4;
constexpr int Line = 5;
constexpr int Characters = 6;
constexpr int Count = 6;
}
