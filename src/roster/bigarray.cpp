/*
 * Backs a growable byte store with the heap while it is small and, on Linux, with an anonymous
 * kernel mapping from 1 MiB up. Growing past that size copies the kept bytes into a mapping once;
 * later growth remaps the pages. The mapped flag decides which calls may resize or free the block,
 * and it stays set until release.
 */
#include "roster/bigarray.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
constexpr std::size_t MappedFrom = std::size_t(1) << 20; // smaller arrays stay on the heap
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t Page = 4096;

std::size_t RoundUp(std::size_t n, std::size_t unit) {
    return (n + unit - 1) / unit * unit;
}

void AskForHugePages(char* bytes, std::size_t room) {
#if defined(MADV_HUGEPAGE)
    madvise(bytes, room, MADV_HUGEPAGE); // a hint: without huge pages the pages are small
#else
    (void)bytes, (void)room;
#endif
}
#endif

} // namespace

void BigBytes::reserve(std::size_t wanted, std::size_t kept) {
    if (wanted <= room)
        return;
#if defined(__linux__)
    if (mapped || wanted >= MappedFrom) {
        // Whole huge pages: 3 MiB wanted gives 4 MiB of room.
        const std::size_t grown = RoundUp(wanted, HugePage);
        void* moved = nullptr;
        if (mapped) {
            moved = mremap(bytes, room, grown, MREMAP_MAYMOVE);
        } else {
            moved = mmap(nullptr, grown, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (moved != MAP_FAILED) {
                AskForHugePages(static_cast<char*>(moved), grown);
                if (kept > 0)
                    std::memcpy(moved, bytes, kept);
                std::free(bytes);
            }
        }
        // Thrown before any member changes, so the old block stays owned and intact.
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        bytes = static_cast<char*>(moved);
        // Still the state before this call: a fresh mapping was advised above, before the copy
        // touched its pages.
        if (mapped)
            AskForHugePages(bytes, grown);
        room = grown;
        mapped = true;
        return;
    }
#endif
    (void)kept;
    void* moved = std::realloc(bytes, wanted);
    if (!moved)
        throw std::bad_alloc();
    bytes = static_cast<char*>(moved);
    room = wanted;
}

void BigBytes::shrink(std::size_t used) {
#if defined(__linux__)
    if (mapped) {
        // At least one page, as mremap refuses a length of zero; 5000 bytes used keep 8192.
        const std::size_t kept = RoundUp(used > 0 ? used : 1, Page);
        if (kept < room) {
            void* moved = mremap(bytes, room, kept, 0); // shrinks in place
            if (moved != MAP_FAILED)
                room = kept;
        }
        return;
    }
#endif
    // realloc to zero bytes has no portable result.
    if (used == 0) {
        release();
        return;
    }
    if (used < room) {
        // On failure the old, larger block remains valid and is kept.
        if (void* moved = std::realloc(bytes, used)) {
            bytes = static_cast<char*>(moved);
            room = used;
        }
    }
}

void BigBytes::release() {
#if defined(__linux__)
    if (mapped) {
        munmap(bytes, room);
        bytes = nullptr;
        room = 0;
        mapped = false;
        return;
    }
#endif
    std::free(bytes);
    bytes = nullptr;
    room = 0;
}
