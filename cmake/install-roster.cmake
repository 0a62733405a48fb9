# The starter roster goes beside the installed game; installing over an existing game folder keeps
# the player's roster.
string(CONFIGURE [[
    set(roster "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/wrs.dat")
    if(EXISTS "${roster}")
        message(STATUS "Kept: ${roster}")
    else()
        file(INSTALL DESTINATION "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" TYPE FILE FILES "@PROJECT_SOURCE_DIR@/assets/wrs.dat")
    endif()
]] skarnox_install_roster @ONLY)
install(CODE "${skarnox_install_roster}")
