#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

// The program's title, shown on every message box.
inline constexpr const char* ProgramTitle = "WinSkarnox";

// A modal box with the text (always plain text, never markup) and one OK button; returns once the
// box is dismissed, with the screen it lay over active again. While a test sink is installed the
// text goes to the sink instead.
void ShowMessage(const QString& text);

// The text with places where a line may break (zero-width spaces) in each word longer than 24 characters:
// after each path separator, and every 32 characters without one, so that a long path wraps inside a
// message box. Shorter words are left as they are.
QString WithLineBreakChances(const QString& text);

// The box ShowMessage shows, not yet shown: the text as given (ShowMessage first shortens overlong
// lines), the program's title, one OK button.
std::unique_ptr<QMessageBox> NewMessageBox(const QString& text, QWidget* parent = nullptr);

// Replaces the modal box by a sink, so tests see every message without blocking; an empty
// function restores the box. Tests only.
void SetMessageSinkForTesting(std::function<void(const QString&)> sink);
