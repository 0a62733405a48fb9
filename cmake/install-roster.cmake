# The starter roster goes beside the game under a name of its own, wrs-starter.dat, and the game makes
# wrs.dat from it when there is none: unpacking or installing a new version over an old folder, with
# replace, brings the new starter and never touches the player's wrs.dat.
install(FILES ${PROJECT_SOURCE_DIR}/assets/wrs.dat DESTINATION . RENAME wrs-starter.dat)
