# Install rules of an installed game (SKARNOX_LAYOUT=system), as the Debian package lays it out
# (debian/): the game where a distribution puts games, its starter roster in its data folder, and what
# desktops and man read, each in its place:
#
#   games/skarnox                                          the game (/usr/games/skarnox)
#   share/games/skarnox/wrs.dat                            the starter roster, never written
#   share/applications/skarnox.desktop
#   share/icons/hicolor/<N>x<N>/apps/skarnox.png           N = 16 32 48 64 128 256
#   share/metainfo/org.skarnox.skarnox.metainfo.xml
#   share/man/man6/skarnox.6
#
# The game keeps the roster in the player's own data folder ($XDG_DATA_HOME/skarnox/wrs.dat), started
# as a copy of the starter roster (src/files/programfolder.h). The documents and the copyright go where
# the package's tools put them (debian/).

include(${PROJECT_SOURCE_DIR}/packaging/icon-sizes.cmake)

install(TARGETS skarnox RUNTIME DESTINATION ${SKARNOX_INSTALL_GAMESDIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/wrs.dat DESTINATION ${SKARNOX_INSTALL_GAMEDATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/skarnox.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size IN LISTS SKARNOX_ICON_SIZES)
    install(FILES ${SKARNOX_ICON_THEME_DIR}/${size}x${size}/apps/skarnox.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.skarnox.skarnox.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/skarnox.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
