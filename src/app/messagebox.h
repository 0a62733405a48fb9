#pragma once

#include <QString>

#include <functional>

// The program's title, shown on every message box.
inline constexpr const char* ProgramTitle = "WinSkarnox";

// A modal box with the text (always plain text, never markup) and one OK button; returns once the
// box is dismissed, with the screen it lay over active again. While a test sink is installed the
// text goes to the sink instead.
void ShowMessage(const QString& text);

// Replaces the modal box by a sink, so tests see every message without blocking; an empty
// function restores the box. Tests only.
void SetMessageSinkForTesting(std::function<void(const QString&)> sink);
