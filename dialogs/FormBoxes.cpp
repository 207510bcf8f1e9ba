/*
 * Gives line edits and editable combo boxes a select-all-on-focus behaviour through an event
 * filter object parented to the box, and limits number boxes to digits and full stops with a
 * regular expression validator.
 */
#include "FormBoxes.h"

#include "Common.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <functional>

namespace {

// Selects once the focus change has been handled, so that the box's own
// focus handling (which may place the caret) does not undo the selection.
class SelectOnFocus : public QObject {
public:
    // The filter is a child of the box, so it is deleted along with it and the caller keeps no
    // pointer.
    SelectOnFocus(QWidget *target, std::function<void()> select) : QObject(target), m_select(std::move(select))
    {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // The QPointer and the hasFocus check skip the selection if the box is destroyed, or
            // has lost the focus again, before the queued call runs.
            QPointer<QWidget> target = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, this, [this, target] {
                if (target && target->hasFocus())
                    m_select();
            });
        }
        // Returning false lets the box still handle FocusIn itself.
        return false;
    }

private:
    std::function<void()> m_select;
};

} // namespace

void selectAllOnFocus(QLineEdit *box)
{
    new SelectOnFocus(box, [box] { selectAllText(box); });
}

void selectAllOnFocus(QComboBox *box)
{
    new SelectOnFocus(box, [box] {
        // A combo box without a line edit (not editable) has nothing to select.
        if (QLineEdit *edit = box->lineEdit())
            selectAllText(edit);
    });
}

void takeNumberKeys(QLineEdit *box)
{
    // The star lets the empty text match; the validator is owned by the box.
    static const QRegularExpression numberText(QStringLiteral("[0-9.]*"));
    box->setValidator(new QRegularExpressionValidator(numberText, box));
}
