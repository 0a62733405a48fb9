#include "app/programend.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void(int)>& programEnd() {
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void EndProgram(int code) {
    if (const auto& hook = programEnd()) {
        hook(code);
        return;
    }
    // At once: no event is handled any more, and no window or object is torn down first.
    std::fflush(nullptr);
    std::_Exit(code);
}

void SetProgramEndForTesting(std::function<void(int)> hook) {
    programEnd() = std::move(hook);
}
