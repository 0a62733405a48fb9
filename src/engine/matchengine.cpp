#include "engine/matchengine.h"

#include "runtime/randomsource.h"

MatchEngine::MatchEngine(const Participant& player, const Participant& cpu, RandomSource& dice,
                         MatchView& view)
    : Player(player), Cpu(cpu), dice(dice), view(view) {}
