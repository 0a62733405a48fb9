#pragma once

#include <QHash>
#include <QStaticText>
#include <QString>
#include <QStyledItemDelegate>

// Draws a list's entries as the style does, with each text laid out once and kept: the match screen's
// lists are repainted after every move, and laying their texts out again was most of a move's time.
// For lists of plain one-line texts without icons or check boxes.
class KeptTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable QHash<QString, QStaticText> kept;
};
