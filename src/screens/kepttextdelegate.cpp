/*
 * Paints a list entry in two passes: the style draws the row with its text taken out, then the
 * text goes on top from a layout kept for each distinct string, so equal texts share one.
 */
#include "screens/kepttextdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void KeptTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // Works on a copy, since the text and its display flag are removed before the style draws;
    // otherwise the text would appear twice.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    item.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget); // background and focus
    // The entries have no icon or check box: the text has the whole row, less the style's margin.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect box = item.rect.adjusted(margin, 0, -margin, 0);
    QStaticText& laidOut = kept[text];
    // A new entry still has QStaticText's default AutoText format, so this holds on first use, and
    // markup in a text is shown literally.
    if (laidOut.text() != text || laidOut.textFormat() != Qt::PlainText) {
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setText(text);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), item.font); // laid out again only when the font changes
    }
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    // The clip cuts off a text wider than the row; restoring keeps it from the rows painted next.
    painter->save();
    painter->setClipRect(box, Qt::IntersectClip);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    // Centred vertically: a 15-pixel text in a 20-pixel row starts 2 pixels down.
    painter->drawStaticText(box.left(), box.top() + (box.height() - qRound(laidOut.size().height())) / 2,
                            laidOut);
    painter->restore();
}
