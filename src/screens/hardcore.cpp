#include "screens/hardcore.h"

#include "roster/roster.h"
#include "runtime/messagebox.h"
#include "screens/controls.h"
#include "screens/module1.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStaticText>
#include <QStyleOptionProgressBar>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include <algorithm>
#include <tuple>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

// A health bar that keeps its last drawing. It is repainted several times a move (for its own change
// and for the repaints of the log beside it), and the style's rounded, shaded bar is slow to draw.
class HealthBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        const qreal ratio = devicePixelRatioF();
        const auto look =
            std::make_tuple(option.progress, option.minimum, option.maximum, static_cast<int>(option.state),
                            option.palette.cacheKey(), size(), ratio);
        if (drawn.isNull() || look != drawnAs) {
            drawn = QPixmap((QSizeF(size()) * ratio).toSize());
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
            drawnAs = look;
        }
        QPainter(this).drawPixmap(0, 0, drawn);
    }

private:
    QPixmap drawn;
    std::tuple<int, int, int, int, qint64, QSize, qreal> drawnAs;
};

QProgressBar* healthBar(QWidget* parent, const QRect& box, const QString& name) {
    auto* bar = new HealthBar(parent);
    bar->setGeometry(box);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(name);
    return bar;
}

QIcon blowtorch() {
    QIcon icon;
    for (const char* file :
         {":/icons/blowtorch-16.png", ":/icons/blowtorch-32.png", ":/icons/blowtorch.svg"}) {
        if (QFile::exists(QString::fromLatin1(file))) {
            icon.addFile(QString::fromLatin1(file));
        }
    }
    return icon;
}

// Draws a list's entries as the style does, with each text laid out once and kept: the lists are
// repainted after every move, and laying their texts out again was most of a move's time.
class KeptTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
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
        if (laidOut.text() != text || laidOut.textFormat() != Qt::PlainText) {
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setText(text);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            laidOut.prepare(QTransform(), item.font); // laid out again only when the font changes
        }
        const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
        painter->setFont(item.font);
        painter->setPen(item.palette.color(
            group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawStaticText(box.left(), box.top() + (box.height() - qRound(laidOut.size().height())) / 2,
                                laidOut);
        painter->restore();
    }

private:
    mutable QHash<QString, QStaticText> kept;
};

} // namespace

ActionPanel::ActionPanel(QWidget* parent)
    : QGroupBox(parent), font(DesignFont("MS Sans Serif", 8.25, true)), metrics(font) {
    // It fills its whole box, so nothing beneath it is painted when it is (after every move).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ActionPanel::paintEvent(QPaintEvent*) {
    // The panel is repainted after every move: its font and laid-out caption are kept between paints.
    if (!caption || caption->text() != title()) {
        caption.emplace(title());
        caption->setTextFormat(Qt::PlainText);
        caption->prepare(QTransform(), font);
        captionWidth = metrics.horizontalAdvance(title());
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int middle = metrics.height() / 2;
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(QRect(0, middle, width() - 1, height() - middle - 1));
    const QRect box(6, 0, captionWidth + 4, metrics.height());
    painter.fillRect(box, Qt::black);
    painter.setFont(font);
    painter.setPen(Yellow);
    painter.drawStaticText(box.x() + 2, box.y(), *caption); // centred in its box, as the box fits it
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Qt makes the first entry current on focus without selecting it, so the first arrow key would
    // skip it; with no current entry the first key selects the first entry.
    if (selectedItems().isEmpty()) {
        selectionModel()->clearCurrentIndex();
    }
}

LogBox::LogBox(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false); // text added at the end must not pile up as undo steps
    setFocusPolicy(Qt::StrongFocus);
    setAcceptRichText(false);
}

void LogBox::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit gotFocus();
}

void LogBox::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty()) {
        emit keyPressed(event);
        if (event->isAccepted()) {
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

hardcore::hardcore(std::unique_ptr<RandomSource> dice)
    : Screen(QStringLiteral("Exploding Barbed Wire Ladder Match"), 7395, 5280, QColor()),
      dice(std::move(dice)), engine(Player, Cpu, *this->dice, *this) {
    setWindowIcon(blowtorch());
    const QFont heading = DesignFont("MS Sans Serif", 8.25, true);

    // Built from the bottom of the stacking order up.
    Image1 = new Picture(this, QStringLiteral(":/pictures/hardcore.svg"), TwipsRect(0, 0, 7500, 5325));
    Image1->setAccessibleName(QStringLiteral("A wrestler in a shower of sparks"));
    new Line(this, TwipsPoint(7440, 5160), TwipsPoint(0, 5160), Red, 1);
    new Shape(this, Shape::Kind::Rectangle, TwipsRect(5760, 4920, 1575, 255), Red);
    Label4 = new ClickLabel(this, QStringLiteral("<-Leave Game"), QRect(TwipsPoint(5760, 4920), QSize()));
    Label4->setFont(DesignFont("MS Sans Serif", 9.75, true));
    Label4->resize(Label4->sizeHint());
    QPalette yellowText = Label4->palette();
    yellowText.setColor(QPalette::WindowText, Yellow);
    Label4->setPalette(yellowText);

    action = new ActionPanel(this);
    action->setGeometry(TwipsRect(120, 120, 2535, 4695));
    action->setTitle(QStringLiteral("Player 1"));
    action->hide();
    QLabel* label1 = AddLabel(action, QStringLiteral("Action:"), TwipsRect(120, 240, 1335, 255), heading,
                              Yellow, Qt::AlignLeft | Qt::AlignTop, false);
    QLabel* label2 = AddLabel(action, QStringLiteral("On:"), TwipsRect(120, 3480, 1335, 255), heading, Yellow,
                              Qt::AlignLeft | Qt::AlignTop, false);
    QLabel* label3 = AddLabel(action, QStringLiteral("Move:"), TwipsRect(120, 1560, 1335, 255), heading,
                              Yellow, Qt::AlignLeft | Qt::AlignTop, false);
    List1 = new ListBox(action);
    List1->setGeometry(TwipsRect(120, 480, 2295, 1035));
    List1->setUniformItemSizes(true);
    List1->setItemDelegate(new KeptTextDelegate(List1));
    do1 = AddButton(action, QStringLiteral("Do it!"), TwipsRect(120, 4200, 2295, 375));
    Combo1 = AddDropDown(action, TwipsRect(120, 3720, 2295, 315));
    List2 = new ListBox(action);
    List2->setGeometry(TwipsRect(120, 1800, 2295, 1620));
    List2->setUniformItemSizes(true);
    List2->setItemDelegate(new KeptTextDelegate(List2));
    label1->setBuddy(List1);
    label2->setBuddy(Combo1);
    label3->setBuddy(List2);
    List1->setAccessibleName(QStringLiteral("Action"));
    List2->setAccessibleName(QStringLiteral("Move"));
    Combo1->setAccessibleName(QStringLiteral("On"));

    text1 = new LogBox(this);
    text1->setGeometry(TwipsRect(2760, 120, 4575, 4695));
    text1->setFont(DesignFont("MS Sans Serif", 8.5));
    text1->setAccessibleName(QStringLiteral("Commentary"));
    SetBaseColour(text1, Qt::black);
    text1->setPlainText(QStringLiteral("RichText"));
    Bar1 = healthBar(this, TwipsRect(2760, 4800, 2175, 135), QStringLiteral("Your health"));
    Bar2 = healthBar(this, TwipsRect(5160, 4800, 2175, 135), QStringLiteral("Opponent's health"));

    setTabOrder(List1, do1);
    setTabOrder(do1, Combo1);
    setTabOrder(Combo1, List2);
    setTabOrder(List2, text1);

    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!List1->selectedItems().isEmpty()) {
            List1_Click();
        }
    });
    connect(do1, &QPushButton::clicked, this, &hardcore::do1_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &hardcore::List2_DblClick);
    connect(text1, &LogBox::gotFocus, this, &hardcore::text1_GotFocus);
    connect(text1, &LogBox::keyPressed, this, &hardcore::Text1_KeyPress);
    connect(Label4, &ClickLabel::clicked, this, &hardcore::Label4_Click);
}

void hardcore::Form_Load() {
    engine.Form_Load();
}
void hardcore::List1_Click() {
    engine.List1_Click();
}
void hardcore::do1_Click() {
    engine.do1_Click();
}
void hardcore::List2_DblClick() {
    do1_Click();
}
void hardcore::text1_GotFocus() {
    List1->setFocus(Qt::OtherFocusReason);
}
void hardcore::Text1_KeyPress(QKeyEvent* event) {
    event->accept();
}

void hardcore::Label4_Click() {
    CloseScreen(this);
    Main();
}

void hardcore::setCaption(const QString& caption) {
    setWindowTitle(caption);
}
void hardcore::setPanelCaption(const QString& caption) {
    action->setTitle(ShownText(caption));
}

void hardcore::setPanelVisible(bool visible) {
    if (!visible && action->isAncestorOf(QApplication::focusWidget())) {
        // Hiding the panel would pass its focus on to the log for a moment, and the log would redraw
        // itself whole (frame and caret) after every move; the screen holds the focus meanwhile.
        setFocus(Qt::OtherFocusReason);
    }
    action->setVisible(visible);
    // Each turn starts on the category list, as the first one does.
    if (visible) {
        List1->setFocus(Qt::OtherFocusReason);
    }
}

// QProgressBar repaints at once, and only for a change wider than a chunk; on X11 that repaint from
// inside a click handler never showed, so the bars stood still. A queued update always shows.
void hardcore::setBar1Value(float health) {
    Bar1->setValue(qRound(health));
    Bar1->update();
}
void hardcore::setBar2Value(float health) {
    Bar2->setValue(qRound(health));
    Bar2->update();
}

void hardcore::setLogLook(int alignment, std::uint32_t rgb) {
    QTextOption option = text1->document()->defaultTextOption();
    option.setAlignment(alignment == 2 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft);
    text1->document()->setDefaultTextOption(option);
    QPalette palette = text1->palette();
    palette.setColor(QPalette::Text, QColor::fromRgb(rgb));
    text1->setPalette(palette);
    text1->setPlainText(text1->toPlainText()); // lays the current text out with the new look
}

// The log's text as the box shows it: each line shortened first, so that a huge line is never copied whole.
static QString ShownLog(QStringView text) {
    return ShownLines(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

void hardcore::setLogText(const QString& text) {
    // The log shows each line shortened (ShownLines); logText() keeps the text exactly as written.
    if (!log.isEmpty() && !log.endsWith(u'\r') && text.startsWith(log)) {
        appendLogText(text.sliced(log.size()));
        return;
    }
    log = text;
    text1->setPlainText(ShownLog(log));
}

void hardcore::appendLogText(const QString& piece) {
    // A piece starting with the LF of a CR LF split across two writes is set whole.
    if (log.isEmpty() || log.endsWith(u'\r')) {
        log += piece;
        text1->setPlainText(ShownLog(log));
        return;
    }
    // Only the log's last, unfinished line and the new piece are laid out, not the whole log again,
    // and the whole text is neither copied nor compared.
    const auto lastBreak = std::find_if(log.crbegin(), log.crend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
    });
    const qsizetype from = log.crend() - lastBreak;
    const QString shown = ShownLog(QStringView(log).sliced(from).toString() + piece);
    log += piece;
    QTextCursor end(text1->document());
    end.movePosition(QTextCursor::End);
    end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    end.insertText(shown);
}

QString hardcore::logText() const {
    return log;
}

ListBox* hardcore::listBox(MatchList list) const {
    return list == MatchList::Categories ? List1 : List2;
}

void hardcore::setEntries(MatchList list, const QStringList& entries) {
    // Refilling is no selection by the player: no click handler runs.
    if (list == MatchList::Targets) {
        const QSignalBlocker blocker(Combo1);
        Combo1->clear();
        for (const QString& entry : entries) {
            Combo1->addItem(ShownText(entry), entry);
        }
        Combo1->setCurrentIndex(-1);
        return;
    }
    ListBox* box = listBox(list);
    const QSignalBlocker blocker(box);
    box->clear();
    // Each entry shows shortened and keeps its full text, which the match reads back.
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(ShownText(entry), box);
        item->setData(Qt::UserRole, entry);
    }
}

void hardcore::select(MatchList list, int index) {
    if (list == MatchList::Targets) {
        Combo1->setCurrentIndex(index);
    } else {
        listBox(list)->setCurrentRow(index);
    }
}

QString hardcore::selectedText(MatchList list) const {
    if (list == MatchList::Targets) {
        return Combo1->currentData().toString();
    }
    const QList<QListWidgetItem*> selected = listBox(list)->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

void hardcore::focusMoves() {
    List2->setFocus(Qt::OtherFocusReason);
}
void hardcore::showMessage(const QString& text) {
    ShowMessage(text);
}
