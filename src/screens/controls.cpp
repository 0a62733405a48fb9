#include "screens/controls.h"

#include "screens/announcer.h"
#include "screens/commandbutton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QProxyStyle>
#include <QPushButton>

namespace {

QLabel* PlainLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

QLabel* AddLabel(QWidget* parent, const QString& text, QPoint position, const QFont& font,
                 const QColor& colour) {
    QLabel* label = PlainLabel(parent, text, font, colour);
    label->move(position);
    label->adjustSize();
    return label;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& box, const QFont& font,
                 const QColor& colour, Qt::Alignment alignment, bool wrap) {
    QLabel* label = PlainLabel(parent, text, font, colour);
    label->setGeometry(box);
    label->setAlignment(alignment);
    label->setWordWrap(wrap);
    return label;
}

QPushButton* AddButton(QWidget* parent, const QString& text, const QRect& box) {
    auto* button = new CommandButton(text, parent);
    button->setGeometry(box);
    // Outside a dialog a button answers Enter only when it is auto-default.
    button->setAutoDefault(true);
    return button;
}

namespace {

// The look's style, except that a drop-down's list drops below its box, as a classic drop-down does,
// instead of opening over it as a menu. That menu first measures the text of every entry to size
// itself: half a second for a roster of 100,000 wrestlers.
class DropDownStyle : public QProxyStyle {
public:
    explicit DropDownStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) { setParent(owner); }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

QComboBox* AddDropDown(QWidget* parent, const QRect& box) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setGeometry(box);
    combo->setStyle(new DropDownStyle(combo));
    // Every entry is one line of the same font: the open list need not measure each one.
    if (auto* list = qobject_cast<QListView*>(combo->view())) {
        list->setUniformItemSizes(true);
    }
#ifndef Q_OS_WIN
    // Qt 6.4's drop-down gives Orca no value it reads (no selection to read it from), so its accessible
    // description carries the current entry, which Orca speaks after the label when the box gets the
    // focus. UI Automation reads the value itself.
    QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                     [combo](const QString& text) { combo->setAccessibleDescription(text); });
    // Nor does Orca hear a new value of a closed drop-down (an open one names each entry as the
    // focus): it is said.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] {
        if (combo->hasFocus() && !combo->view()->isVisible()) {
            Say(combo, combo->currentText());
        }
    });
#endif
    return combo;
}

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
    for (const auto& [control, name] : controls) {
        control->setObjectName(QString::fromLatin1(name));
    }
}

void SetBaseColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}
