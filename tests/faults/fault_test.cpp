// Every call of a save failed, killed at, cut short or hit by a power loss, from each starting state; and
// a reader listing while a save runs, and a save running while a reader opens the roster. Each case is
// followed by a clean reader and a clean save, and every rule of "No half wrestler, ever" is checked:
// - no byte of a whole record already in the file is ever changed or removed;
// - no half record is ever listed, loaded or built on by a later save;
// - a save reported as done is whole and on the disk, wherever its name lives (a power loss after it);
// - what the game cannot read it does not delete; it writes only under a note on the disk that covers
//   the write, removes a note only once the file holds on the disk the record whole or none of it, and
//   a note that cannot be made or read stops the save, or the listing, with a message naming the file;
// - every message says what the file now holds, and a message about the roster gives its path.
#include "fakefiles.h"

#include "files/savenote.h"
#include "roster/listednames.h"
#include "roster/roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using fake::Node;
using fake::TheWorld;

const QByteArray Folder = "/game";
const QByteArray Roster = "/game/wrs.dat";
const QByteArray Elsewhere = "/data/wrs.dat"; // where a link from the game's folder leads

constexpr int FaultedProcess = 7;
constexpr int ReaderProcess = 20;
constexpr int SaverProcess = 21;

WrestlerRecord Record(const char* name) {
    WrestlerRecord record;
    record.Name = QString::fromLatin1(name);
    record.Abbreviation = QStringLiteral("A");
    record.Weight = QStringLiteral("1");
    record.Height = QStringLiteral("2");
    record.FinisherName = QStringLiteral("F");
    record.ManagerName = QString::fromLatin1(name).toLower();
    return record;
}

// A record's bytes as a save writes them.
QByteArray BytesOf(const char* name) {
    return QByteArray(name) + "\r\nA\r\n1\r\n2\r\n0\r\n0\r\nF\r\n0\r\n0\r\n" + QByteArray(name).toLower() +
           "\r\n";
}

// Every record a case may see, by name: the old ones, the one an earlier save left unfinished, the one
// the faulted save writes, the ones other programs save meanwhile, and the clean save's.
const char* const Known[] = {"Old1", "Old2", "Cut", "Faulted", "Other", "Clean"};

struct Start {
    const char* what;
    std::function<void()> build;
    QByteArray real = Roster;      // the roster's real path, where its note lies
    QByteArray whole;              // the bytes of whole records at the start, which must stay
    QByteArray completed;          // the roster once the unfinished "Cut" is completed; empty when none is
    const char* refused = nullptr; // every save and listing is refused, saying this
    bool listingRefused = false;
};

QByteArray NoteFor(int node, const QByteArray& before, const QByteArray& record) {
    return EncodeSaveNote(
        {{1, static_cast<std::uint64_t>(node)}, before.size(), before.size() + record.size(), record});
}

const QByteArray Whole2 = BytesOf("Old1") + BytesOf("Old2");

std::vector<Start> Starts() {
    std::vector<Start> starts;
    starts.push_back({"a new roster", [] { fake::MakeFolder(Folder); }});
    starts.push_back({"whole records", [] { fake::MakeFile(Roster, Whole2); }, Roster, Whole2});
    starts.push_back(
        {"no final CR LF", [] { fake::MakeFile(Roster, Whole2.chopped(2)); }, Roster, Whole2.chopped(2)});
    starts.push_back({"a cut-short save with its note left",
                      [] {
                          const int node = fake::MakeFile(Roster, Whole2 + BytesOf("Cut").left(17));
                          fake::MakeFile(Roster + ".saving", NoteFor(node, Whole2, BytesOf("Cut")));
                      },
                      Roster, Whole2, Whole2 + BytesOf("Cut")});
    starts.push_back({"a cut-short save whose unflushed bytes a power loss left as zeros, its note left",
                      [] {
                          const QByteArray cut = BytesOf("Cut");
                          const int node = fake::MakeFile(Roster, Whole2 + cut.left(20) +
                                                                      QByteArray(cut.size() - 20, '\0'));
                          fake::MakeFile(Roster + ".saving", NoteFor(node, Whole2, cut));
                      },
                      Roster, Whole2, Whole2 + BytesOf("Cut")});
    starts.push_back({"a stale note beside a whole record",
                      [] {
                          const int node = fake::MakeFile(Roster, Whole2 + BytesOf("Cut"));
                          fake::MakeFile(Roster + ".saving", NoteFor(node, Whole2, BytesOf("Cut")));
                      },
                      Roster, Whole2 + BytesOf("Cut")});
    starts.push_back({"a stale note beside a whole record whose final CR LF an editor dropped",
                      [] {
                          const int node = fake::MakeFile(Roster, Whole2 + BytesOf("Cut").chopped(2));
                          fake::MakeFile(Roster + ".saving", NoteFor(node, Whole2, BytesOf("Cut")));
                      },
                      Roster, Whole2 + BytesOf("Cut").chopped(2), Whole2 + BytesOf("Cut")});
    starts.push_back({"the roster reached through a symlink from another folder",
                      [] {
                          fake::MakeFile(Elsewhere, Whole2);
                          fake::MakeLink(Roster, Elsewhere);
                      },
                      Elsewhere, Whole2});
    starts.push_back({"a cut-short save through a symlink, its note beside the real file",
                      [] {
                          const int node = fake::MakeFile(Elsewhere, Whole2 + BytesOf("Cut").left(30));
                          fake::MakeFile(Elsewhere + ".saving", NoteFor(node, Whole2, BytesOf("Cut")));
                          fake::MakeLink(Roster, Elsewhere);
                      },
                      Elsewhere, Whole2, Whole2 + BytesOf("Cut")});
    starts.push_back({"a new roster through a dangling symlink into another folder",
                      [] {
                          fake::MakeFolder("/data");
                          fake::MakeLink(Roster, Elsewhere);
                      },
                      Elsewhere});
    starts.push_back({"the roster reached through a hard link from another folder",
                      [] {
                          fake::MakeFile(Elsewhere, Whole2);
                          fake::MakeHardLink(Roster, Elsewhere);
                      },
                      Roster,
                      Whole2,
                      {},
                      "2 names (hard links)",
                      true});
    starts.push_back({"a cut-short save whose note this player cannot read",
                      [] {
                          const int node = fake::MakeFile(Roster, Whole2 + BytesOf("Cut").left(17));
                          const int note =
                              fake::MakeFile(Roster + ".saving", NoteFor(node, Whole2, BytesOf("Cut")));
                          fake::NodeOf(note).readable = false;
                      },
                      Roster,
                      Whole2,
                      {},
                      "cannot be read: Permission denied",
                      true});
    starts.push_back({"a folder that takes no new file",
                      [] {
                          fake::MakeFile(Roster, Whole2);
                          fake::NodeOf(fake::NodeAt(Folder)).writable = false;
                      },
                      Roster,
                      Whole2,
                      {},
                      "cannot be made beside the roster file"});
    return starts;
}

std::optional<QByteArray> RosterBytes(const Start& start) {
    const int node = fake::NodeAt(start.real);
    if (!node || fake::NodeOf(node).kind != Node::Kind::File)
        return std::nullopt;
    return fake::NodeOf(node).data;
}

template <typename Call> auto As(int process, Call call) {
    const int was = TheWorld().process;
    TheWorld().process = process;
    struct Back {
        int was;
        ~Back() { TheWorld().process = was; }
    } back{was};
    return call();
}

// The known records that bytes hold one after the other, after the start's whole records (and the line
// end a last line without one gets); nothing when anything else is there.
std::optional<QStringList> RecordsAfter(const Start& start, const QByteArray& bytes) {
    if (!bytes.startsWith(start.whole))
        return std::nullopt;
    qsizetype at = start.whole.size();
    if (!start.whole.isEmpty() && !start.whole.endsWith('\n') && at < bytes.size()) {
        if (bytes.mid(at, 2) != "\r\n")
            return std::nullopt;
        at += 2;
    }
    QStringList names;
    while (at < bytes.size()) {
        bool found = false;
        for (const char* name : Known) {
            const QByteArray record = BytesOf(name);
            if (bytes.mid(at, record.size()) == record && !names.contains(QLatin1String(name))) {
                names << QString::fromLatin1(name);
                at += record.size();
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return names;
}

// What the setup screen lists, through the game's own lister, as one list in file order.
struct Listing {
    QList<ListedName> names;
    std::optional<RosterProblem> problem;
};

Listing ReadListing() {
    const ListedRoster roster = ReadListedNames();
    Listing listing{{}, roster.problem};
    for (qsizetype i = 0; i < roster.names.size(); ++i)
        listing.names.append(roster.names.at(i));
    return listing;
}

// A listing lists only whole records: each listed name's record is in the file where it was listed, as
// a save wrote it, and the last one loads.
std::string CheckListing(const Start& start, const Listing& listed, bool mayBeLocked) {
    const auto bytes = RosterBytes(start);
    if (listed.problem && mayBeLocked && listed.problem->message.contains(QStringLiteral("kept locked")))
        return listed.names.isEmpty() ? "" : "a locked listing listed names";
    if (start.listingRefused) {
        if (!listed.names.isEmpty() || !listed.problem ||
            !listed.problem->message.contains(QString::fromLatin1(start.refused)))
            return "a refused listing went ahead: " +
                   (listed.problem ? listed.problem->message.toStdString() : "");
        return "";
    }
    if (listed.problem && mayBeLocked && listed.problem->message.contains(QStringLiteral("kept locked")))
        return listed.names.isEmpty() ? "" : "a locked listing listed names";
    for (const ListedName& name : listed.names) {
        const QByteArray record = BytesOf(name.head.toLatin1().constData());
        // The last one may lack its final CR LF, as the file had it; the reader stops before what follows.
        if (!bytes || (bytes->mid(name.offset, record.size()) != record &&
                       bytes->mid(name.offset, record.size() - 2) != record.chopped(2)))
            return "listed " + name.head.toStdString() + ", which is not a whole record there";
        if (name.head == QStringLiteral("Old1") || name.head == QStringLiteral("Old2"))
            continue;
        if (!std::count(std::begin(Known), std::end(Known), name.head.toLatin1()))
            return "listed a stranger";
    }
    // A first save killed after making the file leaves it empty, and the list says so.
    // One killed inside its write leaves part of its record, which the list says it skips.
    const bool madeEmpty =
        start.whole.isEmpty() && bytes &&
        (bytes->isEmpty() ||
         (listed.problem && listed.problem->message.contains(QStringLiteral("holds only part"))));
    if (listed.problem && listed.problem->kind != RosterProblem::Kind::Missing &&
        !(madeEmpty && listed.problem->kind == RosterProblem::Kind::Empty))
        return "the listing has a problem: " + listed.problem->message.toStdString();
    if (!listed.names.isEmpty()) {
        Participant loaded;
        if (const auto why = LoadListed(listed.names.last(), loaded))
            return "the last listed record does not load: " + why->toStdString();
        if (loaded.ManagerName != listed.names.last().head.toLower())
            return "the last listed record loads other fields";
    }
    return "";
}

// What a failed save says the file now holds, against what it holds. before: the roster before the save.
std::string CheckMessage(const Start& start, const QString& message,
                         const std::optional<QByteArray>& before) {
    const auto after = RosterBytes(start);
    if (!message.contains(QString::fromLatin1(Roster)))
        return "the message does not give the roster's path: " + message.toStdString();
    // The file the message speaks of: with the unfinished record completed first, when it says so.
    std::optional<QByteArray> base = before;
    if (message.contains(QStringLiteral("completed from its save note")))
        base = start.completed;
    const QByteArray faulted = BytesOf("Faulted");
    // What the save appended to: the file before, or none (then it made the file).
    const QByteArray from = base.value_or(QByteArray());
    const QByteArray lead =
        base && !base->isEmpty() && !base->endsWith('\n') ? QByteArray("\r\n") : QByteArray();
    struct Said {
        const char* words;
        std::function<bool()> holds;
    };
    const Said said[] = {
        {"the roster file was made and is left empty, unless a power cut brings the part back",
         [&] { return !before && after && after->isEmpty(); }},
        {"but the roster file was made and is left empty",
         [&] { return !before && after && after->isEmpty(); }},
        {"The roster file was made and is left empty", [&] { return !before && after && after->isEmpty(); }},
        {"the file ends with part of this wrestler",
         [&] {
             // Of what the save appends: the line end a last line without one gets, then the record.
             const QByteArray appended = lead + faulted;
             return after && after->startsWith(from) && after->size() > from.size() &&
                    appended.startsWith(after->sliced(from.size())) &&
                    after->size() < from.size() + appended.size();
         }},
        {"The wrestler is in the file but may not last", [&] { return after == from + lead + faulted; }},
        {"the file still ends with that part",
         [&] {
             // Perhaps more of it than before, and never the zeros.
             const QByteArray cut = BytesOf("Cut");
             return after == before ||
                    (after && after->startsWith(Whole2) && after->size() < Whole2.size() + cut.size() &&
                     cut.startsWith(after->sliced(Whole2.size())));
         }},
        {"unless a power cut brings the part back", [&] { return after == base; }},
        {"the file is as it was", [&] { return after == base; }},
        {"The file is as it was", [&] { return after == base; }},
        {"the file and the note are as they were", [&] { return after == base; }},
        {"Nothing of this wrestler was written; the file now holds", [&] { return after == base; }},
        {"Nothing was written.", [&] { return after == base; }},
    };
    for (const Said& s : said)
        if (message.contains(QString::fromLatin1(s.words)))
            return s.holds() ? ""
                             : "the message says \"" + std::string(s.words) +
                                   "\", but the file differs: " + message.toStdString();
    return "the message does not say what the file holds: " + message.toStdString();
}

// A save that a full disk or a used-up quota stopped says to free space, never to ask for a permission.
std::string CheckAdvice(const QString& message, const std::optional<fake::Fault>& fault) {
    if (!fault || (fault->reason != ENOSPC && fault->reason != EDQUOT) ||
        !message.contains(platform::SystemReason(fault->reason)) ||
        message.contains(QStringLiteral("cannot be read")))
        return "";
    if (!message.contains(QStringLiteral(": free some")))
        return "a full disk does not say to free space: " + message.toStdString();
    if (message.contains(QStringLiteral("must be able to")) ||
        message.contains(QStringLiteral("must be allowed")))
        return "a full disk gets the advice for a permission: " + message.toStdString();
    return "";
}

// The rules the double checks at every change of a file and removal of a name.
void WatchTheRules(const Start& start) {
    TheWorld().check = [&start](const char* what, int node) {
        const int roster = fake::NodeAt(start.real);
        if (roster && !fake::NodeOf(roster).data.startsWith(start.whole))
            fake::TheWorld().broken = std::string("a whole record's bytes changed at: ") + what;
        const int noteNode = fake::NodeAt(start.real + ".saving");
        std::optional<SaveNote> note;
        bool durable = false;
        if (noteNode) {
            const Node& n = fake::NodeOf(noteNode);
            note = DecodeSaveNote(n.durable);
            const Node& folder = fake::NodeOf(fake::NodeAt(FolderOf(start.real)));
            durable = n.durable == n.data && !folder.history.count("wrs.dat.saving");
        }
        const bool isNote = note && note->file.inode == static_cast<std::uint64_t>(roster);
        if (QByteArray(what) == "change" && node == roster && roster) {
            // Written only under a note on the disk that covers every byte from its size before on.
            const QByteArray& data = fake::NodeOf(roster).data;
            if (!isNote || !durable || data.size() < note->before || data.size() > note->after ||
                !note->bytes.startsWith(data.sliced(note->before)))
                fake::TheWorld().broken = "the roster changed without a note on the disk covering it";
        }
        if (QByteArray(what).startsWith("remove ") && node == noteNode && isNote) {
            // Removed once the disk holds the record whole, or none of it.
            const Node& r = fake::NodeOf(roster);
            if (r.data != r.durable ||
                (r.data.size() > note->before && r.data.mid(note->before, note->bytes.size()) != note->bytes))
                fake::TheWorld().broken = "a note was removed while the disk may hold part of its record";
        }
    };
}

struct Tally {
    long long cases = 0;
    long long powerLosses = 0;  // cases that are a state a power loss left
    std::size_t mostStates = 0; // the most states one power loss left
};

// After a fault: the rules, a clean reader and a clean save. saidDone: the faulted save reported success.
std::string CheckAfter(const Start& start, bool saidDone) {
    if (!TheWorld().broken.empty())
        return TheWorld().broken;
    const auto bytes = RosterBytes(start);
    if (bytes && !bytes->startsWith(start.whole))
        return "a whole record's bytes changed";
    const Listing listed = As(ReaderProcess, [] { return ReadListing(); });
    if (auto problem = CheckListing(start, listed, false); !problem.empty())
        return "clean reader: " + problem;
    if (saidDone && !(start.refused) &&
        std::none_of(listed.names.begin(), listed.names.end(),
                     [](const ListedName& n) { return n.head == QStringLiteral("Faulted"); }))
        return "a save reported as done is not listed";
    const auto refused = As(SaverProcess, [] { return AppendWrestler(Record("Clean")); });
    if (!TheWorld().broken.empty())
        return "clean save: " + TheWorld().broken;
    if (start.refused) {
        if (!refused || !refused->contains(QString::fromLatin1(start.refused)))
            return "the clean save was not refused as it should be: " +
                   (refused ? refused->toStdString() : "saved");
        if (RosterBytes(start) != bytes)
            return "a refused clean save changed the roster";
        return "";
    }
    if (refused)
        return "the clean save failed: " + refused->toStdString();
    const auto after = RosterBytes(start);
    const auto records = after ? RecordsAfter(start, *after) : std::nullopt;
    if (!records)
        return "after the clean save the roster is not whole known records";
    if (records->isEmpty() || records->last() != QStringLiteral("Clean"))
        return "the clean save is not last";
    if (saidDone && !records->contains(QStringLiteral("Faulted")))
        return "a save reported as done is gone after the clean save";
    if (fake::NodeAt(start.real + ".saving"))
        return "a note is left after the clean save";
    const Listing relisted = As(ReaderProcess, [] { return ReadListing(); });
    QStringList names = {};
    for (const ListedName& name : relisted.names)
        names << name.head;
    QStringList expected;
    for (const QByteArray& line : start.whole.split('\n'))
        if (line.startsWith("Old"))
            expected << QString::fromLatin1(line.chopped(line.endsWith('\r') ? 1 : 0));
    if (start.whole.contains("Cut\r\n"))
        expected << QStringLiteral("Cut");
    expected += *records;
    if (relisted.problem || names != expected)
        return "the roster does not list its whole records after the clean save: " +
               names.join(',').toStdString();
    return "";
}

class Faults : public ::testing::TestWithParam<int> {};

// The faulted operation: a save of "Faulted".
std::optional<QString> FaultedSave() {
    return As(FaultedProcess, [] { return AppendWrestler(Record("Faulted")); });
}

// Runs one case from the start state, and checks it; the power loss outcomes check every state it leaves.
void RunCase(const Start& start, const fake::FileSystem& initial, const std::optional<fake::Fault>& fault,
             Tally& tally, const std::string& what) {
    fake::Reset();
    TheWorld().fs = initial;
    TheWorld().faultedProcess = FaultedProcess;
    TheWorld().fault = fault;
    WatchTheRules(start);
    const auto before = RosterBytes(start);
    std::optional<QString> result;
    bool killed = false;
    bool powerLost = false;
    try {
        result = FaultedSave();
    } catch (const fake::Killed&) {
        killed = true;
    } catch (const fake::PowerLost&) {
        powerLost = true;
    }
    TheWorld().fault.reset();
    TheWorld().failNext = false;
    TheWorld().failAll = false;
    if (!TheWorld().broken.empty()) {
        ADD_FAILURE() << what << ": " << TheWorld().broken;
        return;
    }
    if (!killed && !powerLost && result) {
        ++tally.cases;
        std::string problem = CheckMessage(start, *result, before);
        if (problem.empty())
            problem = CheckAdvice(*result, fault);
        if (!problem.empty()) {
            ADD_FAILURE() << what << ": " << problem;
            return;
        }
    }
    const bool saidDone = !killed && !powerLost && !result;
    const bool lossAtEnd = fault && fault->outcome == fake::Outcome::PowerLoss && !powerLost;
    if (powerLost || lossAtEnd) {
        const std::vector<fake::FileSystem> states = fake::PowerLossStates();
        tally.mostStates = std::max(tally.mostStates, states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            ++tally.cases;
            ++tally.powerLosses;
            fake::Reset();
            TheWorld().fs = states[i];
            WatchTheRules(start);
            const std::string problem = CheckAfter(start, saidDone);
            if (!problem.empty()) {
                ADD_FAILURE() << what << ", power-loss state " << i << " of " << states.size() << ": "
                              << problem;
                return;
            }
        }
        return;
    }
    ++tally.cases;
    const std::string problem = CheckAfter(start, saidDone);
    if (!problem.empty())
        ADD_FAILURE() << what << ": " << problem;
}

const char* ReasonName(int reason) {
    switch (reason) {
    case EIO:
        return "EIO";
    case ENOSPC:
        return "ENOSPC";
    case EDQUOT:
        return "EDQUOT";
    case EINTR:
        return "EINTR";
    }
    return "?";
}

// The start state built and on the disk for sure, as each case begins from it.
fake::FileSystem Built(const Start& start) {
    fake::Reset();
    start.build();
    fake::FlushEverything();
    return TheWorld().fs;
}

} // namespace

// The exhaustive table: each call of the save, every outcome at it.
TEST_P(Faults, EveryCallOfASaveFailedKilledCutOrHitByAPowerLossLeavesNoHalfWrestler) {
    SetRosterFolderForTesting(QString::fromLatin1(Folder));
    const Start start = Starts()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(start.what);
    const fake::FileSystem initial = Built(start);

    // The calls of the save without a fault: which there are, and how long each write is.
    TheWorld().faultedProcess = FaultedProcess;
    WatchTheRules(start);
    const auto clean = FaultedSave();
    ASSERT_EQ(clean.has_value(), start.refused != nullptr) << (clean ? clean->toStdString() : "saved");
    ASSERT_EQ(TheWorld().broken, "");
    const auto calls = TheWorld().log;

    Tally tally;
    const int reasons[] = {EIO, ENOSPC, EDQUOT, EINTR};
    for (int call = 1; call <= static_cast<int>(calls.size()) + 1; ++call) {
        const std::string where =
            "call " + std::to_string(call) + " (" +
            (call <= static_cast<int>(calls.size()) ? calls[call - 1].first : "after the save") + ")";
        RunCase(start, initial, fake::Fault{call, fake::Outcome::PowerLoss}, tally, where + ", power loss");
        if (call > static_cast<int>(calls.size()))
            continue;
        RunCase(start, initial, fake::Fault{call, fake::Outcome::Kill}, tally, where + ", killed");
        for (const int reason : reasons)
            RunCase(start, initial, fake::Fault{call, fake::Outcome::Fail, reason}, tally,
                    where + ", fails with " + ReasonName(reason));
        RunCase(start, initial, fake::Fault{call, fake::Outcome::FailFromHere, EIO}, tally,
                where + ", and every call after it, fail with EIO");
        if (calls[call - 1].first == "append")
            for (std::int64_t cut = 1; cut < calls[call - 1].second; ++cut) {
                RunCase(start, initial, fake::Fault{call, fake::Outcome::CutAndKill, 0, cut}, tally,
                        where + ", killed after " + std::to_string(cut) + " bytes");
                RunCase(start, initial, fake::Fault{call, fake::Outcome::ShortThenFail, ENOSPC, cut}, tally,
                        where + ", " + std::to_string(cut) + " bytes then ENOSPC");
                RunCase(start, initial, fake::Fault{call, fake::Outcome::FailFromHere, ENOSPC, cut}, tally,
                        where + ", " + std::to_string(cut) + " bytes, then every call fails with ENOSPC");
            }
        // A part written, then one later call that fails as well (the cut back, its flush, the note's
        // removal...) while the calls between work.
        if (calls[call - 1].first == "append")
            for (const std::int64_t cut :
                 {std::int64_t{1}, calls[call - 1].second / 2, calls[call - 1].second - 1})
                for (int later = call + 2; later <= call + 10; ++later)
                    RunCase(start, initial, fake::Fault{call, fake::Outcome::ShortThenFail, EIO, cut, later},
                            tally,
                            where + ", " + std::to_string(cut) + " bytes then EIO, and call " +
                                std::to_string(later) + " fails too");
        if (HasFailure())
            break;
    }
    std::printf("%s: %zu calls, %lld cases (%lld of them power-loss states, up to %zu at one call)\n",
                start.what, calls.size(), tally.cases, tally.powerLosses, tally.mostStates);
    SetRosterFolderForTesting(QString());
}

// A reader lists at every call of a save, and a save (whole, or killed at any of its calls) runs at every
// call of a reader: no listing shows a half record.
TEST_P(Faults, AReaderAndASaveAtTheSameTimeListNoHalfWrestler) {
    SetRosterFolderForTesting(QString::fromLatin1(Folder));
    const Start start = Starts()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(start.what);
    const fake::FileSystem initial = Built(start);
    TheWorld().faultedProcess = FaultedProcess;
    FaultedSave();
    const int saveCalls = static_cast<int>(TheWorld().log.size());
    fake::Reset();
    TheWorld().fs = initial;
    TheWorld().faultedProcess = FaultedProcess;
    As(FaultedProcess, [] { return ReadListing(); });
    const int readCalls = static_cast<int>(TheWorld().log.size());

    long long cases = 0;
    // A reader inside the save.
    for (int call = 1; call <= saveCalls; ++call) {
        fake::Reset();
        TheWorld().fs = initial;
        TheWorld().faultedProcess = FaultedProcess;
        WatchTheRules(start);
        std::string problem;
        TheWorld().before[call] = [&] { problem = CheckListing(start, ReadListing(), true); };
        FaultedSave();
        ++cases;
        if (problem.empty())
            problem = CheckAfter(start, false);
        ASSERT_EQ(problem, "") << "a reader at call " << call << " of the save";
    }
    // A save inside the reader, whole or killed at any of its own calls.
    for (int call = 1; call <= readCalls; ++call)
        for (int kill = 0; kill <= saveCalls; ++kill) {
            fake::Reset();
            TheWorld().fs = initial;
            TheWorld().faultedProcess = FaultedProcess;
            WatchTheRules(start);
            TheWorld().before[call] = [&] {
                // The saver's calls are counted on their own: it is the faulted program now.
                fake::World& world = TheWorld();
                const int calls = world.calls;
                const auto before = world.before;
                const int faulted = world.faultedProcess;
                world.before.clear();
                world.calls = 0;
                world.faultedProcess = world.process;
                if (kill > 0)
                    world.fault = fake::Fault{kill, fake::Outcome::Kill};
                try {
                    AppendWrestler(Record("Other"));
                } catch (const fake::Killed&) {
                }
                world.fault.reset();
                world.calls = calls;
                world.before = before;
                world.faultedProcess = faulted;
            };
            const Listing listed = As(FaultedProcess, [] { return ReadListing(); });
            ++cases;
            std::string problem = TheWorld().broken;
            if (problem.empty())
                problem = CheckListing(start, listed, true);
            if (problem.empty())
                problem = CheckAfter(start, false);
            ASSERT_EQ(problem, "") << "a save at call " << call << " of the reader, killed at its call "
                                   << kill;
        }
    std::printf("%s: %lld cases of a reader and a save at once\n", start.what, cases);
    SetRosterFolderForTesting(QString());
}

// Picking a listed wrestler opens the roster once, for the check of its place and the load both, and
// loads the first record of that name, as loading by name does.
TEST(Picking, AListedWrestlerIsCheckedAndLoadedThroughOneOpen) {
    fake::Reset();
    QByteArray second = BytesOf("Old2");
    second.replace("old2", "second");
    fake::MakeFile(Roster, Whole2 + second);
    SetRosterFolderForTesting(QString::fromLatin1(Folder));
    TheWorld().faultedProcess = FaultedProcess;
    const ListedRoster listed = As(FaultedProcess, [] { return ReadListedNames(); });
    ASSERT_FALSE(listed.problem);
    ASSERT_EQ(listed.names.size(), 3);
    TheWorld().log.clear();
    Participant loaded;
    EXPECT_FALSE(As(FaultedProcess, [&] { return LoadListed(listed.names.at(2), loaded); }));
    EXPECT_EQ(loaded.ManagerName, QStringLiteral("old2"));
    // Each open of the roster takes the shared lock once, to read its size and its note.
    const auto opens = std::count_if(TheWorld().log.begin(), TheWorld().log.end(),
                                     [](const auto& call) { return call.first == "lock shared"; });
    EXPECT_EQ(opens, 1);
    SetRosterFolderForTesting(QString());
}

INSTANTIATE_TEST_SUITE_P(FromEachStartingState, Faults,
                         ::testing::Range(0, static_cast<int>(Starts().size())));
