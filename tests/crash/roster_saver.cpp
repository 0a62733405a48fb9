// Saves wrestlers into a roster for ever, through the same call as the editor's "Save Wrestler",
// until it is killed. The crash test kills it at random moments.
//   usage: roster_saver <folder> <run> [size limit] [saves]
// Prints "saving" once the roster folder is set, then save number 0, 1, 2, ... of the given run; with a
// number of saves, ends after them with status 0. A size limit of 0 is none.
// With a size limit (RLIMIT_FSIZE) the kernel kills it with SIGXFSZ inside the write that would
// take the roster past that size, after writing the bytes up to it.
//   usage: roster_saver <folder> list
// Prints the names the roster lists, one a line, then "problem: " and the list's problem if it has one.

#include "oldlisting.h"

#include "savedrecord.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[2]) == "list") {
        SetRosterFolderForTesting(QString::fromLocal8Bit(argv[1]));
        const ListedRoster listed = ReadListedNames();
        for (const QString& head : Heads(listed.names))
            std::printf("%s\n", qPrintable(head));
        if (listed.problem)
            std::printf("problem: %s\n", qPrintable(listed.problem->message));
        return 0;
    }
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: roster_saver <folder> <run> [size limit] [saves]\n");
        return 2;
    }
    if (argc >= 4 && std::atoll(argv[3]) > 0) {
#ifdef _WIN32
        return 2; // Windows has no file-size limit
#else
        const rlimit limit{static_cast<rlim_t>(std::atoll(argv[3])), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
#endif
    }
    SetRosterFolderForTesting(QString::fromLocal8Bit(argv[1]));
    const int run = std::atoi(argv[2]);
    std::puts("saving");
    std::fflush(stdout);
    const int saves = argc == 5 ? std::atoi(argv[4]) : -1;
    for (int save = 0; save != saves; ++save) {
        if (const auto error = AppendWrestler(savedRecord(run, save))) {
            std::fprintf(stderr, "roster_saver: save %d failed: %s\n", save, qPrintable(*error));
            return 1;
        }
    }
    return 0;
}
