#pragma once

#include <QString>

// For errors that nothing else handles: a box with the error, then the end of the program (code 1).
void FatalStop(const QString& error);

// Routes exceptions that would otherwise end the program unexplained (std::terminate) to FatalStop.
void InstallFatalStop();
