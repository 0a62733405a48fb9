#pragma once

// The startup routine: shows the main menu and returns. Also how the match screen returns to the
// menu after closing itself.
void Main();
