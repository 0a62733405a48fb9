# Install rules and the portable zip of the Windows build (CPack ZIP). The install tree is the
# portable game folder:
#
#   skarnox.exe  wrs.dat  README.md  LICENSE  LICENSE.LiberationFonts
#   Qt6Core.dll  Qt6Gui.dll  Qt6Widgets.dll  platforms/qwindows.dll     Qt, built by scripts/build-qt-mingw.sh
#   libstdc++-6.dll  libgcc_s_seh-1.dll  libwinpthread-1.dll          the MinGW-w64 runtime
#   licenses/qt/*.txt  licenses/mingw-w64-gcc.txt  licenses/mingw-w64.txt
#
# The game uses Qt's built-in Fusion style, so no style plugin is needed; the pictures come
# pre-rendered, so neither is Qt Svg.

install(TARGETS skarnox RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${SKARNOX_FONT_LICENCE} DESTINATION .)
install(FILES ${SKARNOX_QT_BIN}/Qt6Core.dll ${SKARNOX_QT_BIN}/Qt6Gui.dll ${SKARNOX_QT_BIN}/Qt6Widgets.dll
              ${SKARNOX_MINGW_DLLS} DESTINATION .)
install(FILES ${SKARNOX_QT_PLATFORM_PLUGIN} DESTINATION platforms)
include(${CMAKE_CURRENT_LIST_DIR}/install-roster.cmake)

# The licences: Qt's (LGPL 3, with the GPL it builds on, and those of the code Qt bundles), and the
# MinGW-w64 runtime's (GCC's runtime library exception; winpthreads).
install(DIRECTORY ${QT6_INSTALL_PREFIX}/LICENSES/ DESTINATION licenses/qt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses RENAME mingw-w64-gcc.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses RENAME mingw-w64.txt)

# Qt's and MinGW's DLLs come with their symbols: stripped like the game itself.
string(CONFIGURE [[
    foreach(binary Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
                   platforms/qwindows.dll)
        execute_process(COMMAND "@CMAKE_STRIP@" --strip-unneeded "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${binary}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
]] skarnox_strip_dlls @ONLY)
install(CODE "${skarnox_strip_dlls}")

set(CPACK_PACKAGE_NAME skarnox)
set(CPACK_PACKAGE_VENDOR "The Skarnox developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_FILE_NAME skarnox-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
