// Finds the roster beside itself as the game does: the program folder is looked up at the start. Then,
// once a line arrives on stdin, saves one wrestler named argv[1] and prints the names it lists, joined
// by commas, or why the save failed. The folder tests replace or move this program's file meanwhile.
#include "oldlisting.h"

#include "files/programfolder.h"
#include "roster/roster.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    ChosenRosterFolder(); // the program's folder, and the roster's, as the game finds them at its start
    std::puts("ready");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    WrestlerRecord record;
    record.Name = QString::fromLocal8Bit(argv[1]);
    if (const auto error = AppendWrestler(record)) {
        std::printf("not saved: %s\n", qPrintable(*error));
        return 1;
    }
    std::printf("%s\n", qPrintable(Heads(ReadListedNames().names).join(',')));
    return 0;
}
