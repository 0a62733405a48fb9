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
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic
                        "${PREFIX}/share/metainfo/org.skarnox.skarnox.metainfo.xml"
                RESULT_VARIABLE appstream_result OUTPUT_VARIABLE appstream_output ERROR_VARIABLE appstream_output)
# validate-tree also checks that the launcher the metainfo names exists; it looks under usr/share.
set(tree "${PREFIX}-validate-tree")
file(REMOVE_RECURSE "${tree}")
file(COPY "${PREFIX}/share" DESTINATION "${tree}/usr")
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net --pedantic "${tree}"
                RESULT_VARIABLE tree_result OUTPUT_VARIABLE tree_output ERROR_VARIABLE tree_output)

message(STATUS "desktop-file-validate: ${desktop_result} ${desktop_output}")
message(STATUS "appstreamcli validate: ${appstream_result} ${appstream_output}")
message(STATUS "appstreamcli validate-tree: ${tree_result} ${tree_output}")
if(NOT desktop_result EQUAL 0 OR NOT desktop_output STREQUAL "" OR NOT appstream_result EQUAL 0
   OR NOT tree_result EQUAL 0)
    message(FATAL_ERROR "validation failed")
endif()
