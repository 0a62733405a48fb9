#include <cstdio>

int main() {
    std::puts("Skarnox is built, but it has no screens yet.");
    return 0;
}
