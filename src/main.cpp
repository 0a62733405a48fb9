#include "app/application.h"
#include "app/commandline.h"
#include "app/display.h"
#include "files/platformfile.h"
#include "files/programfolder.h"
#include "screens/look.h"
#include "screens/module1.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>

#ifdef _WIN32
#include <windows.h>

namespace {

// Whether this program may use paths past MAX_PATH: its manifest says so, and so must Windows' setting.
// Wine holds no path to MAX_PATH.
bool LongPathsEnabled() {
    using Query = BOOLEAN(WINAPI*)();
    if (const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        if (GetProcAddress(ntdll, "wine_get_version"))
            return true;
        if (const auto query = reinterpret_cast<Query>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlAreLongPathsEnabled"))))
            return query() != 0;
    }
    DWORD enabled = 0;
    DWORD size = sizeof enabled;
    return RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem",
                        L"LongPathsEnabled", RRF_RT_REG_DWORD, nullptr, &enabled, &size) == ERROR_SUCCESS &&
           enabled != 0;
}

} // namespace
#endif

int main(int argc, char** argv) {
    // --help and --version are answered before the display or the roster is looked at.
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, stdout, stderr)) {
        return *answered;
    }
    // A save past a file-size limit must fail with a message, not end the game in the middle of it.
    platform::IgnoreFileSizeSignal();
    ProgramFolder(); // found now, before anyone can replace the program file
#ifdef _WIN32
    // Qt could not load its platform plugin from there, and would say only that.
    if (const auto tooLong =
            ProgramFolderTooLong(platform::DecodePath(ProgramFolder()), LongPathsEnabled())) {
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(tooLong->utf16()), L"WinSkarnox",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
#endif
    if (const std::optional<QString> none = ChooseDisplay()) {
        std::fprintf(stderr, "%s\n", none->toLocal8Bit().constData());
        return 1;
    }
    std::optional<GameApplication> app;
    {
        const DisplayOpening opening; // a display that cannot be opened: one line and exit status 1
        app.emplace(argc, argv);
    }
    // Where the roster is, decided once, now that the game will open its screens: a start that ends
    // before this (no display) leaves the player's data folder as it was.
    ChosenRosterFolder();
    QGuiApplication::setDesktopFileName(QStringLiteral("skarnox"));
    SetUpLook();
    Main();
    return app->exec();
}
