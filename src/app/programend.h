#pragma once

#include <functional>

// Ends the program at once with the given exit code: no further handler runs, no window is closed
// first. While a test hook is installed the code goes to the hook and the call returns.
void EndProgram(int code = 0);

// Replaces the end of the program by a hook; an empty function restores the real end. Tests only.
void SetProgramEndForTesting(std::function<void(int)> hook);
