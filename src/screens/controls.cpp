#include "screens/controls.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QResource>
#include <QSvgRenderer>

#include <algorithm>

QVariant ShownTextModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole) {
        return ShownText(QStringListModel::data(index, Qt::DisplayRole).toString());
    }
    if (role == Qt::UserRole) {
        return QStringListModel::data(index, Qt::DisplayRole);
    }
    return QStringListModel::data(index, role);
}

QPoint TwipsPoint(int x, int y) {
    return {TwipsToPixels(x), TwipsToPixels(y)};
}

QSize TwipsSize(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}

QRect TwipsRect(int x, int y, int width, int height) {
    return {TwipsPoint(x, y), TwipsSize(width, height)};
}

QFont DesignFont(const char* family, double points, bool bold, bool underline) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QImage PrerenderedPicture(const QString& svg, QSize pixels) {
    const QString name =
        svg.chopped(4) + QStringLiteral("-%1x%2.argb").arg(pixels.width()).arg(pixels.height());
    const QResource raw(name);
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression || raw.size() != bytes) {
        return {};
    }
    return QImage(raw.data(), pixels.width(), pixels.height(), pixels.width() * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

Picture::Picture(QWidget* parent, const QString& resource, const QRect& box)
    : QWidget(parent), resource(resource) {
    setGeometry(box);
    setMouseTracking(true);
}

void Picture::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (rendered.size() != pixels && QFile::exists(resource)) {
        const bool svg = resource.endsWith(QLatin1String(".svg"));
        QImage image = svg ? PrerenderedPicture(resource, pixels) : QImage();
        if (!image.isNull()) {
            // drawn by the build at this size
        } else if (svg) {
            QSvgRenderer renderer(resource);
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
            renderer.render(&painter);
        } else {
            image = QImage(resource).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Kept as an image: a pre-rendered one is then drawn straight from the resource, never copied.
        rendered = image;
        rendered.setDevicePixelRatio(ratio);
    }
    if (!rendered.isNull()) {
        QPainter(this).drawImage(0, 0, rendered);
    }
}

void Picture::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    event->accept();
}

Shape::Shape(QWidget* parent, Kind kind, const QRect& box, const QColor& fill, const QColor& outline)
    : QWidget(parent), kind(kind), fill(fill), outline(outline) {
    setGeometry(box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setFillColor(const QColor& colour) {
    fill = colour;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, kind == Kind::Oval);
    painter.setPen(QPen(outline.isValid() ? outline : palette().color(QPalette::WindowText), 1));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind == Kind::Oval) {
        painter.drawEllipse(box);
    } else {
        painter.drawRect(box);
    }
}

Line::Line(QWidget* parent, QPoint from, QPoint to, const QColor& colour, int width)
    : QWidget(parent), pen(colour), width(width) {
    const QRect box = QRect(from, to).normalized().adjusted(-width, -width, width, width);
    setGeometry(box);
    start = from - box.topLeft();
    end = to - box.topLeft();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (start.x() == end.x() || start.y() == end.y()) {
        // Filled as whole pixels: a smoothed one-pixel pen on a pixel edge would spread over two rows
        // at half strength, and the line would look dark and blurred.
        const QRect along = QRect(start, end).normalized();
        const int before = width / 2;
        painter.fillRect(start.y() == end.y()
                             ? QRect(along.left(), along.top() - before, along.width(), width)
                             : QRect(along.left() - before, along.top(), width, along.height()),
                         pen);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pen, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(start, end);
}

ClickLabel::ClickLabel(QWidget* parent, const QString& text, const QRect& box) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    if (box.isEmpty()) {
        move(box.topLeft());
        resize(sizeHint());
    } else {
        setGeometry(box);
    }
}

QSize ClickLabel::sizeHint() const {
    return fontMetrics().size(Qt::TextSingleLine, text());
}

void ClickLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    QAbstractButton::mouseMoveEvent(event);
}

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

namespace {

QLabel* plainLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour) {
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
    QLabel* label = plainLabel(parent, text, font, colour);
    label->move(position);
    label->adjustSize();
    return label;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& box, const QFont& font,
                 const QColor& colour, Qt::Alignment alignment, bool wrap) {
    QLabel* label = plainLabel(parent, text, font, colour);
    label->setGeometry(box);
    label->setAlignment(alignment);
    label->setWordWrap(wrap);
    return label;
}

QPushButton* AddButton(QWidget* parent, const QString& text, const QRect& box) {
    auto* button = new QPushButton(text, parent);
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
