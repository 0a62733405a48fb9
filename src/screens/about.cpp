/*
 * Builds a fixed credits screen in its constructor and leaves it through one of two buttons, both
 * of which lead to a new Mains screen. The order in which the labels are created carries meaning:
 * the object names and the spoken credits are both derived from a label's position among the
 * window's children. Inserting, removing or reordering a label therefore means adjusting the name
 * table and the pairing loop as well.
 */
#include "screens/about.h"

#include "app/commandline.h"
#include "app/messagebox.h"
#include "screens/controls.h"
#include "screens/look.h"
#include "screens/mains.h"
#include "screens/picture.h"
#include "screens/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <iterator>

// At 15 twips to a logical pixel, 4575 by 5010 twips is 305 by 334 pixels. The picture takes the
// same rectangle, so the two sizes must change together.
about::about() : Screen(QStringLiteral("Form1"), TwipsSize(4575, 5010), Qt::black) {
    const QColor yellow(255, 255, 0);
    const QFont role = DesignFont("MS Sans Serif", 8.25);
    const QFont bold = DesignFont("MS Sans Serif", 8.25, true);

    // Built from the bottom of the stacking order up.
    Image1 = new Picture(this, QStringLiteral(":/pictures/about.svg"), TwipsRect(0, 0, 4575, 5010));
    Image1->setAccessibleName(QStringLiteral("A wrestler on the corner ropes, one fist raised"));
    AddLabel(this, QStringLiteral("WIN"), TwipsPoint(1680, 120), DesignFont("Arial", 9.75, true), Qt::white);
    AddLabel(this, QStringLiteral("SKARNOX"), TwipsPoint(1920, 120), DesignFont("Arial", 18, true),
             QColor(255, 0, 0));
    AddLabel(this, QStringLiteral("Gorvisk Edition"), TwipsPoint(2640, 360), DesignFont("Arial", 9.75, true),
             yellow);
    AddLabel(this, QStringLiteral("Programmer:"), TwipsPoint(120, 840), role, Qt::white);
    AddLabel(this, QStringLiteral("\"Gorvisk\" Skarn Gorvisk"), TwipsPoint(120, 1080), bold, Qt::white);
    AddLabel(this, QStringLiteral("Compiler/Tester:"), TwipsPoint(120, 1440), role, Qt::white);
    AddLabel(this, QStringLiteral("\"Torchy\" Milo Brannock"), TwipsPoint(120, 1680), bold, Qt::white);
    AddLabel(this, QStringLiteral("Thanks to:"), TwipsPoint(120, 2040), role, Qt::white);
    AddLabel(this,
             QStringLiteral("The Beta Testers (full list soon), Rusty Vell, Dana Okoro, the Ladder Crew, "
                            "everyone on #skarnox, my family, friends, myself and you!"),
             TwipsRect(120, 2280, 4005, 795), bold, Qt::white, Qt::AlignHCenter | Qt::AlignTop, true);
    AddLabel(this, QStringLiteral("In Memory of:"), TwipsPoint(120, 3120), role, Qt::white);
    AddLabel(this, QStringLiteral("Old Jonas Hale and Big Marta Rusk"), TwipsPoint(120, 3360), bold,
             Qt::white);
    AddLabel(this, QStringLiteral("HomePage:"), TwipsPoint(120, 3720), role, Qt::white);
    Label13 = AddLabel(this, QStringLiteral("http://skarnox.example.org/"), TwipsPoint(120, 3960),
                       DesignFont("MS Sans Serif", 9.75, true, true), yellow);
    AddLabel(this, QStringLiteral("gorvisk@skarnox.example.org"), TwipsPoint(120, 4200), bold, Qt::white);
    Command1 = AddButton(this, QStringLiteral("You RULE!"), TwipsRect(1680, 4560, 1335, 375));
    Command2 = AddButton(this, QStringLiteral("You Suck"), TwipsRect(3120, 4560, 1335, 375));
    // The labels in the order made above, from the bottom of the stacking order up.
    const char* const labels[] = {"Label2", "Label1", "Label3",  "Label4",  "Label5",  "Label6",  "Label7",
                                  "Label8", "Label9", "Label10", "Label11", "Label12", "Label13", "Label14"};
    // Qt lists children in creation order until one is raised or lowered, so this lookup must come
    // before any restacking.
    const QList<QLabel*> made = findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // Both bounds matter: a label without a table entry stays unnamed, and a spare entry is never
    // used to index past the list.
    for (qsizetype i = 0; i < made.size() && i < qsizetype(std::size(labels)); ++i) {
        made[i]->setObjectName(QString::fromLatin1(labels[i]));
    }
    NameControls({{Image1, "Image1"}, {Command1, "Command1"}, {Command2, "Command2"}});
    // Screen readers hear what the screen is, and the credits as it opens: each role with its names.
    setAccessibleName(QStringLiteral("About Skarnox"));
    QStringList credits;
    // Indexes 0 to 2 are the title. With 14 labels the pairs run from (3, 4) to (11, 12), and
    // index 13 is left without a partner.
    for (qsizetype i = 3; i + 1 < made.size(); i += 2) {
        const QString role = made[i]->text();
        // A full stop is added only where the text does not already end in punctuation, such as
        // "!" or "/". back() needs a non-empty label text.
        credits.append(role + QLatin1Char(' ') + made[i + 1]->text() +
                       (made[i + 1]->text().back().isPunct() ? QString() : QStringLiteral(".")));
    }
    // With a fifteenth label the loop would already have paired the last one, so the count check
    // keeps it from being spoken twice.
    if (made.size() == qsizetype(std::size(labels))) {
        credits.append(made.last()->text() + QLatin1Char('.')); // the e-mail address
    }
    // The version is drawn nowhere on the screen; a screen reader finds it here, after the credits.
    setAccessibleDescription(QStringLiteral("WIN SKARNOX, Gorvisk Edition. ") + credits.join(u' ') +
                             QStringLiteral(" Skarnox version ") + QLatin1String(ProgramVersion()) +
                             QLatin1Char('.'));
    setTabOrder(Command1, Command2);
    // The window is not shown yet; Qt remembers the choice and gives this button the keyboard once
    // the window becomes active.
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &about::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &about::Command2_Click);
}

void about::Command1_Click() {
    SwitchScreen(this, new Mains);
}

// CloseScreen hides this screen at once but defers its destruction until the handler ends, so the
// following calls may still run. The message box blocks until dismissed, hence the new screen
// appears only afterwards.
void about::Command2_Click() {
    CloseScreen(this);
    ShowMessage(QString::fromLatin1(YouSuckMessage));
    ShowScreen(new Mains);
}
