// A headless match and a save-and-load cycle in one short process, for memory checkers
// (scripts/valgrind.sh) and as a smoke test.
//   usage: headless_match [turns]      (default 10000)
// Exits 0 when every turn kept its invariants and the saved wrestlers load back unchanged.

#include "oldlisting.h"

#include "matchsoak.h"

#include "engine/randomsource.h"
#include "roster/roster.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "headless_match: %s\n", what);
    return 1;
}

// Saves two wrestlers into an empty roster, lists them and loads both as the match participants.
int SaveAndLoad() {
    QTemporaryDir folder;
    if (!folder.isValid())
        return Fail("no temporary folder");
    SetRosterFolderForTesting(folder.path());
    const WrestlerRecord records[] = {
        {"Rex Ruin", "REX", "320", "6'1", 4, 5, "Ruin Driver", 4, 2, "Sly"},
        {"<b>Bold</b>", "B", "", "", 0, 0, "", 0, 0, ""},
    };
    for (const WrestlerRecord& record : records)
        if (AppendWrestler(record))
            return Fail("a save failed");
    const ListedRoster listed = ReadListedNames();
    if (listed.problem || Heads(listed.names) != QStringList{"Rex Ruin", "<b>Bold</b>"})
        return Fail("the saved names do not list back");
    if (LoadParticipant(records[0].Name, Player) || LoadParticipant(records[1].Name, Cpu))
        return Fail("a saved wrestler does not load");
    const Participant expected{"Rex Ruin", "REX", "Ruin Driver", "Sly", 4, 5, 4, 2};
    if (!(Player == expected) || Cpu.Name != records[1].Name)
        return Fail("a loaded wrestler differs from the saved one");
    SetRosterFolderForTesting(QString());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const long turns = argc > 1 ? std::atol(argv[1]) : 10000;
    ClockRandom dice;
    const SoakFigures figures = PlaySoak(turns, 6, dice);
    for (const std::string& failure : figures.failures)
        std::fprintf(stderr, "headless_match: %s\n", failure.c_str());
    if (!figures.failures.empty() || figures.resolutions != turns)
        return 1;
    if (const int result = SaveAndLoad())
        return result;
    std::printf("headless_match: %ld turns in %ld matches and a save-and-load cycle, all as expected\n",
                figures.resolutions, figures.matches);
    return 0;
}
