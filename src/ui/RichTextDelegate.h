#pragma once

#include <QStyledItemDelegate>

// Draws a grid cell's markup (StringGridModel::MarkupRole, see CellMarkup.h) formatted: centred
// unless the markup aligns its paragraph itself, in the selection's colours when selected.
class RichTextDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
