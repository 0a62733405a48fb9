// Tells how Windows shows a top-level window, for the end-to-end test under Wine (where no window
// manager reports it):
//   winstyle <exact window title>        "toolwindow appwindow caption thickframe", 0 or 1 each
//   winstyle owner <exact window title>  "<owned>", 0 or 1, then the owner's title: owned when the
//                                        window has an owner window (so it sits over it and gets no
//                                        task bar button of its own). (Its class icon cannot be asked
//                                        from another process under Wine, which keeps it in the
//                                        window's own process.)
// Only visible windows count. Exits 1 when no such window exists.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
    Search& search = *reinterpret_cast<Search*>(data);
    wchar_t title[512];
    if (IsWindowVisible(window) && GetWindowTextW(window, title, 512) > 0 &&
        wcscmp(title, search.title) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool owner = argc == 3 && wcscmp(argv[1], L"owner") == 0;
    if (argc != 2 && !owner) {
        std::fputs("usage: winstyle [owner] <window title>\n", stderr);
        return 2;
    }
    Search search{argv[argc - 1], nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    const HWND window = search.found;
    if (!window) {
        std::fputs("winstyle: no such window\n", stderr);
        return 1;
    }
    if (owner) {
        const HWND by = GetWindow(window, GW_OWNER);
        wchar_t title[512] = L"";
        if (by)
            GetWindowTextW(by, title, 512);
        std::printf("%d %ls\n", by ? 1 : 0, title);
        return 0;
    }
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    std::printf("%d %d %d %d\n", (extended & WS_EX_TOOLWINDOW) ? 1 : 0, (extended & WS_EX_APPWINDOW) ? 1 : 0,
                (style & WS_CAPTION) == WS_CAPTION ? 1 : 0, (style & WS_THICKFRAME) ? 1 : 0);
    return 0;
}
