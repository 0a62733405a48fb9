// Holds a file as another program would on Windows, until its standard input ends:
//   roster_hold_helper <file> unshared   opened, shared with no one (an editor that keeps it open)
//   roster_hold_helper <file> locked     opened shared, with its first 4 GiB locked (LockFileEx)
// Prints "held" once it holds the file.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    const bool unshared = std::wcscmp(argv[2], L"unshared") == 0;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE,
                                    unshared ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    if (!unshared) {
        OVERLAPPED from{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 0xffffffff, 0, &from))
            return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char rest[64];
    while (std::fgets(rest, sizeof rest, stdin)) {
    }
    CloseHandle(file);
    return 0;
}
