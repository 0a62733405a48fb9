# Runs the freedesktop validators over the launcher and the AppStream data of an install tree.
# Prints "not installed, skipped" (the test then counts as skipped) when a validator is absent.
#   cmake -DPREFIX=<folder> -P run-validators.cmake

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
    message(STATUS "desktop-file-validate or appstreamcli not installed, skipped (bash scripts/deps.sh release)")
    return()
endif()

# desktop-file-validate exits 0 on hints too, so any output counts as a failure.
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/skarnox.desktop"
                RESULT_VARIABLE desktop_result OUTPUT_VARIABLE desktop_output ERROR_VARIABLE desktop_output)
# --no-net: URLs are not fetched, so the test does not depend on the network.
# The game has no web page, and a made-up address would send players nowhere: AppStream 1.0 (Debian 13)
# warns when there is none and lets that be held to a hint; 0.16 (Debian 12) knows no such check.
set(appstream_options --no-net --pedantic)
execute_process(COMMAND "${APPSTREAMCLI}" --version OUTPUT_VARIABLE appstream_version)
if(appstream_version MATCHES "version: ([0-9.]+)" AND CMAKE_MATCH_1 VERSION_GREATER_EQUAL 1.0)
    list(APPEND appstream_options --override=url-homepage-missing=info)
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate ${appstream_options}
                        "${PREFIX}/share/metainfo/org.skarnox.skarnox.metainfo.xml"
                RESULT_VARIABLE appstream_result OUTPUT_VARIABLE appstream_output ERROR_VARIABLE appstream_output)
# validate-tree also checks that the launcher the metainfo names exists; it looks under usr/share.
set(tree "${PREFIX}-validate-tree")
file(REMOVE_RECURSE "${tree}")
file(COPY "${PREFIX}/share" DESTINATION "${tree}/usr")
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree ${appstream_options} "${tree}"
                RESULT_VARIABLE tree_result OUTPUT_VARIABLE tree_output ERROR_VARIABLE tree_output)

message(STATUS "desktop-file-validate: ${desktop_result} ${desktop_output}")
message(STATUS "appstreamcli validate: ${appstream_result} ${appstream_output}")
message(STATUS "appstreamcli validate-tree: ${tree_result} ${tree_output}")
if(NOT desktop_result EQUAL 0 OR NOT desktop_output STREQUAL "" OR NOT appstream_result EQUAL 0
   OR NOT tree_result EQUAL 0)
    message(FATAL_ERROR "validation failed")
endif()
