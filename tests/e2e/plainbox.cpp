// A plain program with one message box and nothing of the game, to show under Wine what happens after
// a message box closes, whoever drew it:
//   plainbox qt      a QMessageBox (Qt's own), then a window titled "after"
//   plainbox win32   Windows' own MessageBoxW, then a window titled "after", without Qt
// The box is titled "plain"; the window "after" stays until the program is ended.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <windows.h>

#include <string_view>

namespace {

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

int Win32() {
    MessageBoxW(nullptr, L"OK closes this box.", L"plain", MB_OK);
    WNDCLASSW kind{};
    kind.lpfnWndProc = Plain;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"plain";
    kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&kind);
    CreateWindowExW(0, L"plain", L"after", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                    kind.hInstance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "win32")
        return Win32();
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("plain"), QStringLiteral("OK closes this box."));
    QWidget after;
    after.setWindowTitle(QStringLiteral("after"));
    after.setWindowFlags(Qt::FramelessWindowHint);
    after.setGeometry(100, 100, 200, 100);
    after.show();
    return app.exec();
}
