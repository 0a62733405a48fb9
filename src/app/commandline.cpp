#include "app/commandline.h"

#include <cstring>

const char* ProgramVersion() {
    return SKARNOX_VERSION;
}

namespace {

// 0 once the answer is written; 1, with a line on the error output, when it could not be (a full disk).
int Flushed(std::FILE* output, std::FILE* error) {
    if (std::fflush(output) == 0 && !std::ferror(output)) {
        return 0;
    }
    std::fputs("skarnox: cannot write the answer\n", error);
    return 1;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* output, std::FILE* error) {
    if (argc < 2) {
        return std::nullopt;
    }
    const char* const argument = argv[1];
    if (argc == 2 && std::strcmp(argument, "--help") == 0) {
        std::fputs("Usage: skarnox [--help | --version]\n"
                   "A hardcore wrestling match told as text commentary, and an editor for its wrestlers.\n"
                   "Started without options it opens the game's menu on the desktop.\n"
                   "\n"
                   "  --help     print this help and exit\n"
                   "  --version  print the version and exit\n",
                   output);
        return Flushed(output, error);
    }
    if (argc == 2 && std::strcmp(argument, "--version") == 0) {
        std::fprintf(output, "skarnox %s\n", ProgramVersion());
        return Flushed(output, error);
    }
    // The first argument the game does not take: a second one after a known option, or the first.
    const bool known = std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "--version") == 0;
    std::fprintf(error, "skarnox: unknown argument \"%s\"; try skarnox --help\n", known ? argv[2] : argument);
    return 2;
}
