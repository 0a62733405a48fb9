# Install rules and the portable archive (CPack).
#
# The install tree is the portable game folder: the binary with its starter roster beside it (the game
# makes wrs.dat from it when there is none, then reads and appends to wrs.dat), the documents, and a
# share/ tree that desktops understand (launcher, icons, AppStream data):
#
#   skarnox  wrs-starter.dat  README.md  LICENSE  LICENSE.LiberationFonts
#   (with the libraries carried: skarnox.bin, the game, behind the launcher skarnox; lib/, the plugins)
#   share/applications/skarnox.desktop
#   share/icons/hicolor/<N>x<N>/apps/skarnox.png      N = 16 32 48 64 128 256
#   share/metainfo/org.skarnox.skarnox.metainfo.xml
#
# The .desktop file's name is the one the game passes to QGuiApplication::setDesktopFileName.

set(SKARNOX_DESKTOP_FILE ${PROJECT_SOURCE_DIR}/packaging/skarnox.desktop)
set(SKARNOX_METAINFO_FILE ${PROJECT_SOURCE_DIR}/packaging/org.skarnox.skarnox.metainfo.xml)
include(${PROJECT_SOURCE_DIR}/packaging/icon-sizes.cmake)

install(TARGETS skarnox RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
install(FILES ${SKARNOX_FONT_LICENCE} DESTINATION .) # the embedded Liberation Sans
install(FILES ${SKARNOX_DESKTOP_FILE} DESTINATION share/applications)
# The icons are rendered at build time into a hicolor theme folder (assets/CMakeLists.txt).
foreach(size IN LISTS SKARNOX_ICON_SIZES)
    install(FILES ${SKARNOX_ICON_THEME_DIR}/${size}x${size}/apps/skarnox.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${SKARNOX_METAINFO_FILE} DESTINATION share/metainfo)

include(${CMAKE_CURRENT_LIST_DIR}/install-roster.cmake)

# The archive carries the libraries a desktop cannot be assumed to have (packaging/bundle-libraries.sh):
# the game finds them in lib/ beside it through a DT_RPATH, which also covers their own dependencies.
if(SKARNOX_BUNDLE_LIBRARIES)
    set_target_properties(skarnox PROPERTIES INSTALL_RPATH "\$ORIGIN/lib")
    target_link_options(skarnox PRIVATE "LINKER:--disable-new-dtags")
    # Then the game becomes skarnox.bin behind a launcher, skarnox, that checks the system's glibc is
    # recent enough for the folder (packaging/make-launcher.sh).
    string(CONFIGURE [[
        execute_process(COMMAND bash "@PROJECT_SOURCE_DIR@/packaging/bundle-libraries.sh"
                                "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND bash "@PROJECT_SOURCE_DIR@/packaging/make-launcher.sh"
                                "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" COMMAND_ERROR_IS_FATAL ANY)
    ]] skarnox_bundle @ONLY)
    install(CODE "${skarnox_bundle}")
endif()

set(CPACK_PACKAGE_NAME skarnox)
set(CPACK_PACKAGE_VENDOR "The Skarnox developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A hardcore wrestling match told as text commentary")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_FILE_NAME skarnox-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_ARCHIVE_THREADS 0)
include(CPack)

# The install tree is checked as a test: every file in place, icons at their sizes, and the
# freedesktop validators content where they are installed.
if(BUILD_TESTING)
    set(check_tree ${CMAKE_BINARY_DIR}/install-check)
    add_test(NAME packaging_install_tree
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${check_tree}
                     -DVERSION=${PROJECT_VERSION}
                     -P ${PROJECT_SOURCE_DIR}/packaging/check-install-tree.cmake)
    add_test(NAME packaging_validators
             COMMAND ${CMAKE_COMMAND} -DPREFIX=${check_tree}
                     -P ${PROJECT_SOURCE_DIR}/packaging/run-validators.cmake)
    # The installed game starts on a real X server (label e2e: not run in the sanitizer build).
    add_test(NAME packaging_installed_game_starts
             COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/start-in-xvfb.sh ${check_tree})
    set_tests_properties(packaging_installed_game_starts PROPERTIES LABELS "packaging;e2e" FIXTURES_REQUIRED install_tree
                                                                    SKIP_RETURN_CODE 77 TIMEOUT 60)
    set_tests_properties(packaging_install_tree PROPERTIES LABELS packaging FIXTURES_SETUP install_tree)
    set_tests_properties(packaging_validators PROPERTIES LABELS packaging FIXTURES_REQUIRED install_tree
                                                         SKIP_REGULAR_EXPRESSION "not installed, skipped")
endif()
