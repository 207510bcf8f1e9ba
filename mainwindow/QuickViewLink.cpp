#include "MDIForm1.h"

void MDIForm1::SetQuickView()
{
    // The quick-file pane points itself at lastDirectory.
}
