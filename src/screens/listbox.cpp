#include "screens/listbox.h"

#include <QMouseEvent>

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

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Qt makes the first entry current on focus without selecting it, so the first arrow key would
    // skip it; with no current entry the first key selects the first entry.
    if (selectedItems().isEmpty()) {
        selectionModel()->clearCurrentIndex();
    }
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit doubleClickedAnywhere();
    }
}
