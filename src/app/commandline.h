#pragma once

#include <cstdio>
#include <optional>

// The game's version, as its packages and its about screen give it.
const char* ProgramVersion();

// Answers the command line before anything else runs: "--help" prints the usage and "--version" the
// version to the output, with status 0; any other argument gets one line on the error output and
// status 2. No arguments: nothing is printed and the game starts (no status).
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* output, std::FILE* error);
