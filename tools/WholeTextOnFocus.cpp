#include "WholeTextOnFocus.h"

#include "Common.h"

#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

WholeTextOnFocus::WholeTextOnFocus(QComboBox *box)
    : WholeTextOnFocus(
          box, box->lineEdit(), [box] { selectAllText(box->lineEdit()); },
          [box] { return box->lineEdit()->hasSelectedText(); })
{
    // The combo hands the focus to its line edit directly, past any
    // filter of the line edit: the combo's own focus event tells of it.
}

WholeTextOnFocus::WholeTextOnFocus(QPlainTextEdit *box)
    : WholeTextOnFocus(
          box, box->viewport(), [box] { selectAllText(box); }, [box] { return box->textCursor().hasSelection(); })
{
}

WholeTextOnFocus::WholeTextOnFocus(QWidget *focused, QWidget *clicked, std::function<void()> selectAll,
                                   std::function<bool()> hasSelection)
    : QObject(focused), m_focused(focused), m_clicked(clicked), m_selectAll(std::move(selectAll)),
      m_hasSelection(std::move(hasSelection))
{
    focused->installEventFilter(this);
    clicked->installEventFilter(this);
}

bool WholeTextOnFocus::pointerOverBox() const
{
    return m_clicked->isVisible() && m_clicked->rect().contains(m_clicked->mapFromGlobal(QCursor::pos()));
}

bool WholeTextOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == m_focused) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason)
                break;
            m_selectAll();
            // A click into the box of a window in the background brings
            // the focus either as a click or as the window's activation,
            // whichever the window system tells first; the click then
            // places the caret where it lands.
            m_clickBringsFocus = reason == Qt::MouseFocusReason
                                 || (reason == Qt::ActiveWindowFocusReason && pointerOverBox());
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_focused)
            m_clickBringsFocus = false;
        break;
    case QEvent::KeyPress:
        m_clickBringsFocus = false;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_clicked && m_clickBringsFocus
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_clickBringsFocus = false;
            // Once the box has handled the release; a drag across the
            // text selects what it crossed, as always.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_hasSelection())
                        m_selectAll();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
