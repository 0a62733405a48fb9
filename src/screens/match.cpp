#include "screens/match.h"

#include "runtime/messagebox.h"
#include "screens/controls.h"
#include "screens/hardcore.h"
#include "screens/mains.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

const char* const MatchTypes[] = {"Barbed Wire",           "Double Hell",           "Spike Nails",
                                  "Exploding Cage",        "Eletrified Cage",       "Barbed Wire Cage",
                                  "Spidernet Trap",        "Fire Deathmatch",       "Barbed Wire-Tumbtacks",
                                  "Land Mine-Barbed Wire", "Barbed Wire-Time Bomb", "Scafold"};

const char* const Gimmicks[] = {
    "Normal(Pin/Submission)", "Submission Only", "First Blood", "Ladder", "KO", "I Quit"};

} // namespace

QStringList SortedIgnoringCase(QStringList names) {
    // Simple case folding maps each character to one, so comparing folded names orders them exactly as
    // the case-insensitive comparison does. Each name is folded once, into one buffer for all of them,
    // and its first sixteen folded characters are packed into the key itself, four to a number, with
    // character 0 after the end (a shorter name sorts first). Most comparisons are then settled without
    // leaving the keys; equal heads go on to the whole folded names.
    struct Key {
        std::array<std::uint64_t, 4> head{};
        qsizetype begin;
        qsizetype length;
        QString name;
    };
    qsizetype total = 0;
    for (const QString& name : names) {
        total += name.size();
    }
    QString folded(total, Qt::Uninitialized);
    QChar* out = folded.data();
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(names.size()));
    for (QString& name : names) {
        QChar* const begin = out;
        if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSurrogate(); })) {
            // Characters beyond the 16-bit range fold as pairs; the roster's code page has none.
            const QString pairs = name.toCaseFolded();
            out = std::copy(pairs.begin(), pairs.end(), out);
        } else {
            out = std::transform(name.cbegin(), name.cend(), out, [](QChar c) {
                const char16_t u = c.unicode();
                if (u >= 0x80) {
                    return c.toCaseFolded();
                }
                return QChar(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
            });
        }
        Key key{{}, begin - folded.constData(), out - begin, std::move(name)};
        for (qsizetype k = 0; k < 16; ++k) {
            std::uint64_t& word = key.head[static_cast<std::size_t>(k / 4)];
            word = word << 16 | (k < key.length ? begin[k].unicode() : 0u);
        }
        keys.push_back(std::move(key));
    }
    const QStringView all(folded);
    std::stable_sort(keys.begin(), keys.end(), [all](const Key& a, const Key& b) {
        // Word by word: comparing the arrays whole goes through memcmp, which is slower here.
        for (std::size_t w = 0; w < a.head.size(); ++w) {
            if (a.head[w] != b.head[w]) {
                return a.head[w] < b.head[w];
            }
        }
        return all.sliced(a.begin, a.length) < all.sliced(b.begin, b.length);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (Key& key : keys) {
        sorted.append(std::move(key.name));
    }
    return sorted;
}

Match::Match(RosterNames roster)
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
    // A damaged tail is reported, and the whole records before it are offered all the same.
    if (roster.problem && !roster.names.isEmpty()) {
        ShowMessage(roster.problem->message);
    }
    // One sort, and each list takes the sorted names whole, without an item object per name: a big
    // roster opens quickly. Both models share the one list of names until one of them changes.
    // The names are moved out: the screen does not need them again. The lists show each name shortened
    // to a length that draws quickly and keep the full name as the item's data, which OK loads by.
    const QStringList sorted = SortedIgnoringCase(std::move(roster.names));
    Combo1->setModel(new ShownTextModel(sorted, Combo1));
    Combo2->setModel(new ShownTextModel(sorted, Combo2));
    for (const char* type : MatchTypes) {
        Combo3->addItem(QString::fromLatin1(type));
    }
    for (const char* gimmick : Gimmicks) {
        Combo4->addItem(QString::fromLatin1(gimmick));
    }
    Combo1->setCurrentIndex(0);
    // The computer starts on the second name; with a single wrestler, on that one.
    Combo2->setCurrentIndex(Combo2->count() > 1 ? 1 : 0);
    Combo3->setCurrentIndex(0);
    Combo4->setCurrentIndex(0);
    Combo1->setFocus();
}

void Match::Command1_Click() {
    std::optional<QString> failure = LoadParticipant(Combo1->currentData().toString(), Player);
    if (!failure) {
        failure = LoadParticipant(Combo2->currentData().toString(), Cpu);
    }
    CloseScreen(this);
    if (failure) {
        // The roster changed since the lists were read: back to the menu, which reads it afresh.
        ShowMessage(*failure);
        ShowScreen(new Mains);
        return;
    }
    ShowScreen(new hardcore);
}

void Match::Command2_Click() {
    CloseScreen(this);
    ShowScreen(new Mains);
}
