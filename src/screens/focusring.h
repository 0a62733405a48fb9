#pragma once

class QWidget;

// Once a key has been pressed, the control that has the keyboard focus on a screen is ringed (black,
// white, white, black, just around its box), the same on every screen and after every change of
// focus, for the rest of the run. Until then nothing is drawn: a player who only uses the mouse sees
// the screens as they are. Installed once on the application.
void RingTheFocusOnceKeysAreUsed();

// The control the ring is around now, or nullptr while none is ringed.
QWidget* RingedControl();

// Forgets that a key was pressed and takes the ring away, and lets it be shown again. Tests only.
void ResetFocusRingForTesting();

// Keeps the ring away until the next reset, for tests that pin what a screen draws itself. Tests only.
void SuspendFocusRingForTesting();
