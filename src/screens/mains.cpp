/*
 * Builds the main menu in stacked layers and acts on its four entries. An entry is an oval, a
 * painted caption and, on top, an empty click area with the oval's box, whose signals lead to the
 * click and mouse-move handlers. Enter joins the same click path through the event filter. Match
 * reads the roster first and opens the setup screen only when there is at least one name;
 * otherwise a message says why and the menu stays.
 */
#include "screens/mains.h"

#include "app/messagebox.h"
#include "app/programend.h"
#include "app/unread.h"
#include "roster/listednames.h"
#include "roster/roster.h"
#include "screens/about.h"
#include "screens/clicklabel.h"
#include "screens/controls.h"
#include "screens/look.h"
#include "screens/match.h"
#include "screens/picture.h"
#include "screens/shapes.h"
#include "screens/twips.h"
#include "screens/wedit.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

// Yellow is an oval's resting fill and Red its fill under the pointer; two of the title labels use
// them too.
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

} // namespace

// Twips become pixels by (twips + 7) / 15, so the window is 481 by 335 pixels and the picture 479
// by 334: a thin black edge remains at the right and bottom.
Mains::Mains()
    : Screen(QStringLiteral("WinSkarnox: Gorvisk Edition - v0.666"), TwipsSize(7215, 5025), Qt::black) {
    // Built from the bottom of the stacking order up: later controls lie above earlier ones.
    Image1 = new Picture(this, QStringLiteral(":/pictures/mains.svg"), TwipsRect(0, 0, 7185, 5010));
    Label2 = AddLabel(this, QStringLiteral("WIN"), TwipsPoint(4440, 240), DesignFont("Arial", 9.75, true),
                      Qt::white);
    // The ovals are numbered from the top of the window down: Shape1 belongs to Match, Shape2 to
    // Editor, Shape3 to About and Shape4 to Exit.
    Shape4 = new Shape(this, Shape::Kind::Oval, TwipsRect(240, 3960, 1455, 495), Yellow);
    Shape3 = new Shape(this, Shape::Kind::Oval, TwipsRect(240, 2760, 1455, 495), Yellow);
    Shape2 = new Shape(this, Shape::Kind::Oval, TwipsRect(240, 1560, 1455, 495), Yellow);
    Shape1 = new Shape(this, Shape::Kind::Oval, TwipsRect(240, 360, 1455, 495), Yellow);
    const QFont caption = DesignFont("MS Sans Serif", 9.75, true);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    Label5 = AddLabel(this, QStringLiteral("Editor"), TwipsRect(360, 1680, 1215, 255), caption, {}, centred,
                      false);
    Label6 =
        AddLabel(this, QStringLiteral("About"), TwipsRect(360, 2880, 1215, 255), caption, {}, centred, false);
    Label7 =
        AddLabel(this, QStringLiteral("Exit"), TwipsRect(360, 4080, 1215, 255), caption, {}, centred, false);
    Label4 =
        AddLabel(this, QStringLiteral("Match"), TwipsRect(360, 480, 1215, 255), caption, {}, centred, false);
    Label8 = AddLabel(this, QStringLiteral("Created by: Skarn Gorvisk"), TwipsPoint(4920, 4800),
                      DesignFont("Arial", 8.25, true), Qt::white);
    Label1 =
        AddLabel(this, QStringLiteral("SKARNOX"), TwipsPoint(4680, 240), DesignFont("Arial", 18, true), Red);
    Label3 = AddLabel(this, QStringLiteral("Gorvisk Edition"), TwipsPoint(5400, 480),
                      DesignFont("Arial", 9.75, true), Yellow);
    // Created last, so they lie above the captions and ovals. Each repeats the box of its oval
    // (Label9 that of Shape1, through to Label12 and Shape4); move or resize both together, or the
    // clickable area no longer fits what is drawn.
    Label9 = new ClickLabel(this, QString(), TwipsRect(240, 360, 1455, 495));
    Label10 = new ClickLabel(this, QString(), TwipsRect(240, 1560, 1455, 495));
    Label11 = new ClickLabel(this, QString(), TwipsRect(240, 2760, 1455, 495));
    Label12 = new ClickLabel(this, QString(), TwipsRect(240, 3960, 1455, 495));
    // The painted captions are read as the entries they lie on: flat review reads each entry once.
    for (QLabel* caption : {Label4, Label5, Label6, Label7}) {
        HideFromScreenReaders(caption);
    }
    // The click areas have no text of their own, so their spoken names must be set here.
    Label9->setAccessibleName(QStringLiteral("Match"));
    Label10->setAccessibleName(QStringLiteral("Editor"));
    Label11->setAccessibleName(QStringLiteral("About"));
    Label12->setAccessibleName(QStringLiteral("Exit"));
    Image1->setAccessibleName(QStringLiteral("A wrestling ring in a packed arena"));
    // Listed from the top of the stacking order down, the exact reverse of the order of creation.
    NameControls({{Label12, "Label12"},
                  {Label11, "Label11"},
                  {Label10, "Label10"},
                  {Label9, "Label9"},
                  {Label3, "Label3"},
                  {Label1, "Label1"},
                  {Label8, "Label8"},
                  {Label4, "Label4"},
                  {Label7, "Label7"},
                  {Label6, "Label6"},
                  {Label5, "Label5"},
                  {Shape1, "Shape1"},
                  {Shape2, "Shape2"},
                  {Shape3, "Shape3"},
                  {Shape4, "Shape4"},
                  {Label2, "Label2"},
                  {Image1, "Image1"}});

    // The entries take the focus from the keyboard only (a click works as ever and moves no focus), in
    // the order shown. Space presses the focused one, as any button; Enter too (eventFilter).
    for (ClickLabel* entry : {Label9, Label10, Label11, Label12}) {
        entry->setFocusPolicy(Qt::TabFocus);
        entry->installEventFilter(this);
    }
    // Each call puts its second widget right after its first, so the chain has to be built from
    // the front.
    setTabOrder(Label9, Label10);
    setTabOrder(Label10, Label11);
    setTabOrder(Label11, Label12);
    Label9->setFocus();

    connect(Label9, &ClickLabel::clicked, this, &Mains::Label9_Click);
    connect(Label10, &ClickLabel::clicked, this, &Mains::Label10_Click);
    connect(Label11, &ClickLabel::clicked, this, &Mains::Label11_Click);
    connect(Label12, &ClickLabel::clicked, this, &Mains::Label12_Click);
    connect(Label9, &ClickLabel::mouseMoved, this, &Mains::Label9_MouseMove);
    connect(Label10, &ClickLabel::mouseMoved, this, &Mains::Label10_MouseMove);
    connect(Label11, &ClickLabel::mouseMoved, this, &Mains::Label11_MouseMove);
    connect(Label12, &ClickLabel::mouseMoved, this, &Mains::Label12_MouseMove);
    connect(Image1, &Picture::mouseMoved, this, &Mains::Image1_MouseMove);
}

bool Mains::eventFilter(QObject* watched, QEvent* event) {
    // Null for a watched object that is not a ClickLabel; its events go straight to the base
    // class.
    auto* entry = qobject_cast<ClickLabel*>(watched);
    if (entry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one on the keypad. Returning true ends the key's
        // handling here, which matters because the click may already have switched screens.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            entry->click();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

QString NoWrestlersMessage(const QString& problem) {
    // Named, so that a player whose roster lies in a data folder learns where it is.
    const QString message =
        QStringLiteral(
            "There are no wrestlers yet in the roster file %1. Create them in the Editor on the main menu.")
            .arg(RosterPath());
    // The problem, if there is one, gets the first line. It is joined on after arg() has run, so a
    // percent sign in it is left alone.
    return problem.isEmpty() ? message : problem + QLatin1Char('\n') + message;
}

QString UnreadableRosterMessage(const QString& problem) {
    // Expects a problem that is not empty, as the text added to it starts with a line end.
    return problem + QStringLiteral("\nIts wrestlers cannot be listed until the game can read it.");
}

// Reads the roster again at every click, so the answer follows the file as it is now.
void Mains::Label9_Click() {
    // Without a whole record the setup screen could offer no one: say so and keep the menu.
    ListedRoster roster = ReadListedNames();
    // With at least one name, a doubt or problem is not shown here: it travels inside the roster
    // to Match, which reports it in Form_Load.
    if (roster.names.isEmpty()) {
        // Another encoding is said first: it is why the file reads as no whole wrestler.
        const QString doubt = roster.doubt ? roster.doubt->message + QLatin1Char('\n') : QString();
        if (roster.problem && roster.problem->kind == RosterProblem::Kind::Unreadable) {
            // It may hold any number of wrestlers: say only that it cannot be read, and why.
            ShowMessage(doubt + UnreadableRosterMessage(roster.problem->message));
            return;
        }
        // The test for no problem comes first, so the kind is read only when there is one. A
        // missing or empty file gets the plain message; another kind of problem is put before it,
        // giving up to three parts in order: doubt, problem, advice.
        const bool nothingSaved = !roster.problem || roster.problem->kind == RosterProblem::Kind::Missing ||
                                  roster.problem->kind == RosterProblem::Kind::Empty;
        ShowMessage(doubt + NoWrestlersMessage(nothingSaved ? QString() : roster.problem->message));
        Label10->setFocus(Qt::OtherFocusReason); // the Editor, which the message points to
        return;
    }
    // The roster is handed over, not to be used here afterwards. Match relies on it holding a
    // name: its OK button looks up the record at the selected row.
    SwitchScreen(this, new Match(std::move(roster)));
}

void Mains::Label10_Click() {
    SwitchScreen(this, new wedit);
}

void Mains::Label11_Click() {
    SwitchScreen(this, new about);
}

void Mains::Label12_Click() {
    EndProgram();
}

// Colours its own oval only; one that is already red stays so until the pointer moves over the
// picture.
void Mains::Label9_MouseMove() {
    Shape1->setFillColor(Red);
}
void Mains::Label10_MouseMove() {
    Shape2->setFillColor(Red);
}
void Mains::Label11_MouseMove() {
    Shape3->setFillColor(Red);
}
void Mains::Label12_MouseMove() {
    Shape4->setFillColor(Red);
}

// Resets all four, since nothing records which oval is red. The gaps between the entries show the
// picture, so a pointer moving through one passes here.
void Mains::Image1_MouseMove() {
    Shape1->setFillColor(Yellow);
    Shape2->setFillColor(Yellow);
    Shape3->setFillColor(Yellow);
    Shape4->setFillColor(Yellow);
}
