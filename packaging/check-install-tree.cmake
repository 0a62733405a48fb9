# Checks that PREFIX is the portable game folder: every file in place, the binary executable, each
# icon a PNG of its size, and the AppStream release matching the project's version. With BUILD_DIR,
# first installs that build into PREFIX, a fresh folder; without it, checks an unpacked archive.
#   cmake [-DBUILD_DIR=<build>] -DPREFIX=<folder> -DVERSION=<x.y> -P check-install-tree.cmake

include(${CMAKE_CURRENT_LIST_DIR}/icon-sizes.cmake)

if(BUILD_DIR)
    file(REMOVE_RECURSE "${PREFIX}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
    endif()
endif()

set(problems "")
macro(problem text)
    string(APPEND problems "\n  ${text}")
endmacro()

set(expected skarnox wrs-starter.dat README.md LICENSE share/applications/skarnox.desktop
             share/metainfo/org.skarnox.skarnox.metainfo.xml)
foreach(size IN LISTS SKARNOX_ICON_SIZES)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/skarnox.png)
endforeach()
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        problem("missing: ${path}")
    endif()
endforeach()

# The licence of every font the binary embeds lies beside the game's own.
file(GLOB font_licences "${PREFIX}/LICENSE.*")
if(NOT font_licences)
    problem("missing: a font licence (LICENSE.<font>)")
endif()

# skarnox.bin, in a folder that carries its libraries: the game behind its launcher.
foreach(program skarnox skarnox.bin)
    if(EXISTS "${PREFIX}/${program}" AND NOT IS_DIRECTORY "${PREFIX}/${program}")
        execute_process(COMMAND test -x "${PREFIX}/${program}" RESULT_VARIABLE not_executable)
        if(not_executable)
            problem("${program} is not executable")
        endif()
    endif()
endforeach()

# A PNG holds its width and height as big-endian 32-bit numbers at bytes 16 to 23.
foreach(size IN LISTS SKARNOX_ICON_SIZES)
    set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/skarnox.png")
    if(EXISTS "${icon}")
        file(READ "${icon}" header LIMIT 24 HEX)
        string(SUBSTRING "${header}" 0 16 signature)
        math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
        string(REPLACE "0x" "" hex_size "${hex_size}")
        string(LENGTH "${hex_size}" digits)
        math(EXPR padding "8 - ${digits}")
        string(REPEAT "0" ${padding} zeros)
        set(dimension "${zeros}${hex_size}")
        string(TOLOWER "${dimension}${dimension}" wanted)
        string(SUBSTRING "${header}" 32 16 actual)
        if(NOT signature STREQUAL "89504e470d0a1a0a")
            problem("${size}x${size} icon is not a PNG")
        elseif(NOT actual STREQUAL wanted)
            problem("${size}x${size} icon has the wrong size (header ${actual})")
        endif()
    endif()
endforeach()

set(metainfo "${PREFIX}/share/metainfo/org.skarnox.skarnox.metainfo.xml")
if(EXISTS "${metainfo}")
    file(READ "${metainfo}" text)
    if(NOT text MATCHES "<release version=\"${VERSION}\"")
        problem("the metainfo's newest release is not ${VERSION}")
    endif()
    if(NOT text MATCHES "<launchable type=\"desktop-id\">skarnox.desktop</launchable>")
        problem("the metainfo does not launch skarnox.desktop")
    endif()
endif()

set(desktop "${PREFIX}/share/applications/skarnox.desktop")
if(EXISTS "${desktop}")
    file(STRINGS "${desktop}" icon_line REGEX "^Icon=")
    if(NOT icon_line STREQUAL "Icon=skarnox")
        problem("the launcher's icon is '${icon_line}', not Icon=skarnox")
    endif()
endif()

if(problems)
    message(FATAL_ERROR "The install tree in ${PREFIX} is incomplete:${problems}")
endif()
message(STATUS "Install tree complete: ${PREFIX}")
