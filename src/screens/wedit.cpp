#include "screens/wedit.h"

#include "app/messagebox.h"
#include "roster/roster.h"
#include "screens/announcer.h"
#include "screens/controls.h"
#include "screens/look.h"
#include "screens/mains.h"
#include "screens/picture.h"
#include "screens/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>

#include <algorithm>

namespace {

const QColor Yellow(255, 255, 0);
const QColor LightGrey(192, 192, 192);
const QString TwoQuotes = QStringLiteral("\"\"");

// Each text box's hint: shown in t while the box has the focus, and the box's accessible description,
// which screen readers speak with the box.
const QString NameHint =
    QStringLiteral("Example: Vance Morrow, don't use ") + TwoQuotes + QStringLiteral(" please");
const QString AbbreviationHint = QStringLiteral("Example: The Foreman, but don't use ") + TwoQuotes;
const QString WeightHint = QStringLiteral("Example: 320");
const QString HeightHint = QStringLiteral("Example: 6'1 (no ") + TwoQuotes + QStringLiteral(")");
const QString FinisherHint = QStringLiteral("Example: The Scorpion Deathlock");
const QString ManagerHint = QStringLiteral("Example: Ravella (blank for none)");

template <std::size_t N> void fill(QComboBox* list, const std::array<const char*, N>& texts) {
    for (const char* text : texts) {
        list->addItem(QString::fromLatin1(text));
    }
    list->setCurrentIndex(0);
}

std::int16_t code(const QComboBox* list) {
    return static_cast<std::int16_t>(list->currentIndex());
}

// A blinking caret repaints its box's whole text each time, which over a text of a megabyte keeps a core
// busy while the player does nothing: past this length the caret stays still.
constexpr qsizetype LongestBlinkingText = 64 * 1024;

void KeepCaretStillOverLongTexts(const QList<QLineEdit*>& boxes) {
    static const int blinking = QGuiApplication::styleHints()->cursorFlashTime();
    const bool anyLong = std::any_of(boxes.begin(), boxes.end(), [](const QLineEdit* box) {
        return box->text().size() > LongestBlinkingText;
    });
    const int wanted = anyLong ? 0 : blinking;
    if (QGuiApplication::styleHints()->cursorFlashTime() == wanted)
        return;
    QGuiApplication::styleHints()->setCursorFlashTime(wanted);
    if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget()); boxes.contains(focused)) {
        // The caret takes the new time when its box gets the focus again.
        focused->clearFocus();
        focused->setFocus();
    }
}

} // namespace

const QString wedit::ManagerNameOpens =
    QStringLiteral("Mananger Name is open, before Mananger Style in the Tab order: Shift+Tab goes to it.");

wedit::wedit() : Screen(QStringLiteral("Wrestler Editor"), TwipsSize(3405, 5625), Qt::black) {
    const QFont font = DesignFont("MS Sans Serif", 8.25, true);
    auto caption = [&](const char* name, const char* text, int x, int y, QWidget* buddy) {
        QLabel* label = AddLabel(this, QString::fromLatin1(text), TwipsPoint(x, y), font, Yellow);
        label->setBuddy(buddy);
        label->setObjectName(QString::fromLatin1(name));
    };
    auto textBox = [&](const QRect& box) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(box);
        edit->setMaxLength(static_cast<int>(LongestText)); // what one line of the roster file holds
        edit->installEventFilter(this);
        return edit;
    };

    // Built from the bottom of the stacking order up.
    Image1 = new Picture(this, QStringLiteral(":/pictures/wedit.svg"), TwipsRect(0, 0, 3420, 5640));
    Image1->setAccessibleName(QStringLiteral("An outdoor ring at night"));
    Text1 = textBox(TwipsRect(120, 360, 3135, 285));
    Text2 = textBox(TwipsRect(120, 960, 3135, 285));
    Text3 = textBox(TwipsRect(120, 1560, 615, 285));
    Text4 = textBox(TwipsRect(960, 1560, 615, 285));
    Combo1 = AddDropDown(this, TwipsRect(1800, 1560, 1455, 315));
    Combo2 = AddDropDown(this, TwipsRect(120, 2160, 3135, 315));
    Text5 = textBox(TwipsRect(120, 2760, 3135, 285));
    Combo3 = AddDropDown(this, TwipsRect(120, 3360, 3135, 315));
    Combo4 = AddDropDown(this, TwipsRect(120, 3960, 3135, 315));
    Text6 = textBox(TwipsRect(120, 4560, 3135, 285));
    // A manager name kept while the style is "None" stays in the disabled box and is saved: it is drawn
    // dark grey on the box's light grey, not in the style's faint disabled text colour.
    QPalette kept = Text6->palette();
    kept.setColor(QPalette::Disabled, QPalette::Text, QColor(48, 48, 48));
    Text6->setPalette(kept);
    caption("Label1", "Wrestler name:", 120, 120, Text1);
    caption("Label2", "Wrestler Abbreviation:", 120, 720, Text2);
    caption("Label3", "Weight:", 120, 1320, Text3);
    caption("Label4", "Height:", 960, 1320, Text4);
    caption("Label5", "Category:", 1800, 1320, Combo1);
    caption("Label6", "Style:", 120, 1920, Combo2);
    caption("Label7", "Finisher name:", 120, 2520, Text5);
    caption("Label8", "Finisher type:", 120, 3120, Combo3);
    caption("Label10", "Mananger Style:", 120, 3720, Combo4);
    caption("Label9", "Mananger Name:", 120, 4320, Text6);
    t = AddLabel(this, QString(), TwipsRect(120, 4920, 1695, 615), font, Qt::white,
                 Qt::AlignHCenter | Qt::AlignTop, true);
    // No name of its own: screen readers read the hint itself, and hear each new one.
    Command1 = AddButton(this, QStringLiteral("Save Wrestler"), TwipsRect(1920, 4920, 1335, 255));
    Command2 = AddButton(this, QStringLiteral("Back"), TwipsRect(1920, 5280, 1335, 255));
    NameControls({{Text1, "Text1"},
                  {Text2, "Text2"},
                  {Text3, "Text3"},
                  {Text4, "Text4"},
                  {Text5, "Text5"},
                  {Text6, "Text6"},
                  {Combo1, "Combo1"},
                  {Combo2, "Combo2"},
                  {Combo3, "Combo3"},
                  {Combo4, "Combo4"},
                  {t, "t"},
                  {Command1, "Command1"},
                  {Command2, "Command2"},
                  {Image1, "Image1"}});

    Text1->setAccessibleDescription(NameHint);
    Text2->setAccessibleDescription(AbbreviationHint);
    Text3->setAccessibleDescription(WeightHint);
    Text4->setAccessibleDescription(HeightHint);
    Text5->setAccessibleDescription(FinisherHint);
    Text6->setAccessibleDescription(ManagerHint +
                                    QStringLiteral(". Before Mananger Style in the Tab order."));

    const QList<QLineEdit*> boxes{Text1, Text2, Text3, Text4, Text5, Text6};
    for (QLineEdit* box : boxes) {
        connect(box, &QLineEdit::textChanged, this, [boxes] { KeepCaretStillOverLongTexts(boxes); });
    }
    KeepCaretStillOverLongTexts(boxes); // blinking again, whatever an earlier visit left

    // The manager name comes before the manager style, although it lies below it.
    QWidget* const order[] = {Text1, Text2,  Text3, Text4,  Combo1,   Combo2,
                              Text5, Combo3, Text6, Combo4, Command1, Command2};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    connect(Combo4, &QComboBox::currentIndexChanged, this, &wedit::Combo4_Click);
    connect(Command1, &QPushButton::clicked, this, &wedit::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &wedit::Command2_Click);
}

void wedit::Form_Load() {
    fill(Combo1, CodeTables::Category);
    fill(Combo2, CodeTables::Style);
    fill(Combo3, CodeTables::FinisherType);
    fill(Combo4, CodeTables::ManagerStyle);
    Combo4_Click(); // filling selected "None" before anything could see the change
    Text1->setFocus();
}

bool wedit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == Text1) {
            text1_GotFocus();
        } else if (watched == Text2) {
            Text2_GotFocus();
        } else if (watched == Text3) {
            Text3_GotFocus();
        } else if (watched == Text4) {
            Text4_GotFocus();
        } else if (watched == Text5) {
            Text5_GotFocus();
        } else if (watched == Text6) {
            Text6_GotFocus();
        }
    }
    return Screen::eventFilter(watched, event);
}

void wedit::Combo4_Click() {
    const bool none = Combo4->currentText() == QLatin1String("None");
    const bool opens = !none && !Text6->isEnabled();
    SetBaseColour(Text6, none ? LightGrey : QColor(255, 255, 255));
    Text6->setEnabled(!none);
    // The name box lies below the style but comes before it in the keyboard order: a player on the
    // style hears where it is.
    if (opens && Combo4->hasFocus()) {
        Say(Combo4, ManagerNameOpens);
    }
}

void wedit::text1_GotFocus() {
    t->setText(NameHint);
}

void wedit::Text2_GotFocus() {
    t->setText(AbbreviationHint);
}
void wedit::Text3_GotFocus() {
    t->setText(WeightHint);
}
void wedit::Text4_GotFocus() {
    t->setText(HeightHint);
}
void wedit::Text5_GotFocus() {
    t->setText(FinisherHint);
}
void wedit::Text6_GotFocus() {
    t->setText(ManagerHint);
}

void wedit::Command1_Click() {
    WrestlerRecord record;
    record.Name = Text1->text();
    record.Abbreviation = Text2->text();
    record.Weight = Text3->text();
    record.Height = Text4->text();
    record.Category = code(Combo1);
    record.Style = code(Combo2);
    record.FinisherName = Text5->text();
    record.FinisherType = code(Combo3);
    record.ManagerStyle = code(Combo4);
    record.ManagerName = Text6->text(); // also while the box is disabled
    if (const std::optional<QString> failure = AppendWrestler(record)) {
        // Nothing was saved: the boxes keep what was typed, so the user can try again.
        ShowMessage(*failure);
        return;
    }
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6}) {
        box->clear();
    }
    Say(Command1, QStringLiteral("Wrestler saved.")); // heard, not seen
}

void wedit::Command2_Click() {
    SwitchScreen(this, new Mains);
}
