#include "screens/listbox.h"

#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <functional>

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate; // the empty part below the entries
    }
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    const bool unselects =
        command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle) ||
        (command.testFlag(QItemSelectionModel::Clear) && !command.testFlag(QItemSelectionModel::Select));
    if (unselects) {
        return QItemSelectionModel::ClearAndSelect; // a Ctrl+click or Ctrl+Space selects all the same
    }
    return command;
}

void ListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus()) {
        QListWidget::currentChanged(current, previous);
        return;
    }
    // Qt's list view names the new current entry to screen readers as the focus, even when the focus
    // is elsewhere: after a pick that moved the focus on (the match's categories hand it to the moves),
    // the reader would name the picked entry instead of the list that now has the focus.
    QAbstractItemView::currentChanged(current, previous); // all the same, less that report
}

namespace {

// Runs the list's own focus handling without the repaint of the whole list and its viewport that
// comes with it, then repaints what a focus change can change: the frame and the current entry.
template <class Handle>
void WithFocusRepaint(QListWidget* list, const std::function<bool(QListWidget*)>& frameShowsFocus,
                      const Handle& handle) {
    QWidget* viewport = list->viewport();
    const QModelIndex before = list->currentIndex();
    // Set directly, not through setUpdatesEnabled(), whose end would repaint everything.
    list->setAttribute(Qt::WA_UpdatesDisabled);
    viewport->setAttribute(Qt::WA_UpdatesDisabled);
    handle();
    viewport->setAttribute(Qt::WA_UpdatesDisabled, false);
    list->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (frameShowsFocus(list)) {
        list->update(QRegion(list->rect()).subtracted(QRegion(list->contentsRect())));
    }
    for (const QModelIndex& index : {before, list->currentIndex()}) {
        if (index.isValid()) {
            viewport->update(list->visualRect(index));
        }
    }
}

} // namespace

void ListBox::focusInEvent(QFocusEvent* event) {
    WithFocusRepaint(this, FrameShowsFocus, [&] {
        QListWidget::focusInEvent(event);
        // Qt makes the first entry current on focus without selecting it, so the first arrow key would
        // skip it; with no current entry the first key selects the first entry.
        if (selectedItems().isEmpty()) {
            selectionModel()->clearCurrentIndex();
        }
    });
}

void ListBox::focusOutEvent(QFocusEvent* event) {
    WithFocusRepaint(this, FrameShowsFocus, [&] { QListWidget::focusOutEvent(event); });
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit doubleClickedAnywhere();
    }
}

bool ListBox::FrameShowsFocus(QListWidget* list) {
    auto* box = static_cast<ListBox*>(list);
    // The frame as QFrame draws it, with and without the focus, once for each look.
    QStyleOptionFrame option;
    box->initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6x%7|%8|%9")
                            .arg(static_cast<int>(option.state))
                            .arg(option.lineWidth)
                            .arg(option.midLineWidth)
                            .arg(static_cast<int>(option.frameShape))
                            .arg(option.palette.cacheKey())
                            .arg(box->width())
                            .arg(box->height())
                            .arg(box->devicePixelRatioF())
                            .arg(reinterpret_cast<quintptr>(box->style()));
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(key); found != known.constEnd()) {
        return *found;
    }
    const auto drawn = [&](const QStyleOptionFrame& look) {
        const qreal ratio = box->devicePixelRatioF();
        QImage image((QSizeF(box->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        box->style()->drawControl(QStyle::CE_ShapedFrame, &look, &painter, box);
        return image;
    };
    const QImage without = drawn(option);
    option.state |= QStyle::State_HasFocus;
    const bool shows = drawn(option) != without;
    if (known.size() > 256) {
        known.clear();
    }
    known.insert(key, shows);
    return shows;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentItem() &&
        currentItem()->isSelected()) {
        event->accept();
        emit enterOnSelected();
        return;
    }
    QListWidget::keyPressEvent(event);
}
