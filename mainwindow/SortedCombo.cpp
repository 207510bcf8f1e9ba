#include "SortedCombo.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <algorithm>
#include <memory>

namespace {

bool sortsBefore(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

void keepSortedBelowPlaceholder(QComboBox *combo)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    Q_ASSERT_X(model, "keepSortedBelowPlaceholder", "a combo with its own item model");
    auto placing = std::make_shared<bool>(false);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo,
                     [model, placing](const QModelIndex &parent, int first, int last) {
        if (*placing || parent.isValid())
            return;
        *placing = true;
        // The rows before and after the new ones are in order: take the new
        // ones out and put each in its place, after the placeholder.
        QList<QList<QStandardItem *>> added;
        for (int row = last; row >= std::max(first, 1); --row)
            added.prepend(model->takeRow(row));
        for (const QList<QStandardItem *> &row : std::as_const(added)) {
            const QString text = row.first()->text();
            int place = 1;
            while (place < model->rowCount() && !sortsBefore(text, model->item(place)->text()))
                ++place;
            model->insertRow(place, row);
        }
        *placing = false;
    });
}
