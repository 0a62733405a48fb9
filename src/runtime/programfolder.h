#pragma once

#include <QString>

// The folder that holds the running executable, symlinks resolved, without a trailing separator.
// Falls back to the current folder when the executable's path cannot be read.
QString ProgramFolder();
