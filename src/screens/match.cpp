#include "screens/match.h"

#include "app/messagebox.h"
#include "roster/listednames.h"
#include "screens/controls.h"
#include "screens/dropdownmodel.h"
#include "screens/hardcore.h"
#include "screens/look.h"
#include "screens/mains.h"
#include "screens/picture.h"
#include "screens/shapes.h"
#include "screens/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const MatchTypes[] = {"Barbed Wire",           "Double Hell",           "Spike Nails",
                                  "Exploding Cage",        "Eletrified Cage",       "Barbed Wire Cage",
                                  "Spidernet Trap",        "Fire Deathmatch",       "Barbed Wire-Tumbtacks",
                                  "Land Mine-Barbed Wire", "Barbed Wire-Time Bomb", "Scafold"};

const char* const Gimmicks[] = {
    "Normal(Pin/Submission)", "Submission Only", "First Blood", "Ladder", "KO", "I Quit"};

// The roster message the setup screen showed last: the same one is not shown again at every visit.
QString& LastRosterMessage() {
    static QString said;
    return said;
}

} // namespace

QString RosterMessageOnSetup(const ListedRoster& roster) {
    QStringList parts;
    if (roster.doubt) {
        parts.append(roster.doubt->message);
    }
    // A damaged tail is reported, and the whole records before it are offered all the same.
    if (roster.problem && !roster.names.isEmpty()) {
        parts.append(roster.problem->message);
    }
    return parts.join(QLatin1Char('\n'));
}

void ForgetShownRosterMessageForTesting() {
    LastRosterMessage().clear();
}

Match::Match(ListedRoster roster)
    : Screen(QStringLiteral("Match"), TwipsSize(5655, 3855), Qt::black), roster(std::move(roster)) {
    const QFont font = DesignFont("MS Sans Serif", 8.25, true);
    // Built from the bottom of the stacking order up.
    Image1 = new Picture(this, QStringLiteral(":/pictures/match.svg"), TwipsRect(0, 0, 5715, 3855));
    Image1->setAccessibleName(QStringLiteral("A wrestler leaping from the top rope"));
    auto* shape1 = new Shape(this, Shape::Kind::Rectangle, TwipsRect(0, 0, 5655, 3855), QColor());
    QLabel* label1 = AddLabel(this, QStringLiteral("Player:"), TwipsPoint(240, 120), font, Qt::white);
    Combo1 = AddDropDown(this, TwipsRect(240, 360, 2415, 315));
    QLabel* label2 = AddLabel(this, QStringLiteral("CPU:"), TwipsPoint(240, 840), font, Qt::white);
    Combo2 = AddDropDown(this, TwipsRect(240, 1080, 2415, 315));
    QLabel* label3 = AddLabel(this, QStringLiteral("Match:"), TwipsPoint(2880, 1800), font, Qt::white);
    Combo3 = AddDropDown(this, TwipsRect(2880, 2040, 2535, 315));
    QLabel* label4 = AddLabel(this, QStringLiteral("Gimmick:"), TwipsPoint(2880, 2520), font, Qt::white);
    Combo4 = AddDropDown(this, TwipsRect(2880, 2760, 2535, 315));
    QLabel* label5 =
        AddLabel(this,
                 QStringLiteral("Whatever you choose here will  take you to the exploding barbed "
                                "wire ladder match in this version"),
                 TwipsRect(360, 1800, 1935, 1035), font, Qt::white, Qt::AlignLeft | Qt::AlignTop, true);
    auto* line1 = new Line(this, TwipsPoint(2280, 2280), TwipsPoint(2760, 1920), Qt::white, 2);
    auto* line2 = new Line(this, TwipsPoint(2280, 2280), TwipsPoint(2760, 2640), Qt::white, 2);
    Command2 = AddButton(this, QStringLiteral("Back"), TwipsRect(3600, 3480, 855, 255));
    Command1 = AddButton(this, QStringLiteral("OK"), TwipsRect(4560, 3480, 855, 255));
    label1->setBuddy(Combo1);
    label2->setBuddy(Combo2);
    label3->setBuddy(Combo3);
    label4->setBuddy(Combo4);
    // The note is heard as the screen opens, after its title.
    setAccessibleDescription(label5->text());
    NameControls({{Image1, "Image1"},
                  {shape1, "Shape1"},
                  {label1, "Label1"},
                  {Combo1, "Combo1"},
                  {label2, "Label2"},
                  {Combo2, "Combo2"},
                  {label3, "Label3"},
                  {Combo3, "Combo3"},
                  {label4, "Label4"},
                  {Combo4, "Combo4"},
                  {label5, "Label5"},
                  {line1, "Line1"},
                  {line2, "Line2"},
                  {Command2, "Command2"},
                  {Command1, "Command1"}});

    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Combo3);
    setTabOrder(Combo3, Combo4);
    setTabOrder(Combo4, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, &Match::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Match::Command2_Click);
}

void Match::Form_Load() {
    // Said once: the player who has read it and goes on is not told again until the file says otherwise.
    if (const QString message = RosterMessageOnSetup(roster); message != LastRosterMessage()) {
        LastRosterMessage() = message;
        if (!message.isEmpty()) {
            ShowMessage(message);
        }
    }
    // One sort of the names as they were read, into an order of their records: both wrestlers' lists
    // show that one order through one model, which makes a row's text only when the row is drawn
    // (shortened to a length that draws quickly). OK loads the record listed at the chosen row.
    order = SortedOrder(roster.names);
    auto* wrestlers = new DropDownModel(
        static_cast<int>(order.size()), [this](int row) { return ShownHead(roster.names, order[row]); },
        [this](int row) { return roster.names.at(order[row]).head; }, this);
    Combo1->setModel(wrestlers);
    Combo2->setModel(wrestlers);
    const auto fixed = [this](const auto& texts) {
        return new DropDownModel(
            static_cast<int>(std::size(texts)), [&texts](int row) { return QString::fromLatin1(texts[row]); },
            {}, this);
    };
    Combo3->setModel(fixed(MatchTypes));
    Combo4->setModel(fixed(Gimmicks));
    Combo1->setCurrentIndex(0);
    // The computer starts on the second name; with a single wrestler, on that one.
    Combo2->setCurrentIndex(Combo2->count() > 1 ? 1 : 0);
    Combo3->setCurrentIndex(0);
    Combo4->setCurrentIndex(0);
    Combo1->setFocus();
}

void Match::Command1_Click() {
    std::optional<QString> failure = LoadListed(roster.names.at(order[Combo1->currentIndex()]), Player);
    if (!failure) {
        failure = LoadListed(roster.names.at(order[Combo2->currentIndex()]), Cpu);
    }
    if (failure) {
        // The roster changed since the lists were read: back to the menu, which reads it afresh.
        CloseScreen(this);
        ShowMessage(*failure);
        ShowScreen(new Mains);
        return;
    }
    SwitchScreen(this, new hardcore);
}

void Match::Command2_Click() {
    SwitchScreen(this, new Mains);
}
