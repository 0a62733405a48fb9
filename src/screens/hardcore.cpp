#include "screens/hardcore.h"

#include "app/messagebox.h"
#include "roster/roster.h"
#include "roster/showntext.h"
#include "screens/announcer.h"
#include "screens/clicklabel.h"
#include "screens/commandbutton.h"
#include "screens/controls.h"
#include "screens/healthbar.h"
#include "screens/kepttextdelegate.h"
#include "screens/listbox.h"
#include "screens/look.h"
#include "screens/module1.h"
#include "screens/picture.h"
#include "screens/shapes.h"
#include "screens/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>

#include <algorithm>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

HealthBar* AddHealthBar(QWidget* parent, const char* control, const QRect& box, const QString& name) {
    auto* bar = new HealthBar(parent);
    bar->setObjectName(QString::fromLatin1(control));
    bar->setGeometry(box);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(name);
    return bar;
}

QIcon Blowtorch() {
    QIcon icon;
    for (const char* file :
         {":/icons/blowtorch-16.png", ":/icons/blowtorch-32.png", ":/icons/blowtorch.svg",
          ":/icons/blowtorch-48.png", ":/icons/blowtorch-256.png"}) { // the last two: builds without SVG
        if (QFile::exists(QString::fromLatin1(file))) {
            icon.addFile(QString::fromLatin1(file));
        }
    }
    return icon;
}

} // namespace

const QString hardcore::ReadingKeysHelp =
    QStringLiteral("Escape leaves the game. Alt+L says the last line of the commentary again, Alt+Left and "
                   "Alt+Right step back and forward through the lines before it.");
const QString hardcore::NoMoveChosen = QStringLiteral("No move chosen.");

hardcore::hardcore(std::unique_ptr<RandomSource> dice)
    : Screen(QStringLiteral("Exploding Barbed Wire Ladder Match"), TwipsSize(7395, 5280), QColor()),
      dice(std::move(dice)), engine(Player, Cpu, *this->dice, *this) {
    setWindowIcon(Blowtorch());
    const QFont heading = DesignFont("MS Sans Serif", 8.25, true);

    // Built from the bottom of the stacking order up.
    Image1 = new Picture(this, QStringLiteral(":/pictures/hardcore.svg"), TwipsRect(0, 0, 7500, 5325));
    Image1->setAccessibleName(QStringLiteral("A wrestler in a shower of sparks"));
    auto* line1 = new Line(this, TwipsPoint(7440, 5160), TwipsPoint(0, 5160), Red, 1);
    auto* shape1 = new Shape(this, Shape::Kind::Rectangle, TwipsRect(5760, 4920, 1575, 255), Red);
    // The box is wider than the text in the free font, so the whole red face leaves the match.
    Label4 = new ClickLabel(this, QStringLiteral("<-Leave Game"), TwipsRect(5760, 4920, 1530, 240));
    Label4->setFont(DesignFont("MS Sans Serif", 9.75, true));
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
    // On the panel's black face: painted with it, so that a click does not repaint the panel beneath.
    if (auto* button = qobject_cast<CommandButton*>(do1)) {
        button->setBackdrop(Qt::black);
    }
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
    Bar1 = AddHealthBar(this, "Bar1", TwipsRect(2760, 4800, 2175, 135), QStringLiteral("Your health"));
    Bar2 = AddHealthBar(this, "Bar2", TwipsRect(5160, 4800, 2175, 135), QStringLiteral("Opponent's health"));
    NameControls({{Image1, "Image1"},
                  {line1, "Line1"},
                  {shape1, "Shape1"},
                  {Label4, "Label4"},
                  {action, "action"},
                  {label1, "Label1"},
                  {label2, "Label2"},
                  {label3, "Label3"},
                  {List1, "List1"},
                  {do1, "do1"},
                  {Combo1, "Combo1"},
                  {List2, "List2"},
                  {text1, "text1"}});

    setTabOrder(List1, do1);
    setTabOrder(do1, Combo1);
    setTabOrder(Combo1, List2);
    setTabOrder(List2, text1);

    // Said once, as the match opens: the first key takes it away.
    setAccessibleDescription(ReadingKeysHelp);
    movesViewport = List2->viewport();
    qApp->installEventFilter(this); // also sees whether a move is made by keys or the mouse
    const auto readingKey = [this](QKeyCombination keys, void (hardcore::*read)()) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, read);
    };
    readingKey(Qt::ALT | Qt::Key_L, &hardcore::readLastLine);
    readingKey(Qt::ALT | Qt::Key_Left, &hardcore::readEarlierLine);
    readingKey(Qt::ALT | Qt::Key_Right, &hardcore::readLaterLine);

    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!List1->selectedItems().isEmpty()) {
            List1_Click();
        }
    });
    connect(do1, &QPushButton::clicked, this, &hardcore::do1_Click);
    // Anywhere in the list, on a move or not: a double-click there is a "Do it!".
    connect(List2, &ListBox::doubleClickedAnywhere, this, &hardcore::List2_DblClick);
    connect(List2, &ListBox::enterOnSelected, this, &hardcore::List2_DblClick); // as a double-click does
    connect(List2, &QListWidget::itemSelectionChanged, this, [this] { sayMoveListHelp(false); });
    connect(text1, &LogBox::gotFocus, this, &hardcore::text1_GotFocus);
    connect(text1, &LogBox::keyPressed, this, &hardcore::Text1_KeyPress);
    connect(Label4, &ClickLabel::clicked, this, &hardcore::Label4_Click);
}

hardcore::~hardcore() {
    qApp->removeEventFilter(this); // before the controls it looks at go
}

void hardcore::Form_Load() {
    engine.Form_Load();
}
void hardcore::List1_Click() {
    engine.List1_Click();
    sayMoveListHelp(true);
}
void hardcore::do1_Click() {
    if (selectedText(MatchList::Moves).isEmpty()) {
        Say(do1, NoMoveChosen); // the box that follows says only "Not yet done", as for a move not built
    }
    engine.do1_Click();
}

void hardcore::sayMoveListHelp(bool picked) {
    // Heard as the move list gets the focus: after a pick the category, its number of moves and the
    // chosen move (or the first, which the first arrow key chooses); later the chosen move.
    const QList<QListWidgetItem*> chosen = List2->selectedItems();
    const QString move = ShownText(
        chosen.isEmpty() ? (List2->count() ? List2->item(0)->data(Qt::UserRole).toString() : QString())
                         : chosen.first()->data(Qt::UserRole).toString());
    QString help;
    if (picked && chosen.isEmpty() && !List1->selectedItems().isEmpty()) {
        help = QStringLiteral("%1: %2 %3.")
                   .arg(ShownText(List1->selectedItems().first()->data(Qt::UserRole).toString()))
                   .arg(List2->count())
                   .arg(List2->count() == 1 ? QStringLiteral("move") : QStringLiteral("moves"));
        if (!move.isEmpty()) {
            help += QLatin1Char(' ') + move + QLatin1Char('.');
        }
    } else if (!chosen.isEmpty()) {
        help = move + QLatin1Char('.');
    }
    List2->setAccessibleDescription(help);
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

void hardcore::keyPressEvent(QKeyEvent* event) {
    // The lists, the drop-down (closed) and the button pass Escape on to the screen.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Label4_Click();
        return;
    }
    Screen::keyPressEvent(event);
}

bool hardcore::eventFilter(QObject* watched, QEvent* event) {
    if (watched == do1 || watched == List2 || watched == movesViewport) {
        if (event->type() == QEvent::KeyPress) {
            movedByKeys = true;
        } else if (event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::MouseButtonDblClick) {
            movedByKeys = false;
        }
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        if (!accessibleDescription().isEmpty()) {
            setAccessibleDescription(QString());
        }
    }
    return Screen::eventFilter(watched, event);
}

void hardcore::readLastLine() {
    if (lines.isEmpty()) {
        return;
    }
    reading = lines.size() - 1;
    Say(this, lines.at(reading));
}
void hardcore::readEarlierLine() {
    if (reading <= 0) {
        Say(this, QStringLiteral("No earlier line."));
        return;
    }
    --reading;
    Say(this, lines.at(reading));
}
void hardcore::readLaterLine() {
    if (reading < 0 || reading + 1 >= lines.size()) {
        Say(this, QStringLiteral("No later line."));
        return;
    }
    ++reading;
    Say(this, lines.at(reading));
}

bool hardcore::focusNextPrevChild(bool next) {
    // The log hands the focus on to the category list the moment it gets it: a Tab that would land on
    // the log goes there at once, so that screen readers never hear the log take the focus. The focus
    // ends where it always did.
    QWidget* const from = QApplication::focusWidget();
    QWidget* to = from;
    if (from && isAncestorOf(from)) {
        do {
            to = next ? to->nextInFocusChain() : to->previousInFocusChain();
        } while (to != from && !((to->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && to->isEnabled() &&
                                 to->isVisibleTo(this) && isAncestorOf(to)));
    }
    if (to == text1) {
        if (next) {
            text1_GotFocus();
        } else {
            // Backwards the log would hand the focus straight back: it goes on to the move list.
            List2->setFocus(Qt::BacktabFocusReason);
        }
        return true;
    }
    return Screen::focusNextPrevChild(next);
}

void hardcore::setCaption(const QString& caption) {
    setWindowTitle(caption);
}
void hardcore::setPanelCaption(const QString& caption) {
    action->setTitle(ShownText(caption));
}

void hardcore::setPanelVisible(bool visible) {
    if (!visible) {
        // Hidden once the handler returns, unless it is shown again first (as every move does).
        if (action->isVisible() && !panelHiding) {
            panelHiding = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (panelHiding)
                        hidePanelNow();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    panelHiding = false;
    action->setVisible(true);
    // Each turn starts on the category list, as the first one does.
    sayTurn();
    List1->setFocus(Qt::OtherFocusReason);
}

void hardcore::hidePanelNow() {
    panelHiding = false;
    if (action->isAncestorOf(QApplication::focusWidget())) {
        // Hiding the panel would pass its focus on to the log, which would redraw itself whole (frame
        // and caret); the screen holds the focus meanwhile.
        setFocus(Qt::OtherFocusReason);
    }
    action->setVisible(false);
}

void hardcore::sayTurn() {
    // The log's lines since the last turn (the opening lines at the first), then both healths.
    const QString log = logText();
    if (logSaid > log.size()) {
        logSaid = 0; // the match cleared its full log (of 20 lines) and began again with one
    }
    QStringList turn = ShownLines(QStringView(log).sliced(logSaid)).split(QLatin1Char('\n'));
    logSaid = log.size();
    QString said;
    for (const QString& line : turn) {
        QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        if (!trimmed.back().isPunct()) {
            trimmed += QLatin1Char('.');
        }
        said += (said.isEmpty() ? QString() : QStringLiteral(" ")) + trimmed;
        lines.append(trimmed);
    }
    if (lines.size() > KeptLines) {
        lines.remove(0, lines.size() - KeptLines);
    }
    reading = lines.size() - 1;
    said += (said.isEmpty() ? QString() : QStringLiteral(" ")) +
            QStringLiteral("Your health %1, opponent's health %2.").arg(Bar1->value()).arg(Bar2->value());
    if (!firstTurnSaid) {
        // The window is not yet shown: heard with the category list, after the screen's title.
        firstTurnSaid = true;
        SayWithNextFocus(List1, said);
    } else {
        Say(List1, said); // before the focus comes back to the category list
    }
}

// Each bar is repainted once, after the move, and only when its value changed.
void hardcore::setBar1Value(float health) {
    Bar1->SetHealth(qRound(health));
}
void hardcore::setBar2Value(float health) {
    Bar2->SetHealth(qRound(health));
}

void hardcore::setLogLook(int alignment, std::uint32_t rgb) {
    text1->SetLook(alignment, rgb);
}
void hardcore::setLogText(const QString& text) {
    text1->SetLog(text);
}
void hardcore::appendLogText(const QString& piece) {
    text1->AppendLog(piece);
}
QString hardcore::logText() const {
    return text1->Log();
}

ListBox* hardcore::listBox(MatchList list) const {
    return list == MatchList::Categories ? List1 : List2;
}

namespace {

// The entries a list or drop-down holds now, in full (as the match reads them back).
QStringList HeldEntries(const QListWidget* list) {
    QStringList held;
    held.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        held.append(list->item(row)->data(Qt::UserRole).toString());
    return held;
}
QStringList HeldEntries(const QComboBox* box) {
    QStringList held;
    held.reserve(box->count());
    for (int row = 0; row < box->count(); ++row)
        held.append(box->itemData(row).toString());
    return held;
}

} // namespace

void hardcore::setEntries(MatchList list, const QStringList& entries) {
    // Refilling is no selection by the player: no click handler runs. A list that already holds
    // exactly these entries is not filled again, only left with nothing selected, so that only what
    // changes on the screen is repainted.
    if (list == MatchList::Targets) {
        if (HeldEntries(Combo1) == entries) {
            // The drop-down keeps showing its entry until select() picks one; should none be picked
            // before the handler returns, it shows none, as a refilled one would.
            if (!targetsUnselected && Combo1->currentIndex() != -1) {
                targetsUnselected = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (targetsUnselected) {
                            targetsUnselected = false;
                            const QSignalBlocker blocker(Combo1);
                            Combo1->setCurrentIndex(-1);
                        }
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
        targetsUnselected = false;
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
    if (HeldEntries(box) == entries) {
        // As after filling it again: nothing selected or current, scrolled to the top.
        box->selectionModel()->clear();
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
        return;
    }
    box->clear();
    // Each entry shows shortened and keeps its full text, which the match reads back.
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(ShownText(entry), box);
        item->setData(Qt::UserRole, entry);
    }
}

void hardcore::select(MatchList list, int index) {
    if (list == MatchList::Targets) {
        targetsUnselected = false;
        Combo1->setCurrentIndex(index);
    } else {
        listBox(list)->setCurrentRow(index);
    }
}

QString hardcore::selectedText(MatchList list) const {
    if (list == MatchList::Targets) {
        return targetsUnselected ? QString() : Combo1->currentData().toString();
    }
    const QList<QListWidgetItem*> selected = listBox(list)->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

void hardcore::focusMoves() {
    List2->setFocus(Qt::OtherFocusReason);
}
void hardcore::showMessage(const QString& text) {
    ShowMessage(text);
    // The one message is "Not yet done" (no move chosen, or one not built): choosing another is next.
    // Only for a move made by keys: a click leaves the focus where it was, as it always did.
    if (movedByKeys) {
        List2->setFocus(Qt::OtherFocusReason);
    }
}
