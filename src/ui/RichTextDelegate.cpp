/*
 * Paints grid cells whose MarkupRole text is turned into Qt rich text. The style first draws the
 * cell's background and selection with the text cleared. A QTextDocument set up by layOut then
 * draws the text on top, vertically centred and clipped to the cell. sizeHint lays out the same
 * document, so measured and painted sizes match.
 */
#include "ui/RichTextDelegate.h"

#include "ui/CellMarkup.h"
#include "ui/StringGridModel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace {

void layOut(QTextDocument &document, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    document.setDefaultFont(option.font);
    QTextOption centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(centred);
    document.setDocumentMargin(1);
    document.setHtml(ui::qtRichText(index.data(StringGridModel::MarkupRole).toString()));
    // The cell's width as text width lets the centre alignment centre within the cell; NoWrap
    // keeps each paragraph on one line.
    document.setTextWidth(option.rect.width());
}

} // namespace

void RichTextDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The style draws the background and the selection; the text is the document's.
    item.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QTextDocument document;
    layOut(document, item, index);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = item.palette;
    const bool selected = item.state & QStyle::State_Selected;
    // The document draws with the palette's Text colour, so putting HighlightedText there makes
    // selected rows readable on the selection.
    context.palette.setColor(
        QPalette::Text, item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));

    const QRect area = option.rect;
    // A 24-pixel cell and a 16-pixel document give top + 4; a taller document starts at the top
    // rather than above it.
    const int top = area.top() + std::max(0, (area.height() - int(document.size().height())) / 2);
    painter->save();
    painter->translate(area.left(), top);
    // The clip is in translated coordinates, so it covers exactly the cell.
    painter->setClipRect(QRect(0, 0, area.width(), area.height()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize RichTextDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTextDocument document;
    layOut(document, option, index);
    return QSize(int(document.idealWidth()), int(document.size().height()));
}
