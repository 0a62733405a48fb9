// Saves wrestlers into a roster for ever, through the same call as the editor's "Save Wrestler",
// until it is killed. The crash test kills it at random moments.
//   usage: roster_saver <folder> <run>
// Prints "saving" once the roster folder is set, then save number 0, 1, 2, ... of the given run.

#include "savedrecord.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: roster_saver <folder> <run>\n");
        return 2;
    }
    SetRosterFolderForTesting(QString::fromLocal8Bit(argv[1]));
    const int run = std::atoi(argv[2]);
    std::puts("saving");
    std::fflush(stdout);
    for (int save = 0;; ++save) {
        if (const auto error = AppendWrestler(savedRecord(run, save))) {
            std::fprintf(stderr, "roster_saver: save %d failed: %s\n", save, qPrintable(*error));
            return 1;
        }
    }
}
