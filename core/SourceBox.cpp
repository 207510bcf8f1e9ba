#include "SourceBox.h"

#include "DocumentText.h"

#include <QMimeData>

SourceBox::SourceBox(QWidget *parent) : QPlainTextEdit(parent) {}

namespace {

bool holdsText(const QMimeData *source)
{
    return source && source->hasText();
}

} // namespace

bool SourceBox::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

// Every paste comes here: the keys, paste() (and so the Edit commands), the
// middle button and a drop.
void SourceBox::insertFromMimeData(const QMimeData *source)
{
    if (holdsText(source))
        QPlainTextEdit::insertFromMimeData(source);
}

QMimeData *SourceBox::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedFileText(this));
    return data;
}
