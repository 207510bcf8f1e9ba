// The four toolbars as the user sees them: the declared buttons in their
// order with their pictures, separators, groups and drop-down lists; the
// view-mode bar's pop-up; and the combo bar's connections.

#include "MDIForm1.h"
#include "MenuTree.h"
#include "ToolbarIcons.h"

#include "ErrorReport.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void MDIForm1::buildToolbars()
{
    const QHash<QString, QToolBar *> bars = {{QStringLiteral("Toolbar1"), Toolbar1},
                                             {QStringLiteral("Toolbar2"), Toolbar2},
                                             {QStringLiteral("Toolbar3"), Toolbar3},
                                             {QStringLiteral("Toolbar4"), Toolbar4}};
    QToolBar *previousBar = nullptr;
    QActionGroup *group = nullptr;
    for (const ToolbarButton &b : toolbarButtons()) {
        const QString toolbar = QString::fromLatin1(b.toolbar);
        QToolBar *bar = bars.value(toolbar);
        // A separator, or another bar, ends a group.
        if (bar != previousBar || (b.style & ButtonStyle::Separator))
            group = nullptr;
        previousBar = bar;
        if (b.style & ButtonStyle::Separator) {
            bar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction *a = button(toolbar, key);
        a->setIcon(toolbarIcon(toolbar, key, a->toolTip()));
        bar->addAction(a);
        if (b.style & ButtonStyle::Group) {
            if (!group)
                group = new QActionGroup(bar);
            group->addAction(a);
        } else {
            group = nullptr;
        }
        if (b.style & ButtonStyle::DropDown) {
            // The button runs its own command; its arrow opens the list.
            if (auto *toolButton = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }

    Toolbar4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Toolbar4, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        guard([&] { Toolbar4_MouseDown(Qt::RightButton, Toolbar4->mapToGlobal(pos)); });
    });
    // The Toolbars menu shows and hides the bars and checks its items; the
    // frame's own list of bars would do the same behind the menu's back.
    setContextMenuPolicy(Qt::NoContextMenu);

    // A combo runs on the user's choice only: setting it back to its
    // placeholder from its handler must not run the handler again.
    const QList<QPair<QComboBox *, void (MDIForm1::*)()>> combos = {{Combo1, &MDIForm1::Combo1_Click},
                                                                   {Combo2, &MDIForm1::Combo2_Click},
                                                                   {Combo3, &MDIForm1::Combo3_Click},
                                                                   {Combo4, &MDIForm1::Combo4_Click}};
    for (const auto &combo : combos)
        connect(combo.first, &QComboBox::activated, this, [this, handler = combo.second] {
            guard([&] { (this->*handler)(); });
        });
}
