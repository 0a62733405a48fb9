#pragma once

#include <QString>

#include <functional>

// The program's title, shown on every message box.
inline constexpr const char* ProgramTitle = "WinSkarnox";

// A modal box with the text (always plain text, never markup) and one OK button; returns once the
// box is dismissed. While a test sink is installed the text goes to the sink instead.
void ShowMessage(const QString& text);

// Replaces the modal box by a sink, so tests see every message without blocking; an empty
// function restores the box. Tests only.
void SetMessageSinkForTesting(std::function<void(const QString&)> sink);

// Ends the program at once with the given exit code: no further handler runs, no window is closed
// first. While a test hook is installed the code goes to the hook and the call returns.
void EndProgram(int code = 0);

// Replaces the end of the program by a hook; an empty function restores the real end. Tests only.
void SetProgramEndForTesting(std::function<void(int)> hook);

// For errors that nothing else handles: a box with the error, then the end of the program (code 1).
void FatalStop(const QString& error);

// Routes exceptions that would otherwise end the program unexplained (std::terminate) to FatalStop.
void InstallFatalStop();
