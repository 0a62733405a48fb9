#include "roster/roster.h"

Participant Player;
Participant Cpu;
