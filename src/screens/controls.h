#pragma once

#include "roster/showntext.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <utility>

class QComboBox;
class QWidget;
class QLabel;
class QPushButton;

// A label with a transparent background and plain text. The first form sizes itself to its text;
// the second keeps its box and may wrap. An invalid colour keeps the default label text colour.
QLabel* AddLabel(QWidget* parent, const QString& text, QPoint position, const QFont& font,
                 const QColor& colour);
QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& box, const QFont& font,
                 const QColor& colour, Qt::Alignment alignment, bool wrap);

// A command button: Enter or Space presses it while it has the focus.
QPushButton* AddButton(QWidget* parent, const QString& text, const QRect& box);

// A drop-down the user can only choose from. Screen readers hear its current entry with it (on
// AT-SPI as its description).
QComboBox* AddDropDown(QWidget* parent, const QRect& box);

// Gives each control its name (Combo1, do1) as its object name, so tests and tools find it by that.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

// Sets the background of a text box or list in every state, enabled or not.
void SetBaseColour(QWidget* widget, const QColor& colour);
