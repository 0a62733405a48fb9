// Tells how Windows shows a top-level window, for the end-to-end test under Wine (where no window
// manager reports it): prints "toolwindow appwindow caption thickframe" as 0 or 1 each.
//   winstyle <exact window title>      exits 1 when no such window exists
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: winstyle <window title>\n", stderr);
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fputs("winstyle: no such window\n", stderr);
        return 1;
    }
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    std::printf("%d %d %d %d\n", (extended & WS_EX_TOOLWINDOW) ? 1 : 0, (extended & WS_EX_APPWINDOW) ? 1 : 0,
                (style & WS_CAPTION) == WS_CAPTION ? 1 : 0, (style & WS_THICKFRAME) ? 1 : 0);
    return 0;
}
