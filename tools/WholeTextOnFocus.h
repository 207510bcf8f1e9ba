#pragma once
// A search box that selects its whole text whenever it gets the focus, by
// any route, as the desktop's search boxes do: Tab, the window's
// activation, a click into it while it has not the focus (what is typed
// then replaces the text). A further click places the caret. Back from the
// box's own pop-up, what was selected stays.

#include <QObject>
#include <functional>

class QComboBox;
class QPlainTextEdit;
class QWidget;

class WholeTextOnFocus : public QObject {
public:
    // The editable combo's text, or the text box's.
    explicit WholeTextOnFocus(QComboBox *box);
    explicit WholeTextOnFocus(QPlainTextEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WholeTextOnFocus(QWidget *focused, QWidget *clicked, std::function<void()> selectAll,
                     std::function<bool()> hasSelection);
    bool pointerOverBox() const;

    // Gets the focus events; the one under the mouse takes the clicks.
    QWidget *m_focused;
    QWidget *m_clicked;
    std::function<void()> m_selectAll;
    std::function<bool()> m_hasSelection;
    // The click that brings the focus is on its way or under way.
    bool m_clickBringsFocus = false;
};
