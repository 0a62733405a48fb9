#pragma once

#include "roster/showntext.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QListWidget>
#include <QRect>
#include <QString>
#include <QStringListModel>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QComboBox;
class QLabel;
class QPushButton;

// A list of texts that shows each as ShownText and gives the full text as Qt::UserRole, like a drop-down
// item's data. Sorting and searching see the full texts.
class ShownTextModel : public QStringListModel {
    Q_OBJECT
public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// The screens and their controls are laid out in twips; one logical pixel is 15 twips.
inline int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}

// Positions and sizes in twips, converted to logical pixels.
QPoint TwipsPoint(int x, int y);
QSize TwipsSize(int width, int height);
QRect TwipsRect(int x, int y, int width, int height);

// A font by its design name ("Arial", "MS Sans Serif"); the look set up at start maps the name to
// an embedded font.
QFont DesignFont(const char* family, double points, bool bold = false, bool underline = false);

// The SVG picture as the build pre-rendered it at exactly this size in pixels (see assets/), or a null
// image when there is none; the image reads the resource in place.
QImage PrerenderedPicture(const QString& svg, QSize pixels);

// A background picture from the resources, stretched to its box. A missing picture draws nothing.
// An SVG is drawn from its pre-rendered pixels when the build made them at this size, and rendered
// (once per size) otherwise.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(QWidget* parent, const QString& resource, const QRect& box);

signals:
    void mouseMoved(); // the pointer moved over the picture, with or without a button

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString resource;
    QImage rendered;
};

// A rectangle or oval with an optional solid fill and a thin outline. It never takes the mouse.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Oval };
    // An invalid fill leaves the inside transparent; an invalid outline uses the window text colour.
    Shape(QWidget* parent, Kind kind, const QRect& box, const QColor& fill, const QColor& outline = {});

    void setFillColor(const QColor& colour); // repaints, whether or not the colour changed
    QColor fillColor() const { return fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind;
    QColor fill;
    QColor outline;
};

// A straight line between two points of its parent, width pixels wide. It never takes the mouse. A
// level or upright line covers whole pixel rows or columns, in its colour exactly, at any scale; a
// slanting one is smoothed.
class Line : public QWidget {
    Q_OBJECT
public:
    Line(QWidget* parent, QPoint from, QPoint to, const QColor& colour, int width);

    QPoint from() const { return pos() + start; } // in the parent's coordinates
    QPoint to() const { return pos() + end; }
    QColor colour() const { return pen; }
    int lineWidth() const { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint start; // in this widget's coordinates
    QPoint end;
    QColor pen;
    int width;
};

// A label that reacts to the mouse: transparent, its text drawn as plain text from its top-left
// corner, never taking the keyboard focus. It reports clicks and every mouse move anywhere in its box,
// and gives screen readers a button.
class ClickLabel : public QAbstractButton {
    Q_OBJECT
public:
    // An empty box sizes the label to its text.
    ClickLabel(QWidget* parent, const QString& text, const QRect& box);

    QSize sizeHint() const override;

signals:
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A list box, as the design's list boxes work: a click on an entry selects it, and nothing the player
// does clears a selection (neither a click below the entries nor a Ctrl+click on the selected entry).
// Its first arrow key, while nothing is selected, selects the first entry. A double-click anywhere in
// it, on an entry or not, is reported.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void doubleClickedAnywhere();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A label with a transparent background and plain text. The first form sizes itself to its text;
// the second keeps its box and may wrap. An invalid colour keeps the default label text colour.
QLabel* AddLabel(QWidget* parent, const QString& text, QPoint position, const QFont& font,
                 const QColor& colour);
QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& box, const QFont& font,
                 const QColor& colour, Qt::Alignment alignment, bool wrap);

// A command button: Enter or Space presses it while it has the focus.
QPushButton* AddButton(QWidget* parent, const QString& text, const QRect& box);

// A drop-down the user can only choose from.
QComboBox* AddDropDown(QWidget* parent, const QRect& box);

// Gives each control its name in the design as its object name, so tests and tools find it by that.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

// Sets the background of a text box or list in every state, enabled or not.
void SetBaseColour(QWidget* widget, const QColor& colour);
