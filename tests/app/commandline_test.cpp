#include "app/commandline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Answer {
    std::optional<int> status;
    std::string output;
    std::string error;
};

std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += char(c);
    }
    return text;
}

Answer Asked(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "skarnox");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(std::tmpfile(), std::fclose);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> error(std::tmpfile(), std::fclose);
    Answer answer;
    answer.status = AnswerCommandLine(int(arguments.size()), arguments.data(), output.get(), error.get());
    answer.output = Contents(output.get());
    answer.error = Contents(error.get());
    return answer;
}

} // namespace

// --help and --version answer on the output with status 0; anything else is one line on the error
// output and status 2, naming the first argument the game does not take; no argument starts the game.
TEST(CommandLine, AnswersHelpAndVersionAndRefusesEverythingElse) {
    const std::string version = std::string("skarnox ") + SKARNOX_EXPECTED_VERSION + "\n";
    struct Case {
        std::vector<const char*> arguments;
        std::optional<int> status;
        const char* outputBegins; // nullptr: nothing on the output
        const char* error;        // nullptr: nothing on the error output
    };
    const Case cases[] = {
        {{}, std::nullopt, nullptr, nullptr},
        {{"--help"}, 0, "Usage: skarnox [--help | --version]\n", nullptr},
        {{"--version"}, 0, version.c_str(), nullptr},
        {{"--Help"}, 2, nullptr, "skarnox: unknown argument \"--Help\"; try skarnox --help\n"},
        {{"-h"}, 2, nullptr, "skarnox: unknown argument \"-h\"; try skarnox --help\n"},
        {{""}, 2, nullptr, "skarnox: unknown argument \"\"; try skarnox --help\n"},
        {{"wrs.dat"}, 2, nullptr, "skarnox: unknown argument \"wrs.dat\"; try skarnox --help\n"},
        {{"-platform", "offscreen"},
         2,
         nullptr,
         "skarnox: unknown argument \"-platform\"; try skarnox --help\n"},
        {{"--help", "--version"},
         2,
         nullptr,
         "skarnox: unknown argument \"--version\"; try skarnox --help\n"},
        {{"--version", "x"}, 2, nullptr, "skarnox: unknown argument \"x\"; try skarnox --help\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments.empty() ? "(none)" : row.arguments[0]);
        const Answer answer = Asked(row.arguments);
        EXPECT_EQ(answer.status, row.status);
        if (row.outputBegins) {
            EXPECT_EQ(answer.output.substr(0, std::string(row.outputBegins).size()), row.outputBegins);
        } else {
            EXPECT_EQ(answer.output, "");
        }
        EXPECT_EQ(answer.error, row.error ? row.error : "");
    }
}

// The usage lists both options, each on a line of its own, and ends with a line end.
TEST(CommandLine, TheUsageNamesBothOptions) {
    const std::string usage = Asked({"--help"}).output;
    EXPECT_NE(usage.find("\n  --help "), std::string::npos);
    EXPECT_NE(usage.find("\n  --version "), std::string::npos);
    EXPECT_EQ(usage.back(), '\n');
}

#ifndef _WIN32
// An answer that cannot be written (a full disk) is a failure, said on the error output.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "w"), std::fclose);
    ASSERT_NE(full, nullptr);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> error(std::tmpfile(), std::fclose);
    const char* const arguments[] = {"skarnox", "--version"};
    EXPECT_EQ(AnswerCommandLine(2, arguments, full.get(), error.get()), 1);
    EXPECT_EQ(Contents(error.get()), "skarnox: cannot write the answer\n");
}
#endif
