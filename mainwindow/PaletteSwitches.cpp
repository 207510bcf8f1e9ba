// The View menu's switches of the Special Characters and Tags palettes, and
// the main toolbar's buttons that do the same.

#include "MDIForm1.h"

#include "Common.h"
#include "TLForm.h"
#include "specialCharacterInsertion.h"
#include "tags.h"

#include <QAction>

void MDIForm1::mnuInsert_SpecialChars_Click()
{
    togglePalette(QStringLiteral("mnuInsert_SpecialChars"), QStringLiteral("Special Chars"),
                  QStringLiteral("specialCharacterInsertion"), [](QWidget *owner) -> TLForm * { return new specialCharacterInsertion(owner); });
}

void MDIForm1::mnuInsert_Tags_Click()
{
    togglePalette(QStringLiteral("mnuInsert_Tags"), QStringLiteral("Tags"), QStringLiteral("tags"),
                  [](QWidget *owner) -> TLForm * { return new tags(owner); });
}

void MDIForm1::togglePalette(const QString &item, const QString &buttonKey, const QString &form,
                             TLForm *(*make)(QWidget *owner))
{
    QAction *menuItem = action(item);
    QAction *toolbarButton = button(QStringLiteral("Toolbar1"), buttonKey);
    auto setSwitch = [menuItem, toolbarButton](bool on) {
        menuItem->setChecked(on);
        toolbarButton->setChecked(on);
    };
    // Choosing the item has already flipped its check mark (or the
    // button's): the palette itself tells whether it is open.
    if (TLForm *open = TLForm::loadedForm(form)) {
        setSwitch(false);
        open->unloadForm();
        return;
    }
    setSwitch(true);
    TLForm *palette = make(this);
    // However the palette closes (its Close button, its window's close box,
    // the last document closing, a failed load), the switch follows.
    connect(palette, &TLForm::unloaded, this, [setSwitch] { setSwitch(false); });
    abortFormLoad = false;
    showForm(palette, ShowModeless);
}
