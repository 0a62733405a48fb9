#pragma once

#include <QListWidget>

// A list box that keeps its selection: a click on an entry selects it, and nothing the player
// does clears a selection (neither a click below the entries nor a Ctrl+click on the selected entry).
// Its first arrow key, while nothing is selected, selects the first entry. A double-click anywhere in
// it, on an entry or not, is reported, and so is Enter on a selected entry. Only while it has the focus does
// it name its current entry to screen readers as the focus. A change of focus repaints only what can show it,
// the frame and the current entry, not the whole list.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void doubleClickedAnywhere();
    void enterOnSelected();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether the list's frame looks otherwise with the focus than without it, as the style draws it.
    static bool FrameShowsFocus(QListWidget* list);
};
