#pragma once

#include <QByteArray>

// The folder that holds the running program, links resolved, without a trailing separator, as the bytes
// the system names it by (they need not be valid UTF-8). Found once, at the first call, which the game
// makes at its start: a program file replaced while the game runs changes nothing. Falls back to the
// current folder when the system does not tell.
const QByteArray& ProgramFolder();
