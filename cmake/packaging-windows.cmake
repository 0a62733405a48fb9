# Install rules and the portable zip of the Windows build (CPack ZIP). The install tree is the
# portable game folder, as a Windows player expects it:
#
#   skarnox.exe  wrs-starter.dat  README.txt  LICENSE.txt                text with CR LF line ends
#   Qt6Core.dll  Qt6Gui.dll  Qt6Widgets.dll  platforms/qwindows.dll     Qt, built by scripts/build-qt-mingw.sh
#   libstdc++-6.dll  libgcc_s_seh-1.dll  libwinpthread-1.dll          the MinGW-w64 runtime
#   licenses/<name>.txt          one flat folder: the licence of each part shipped, and only those
#
# The game uses Qt's built-in Fusion style, so no style plugin is needed; the pictures come
# pre-rendered, so neither is Qt Svg.

install(TARGETS skarnox RUNTIME DESTINATION .)
install(FILES ${SKARNOX_QT_BIN}/Qt6Core.dll ${SKARNOX_QT_BIN}/Qt6Gui.dll ${SKARNOX_QT_BIN}/Qt6Widgets.dll
              ${SKARNOX_MINGW_DLLS} DESTINATION .)
install(FILES ${SKARNOX_QT_PLATFORM_PLUGIN} DESTINATION platforms)
include(${CMAKE_CURRENT_LIST_DIR}/install-roster.cmake)

# The licences of what the folder holds, each at licenses/<name>.txt. Qt's own: the LGPL 3 and the GPL 3
# it builds on. Then those of the code Qt carries in the three DLLs and the platform plugin, as built
# (scripts/build-qt-mingw.sh; each part's qt_attribution.json in Qt's source says where it is used):
# Core's zlib, PCRE2 with its JIT, double-conversion, the easing curves, TinyCBOR, the hash functions
# (BLAKE2, SHA-3, RFC 6234, SipHash) and the Unicode character and locale data; Gui's FreeType (the font engine, with its
# BDF, PCF and gzip parts), HarfBuzz, libpng, MD4C, the sRGB profile and glyph list of its PDF writer,
# the image scaling and region code, and the WebGradients presets. MD4, MD5 and SHA-1 are in the
# public domain. Not shipped, so not listed: Qt's network, D-Bus, OpenGL, Vulkan and test parts, and
# those of other systems.
set(qt_licences
    qt-lgpl-3.0 LGPL-3.0-only.txt
    qt-gpl-3.0 GPL-3.0-only.txt
    zlib 3rdparty/zlib/LICENSE
    pcre2 3rdparty/pcre2/LICENCE
    pcre2-sljit 3rdparty/pcre2/LICENCE-SLJIT
    double-conversion 3rdparty/double-conversion/LICENSE
    easing 3rdparty/easing/LICENSE
    tinycbor 3rdparty/tinycbor/LICENSE
    blake2 3rdparty/blake2/COPYING
    sha3-endian 3rdparty/sha3/BRG_ENDIAN_LICENSE
    sha3-keccak 3rdparty/sha3/CC0_LICENSE
    rfc6234 3rdparty/rfc6234/LICENSE
    siphash corelib/tools/LICENSE.siphash|CC0-1.0.txt
    unicode corelib/text/UNICODE_LICENSE.txt|Unicode-DFS-2016.txt
    unicode-cldr corelib/text/UNICODE_LICENSE.txt|Unicode-3.0.txt
    freetype 3rdparty/freetype/LICENSE.txt
    freetype-bdf 3rdparty/freetype/BDF-LICENSE.txt
    freetype-pcf 3rdparty/freetype/PCF-LICENSE.txt
    freetype-zlib 3rdparty/freetype/ZLIB-LICENSE.txt
    harfbuzz 3rdparty/harfbuzz-ng/COPYING
    libpng 3rdparty/libpng/LICENSE
    md4c 3rdparty/md4c/LICENSE.md
    icc-srgb 3rdparty/icc/LICENSE.txt
    aglfn gui/text/AGLFN_LICENSE.txt
    image-scaling gui/painting/QIMAGETRANSFORM_LICENSE.txt
    region-x-consortium gui/painting/XCONSORTIUM_LICENSE.txt)
# The Qt prefix holds Qt's own under LICENSES/ and those of its parts under LICENSES/3rdparty/, each at
# a path ending as its place in the source (older builds put the whole source path before it). A part
# may name its licence file in one Qt and only an SPDX text of LICENSES/ in a later one (SipHash and
# the Unicode data in Qt 6.8): the first of its files that is there, a|b, is taken.
file(GLOB_RECURSE qt_licence_files LIST_DIRECTORIES false ${QT6_INSTALL_PREFIX}/LICENSES/*)
set(SKARNOX_LICENCES) # <name> <file> pairs, for the CR LF copies below
while(qt_licences)
    list(POP_FRONT qt_licences name tails)
    string(REPLACE "|" ";" tails "${tails}")
    set(found)
    foreach(tail IN LISTS tails)
        foreach(file IN LISTS qt_licence_files)
            if(file STREQUAL "${QT6_INSTALL_PREFIX}/LICENSES/${tail}" OR file MATCHES "/src/${tail}$")
                set(found ${file})
                break()
            endif()
        endforeach()
        if(found)
            break()
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "Qt's licence ${tails} is not under ${QT6_INSTALL_PREFIX}/LICENSES")
    endif()
    list(APPEND SKARNOX_LICENCES ${name} ${found})
endwhile()
# Qt's WebGradients presets: their licence lies outside Qt's src/, copied here from qtbase 6.4.2.
list(APPEND SKARNOX_LICENCES qt-webgradients ${PROJECT_SOURCE_DIR}/packaging/windows/qt-webgradients.txt)
# The MinGW-w64 runtime's own terms, with the texts of Debian's gcc-mingw-w64 12 and mingw-w64 10: GCC's
# runtime libraries (GPL 3 with the GCC Runtime Library Exception 3.1), MinGW-w64's start-up code in the
# exe and winpthreads; then the embedded fonts'.
list(APPEND SKARNOX_LICENCES mingw-w64-gcc ${PROJECT_SOURCE_DIR}/packaging/windows/mingw-w64-gcc.txt
     mingw-w64 ${PROJECT_SOURCE_DIR}/packaging/windows/mingw-w64.txt
     liberation-fonts ${SKARNOX_FONT_COPYRIGHT})

# Every text file of the folder with Windows' CR LF line ends: the player's README, the licence, and the
# licences, made at build time.
set(crlf_dir ${CMAKE_BINARY_DIR}/crlf)
set(crlf_files)
function(skarnox_crlf source destination)
    add_custom_command(OUTPUT ${crlf_dir}/${destination}
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DDESTINATION=${crlf_dir}/${destination}
                -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
        DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
        VERBATIM)
    set(crlf_files ${crlf_files} ${crlf_dir}/${destination} PARENT_SCOPE)
endfunction()
# The README names the Qt it ships: the one this build links.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY)
skarnox_crlf(${CMAKE_BINARY_DIR}/README.txt README.txt)
skarnox_crlf(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
set(licences ${SKARNOX_LICENCES})
while(licences)
    list(POP_FRONT licences name file)
    skarnox_crlf(${file} licenses/${name}.txt)
    install(FILES ${crlf_dir}/licenses/${name}.txt DESTINATION licenses)
endwhile()
add_custom_target(skarnox_windows_texts ALL DEPENDS ${crlf_files})
install(FILES ${crlf_dir}/README.txt ${crlf_dir}/LICENSE.txt DESTINATION .)

# Qt's and MinGW's DLLs come with their symbols: stripped like the game itself, every symbol the
# COFF table holds (a DLL's exports are in its export table).
string(CONFIGURE [[
    foreach(binary Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
                   platforms/qwindows.dll skarnox.exe)
        set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${binary}")
        execute_process(COMMAND "@CMAKE_STRIP@" --strip-all "${file}" COMMAND_ERROR_IS_FATAL ANY)
        # Qt's DLLs name a few of their source files by the path they were built at (in warnings of
        # internal errors): the build machine's folders go, the path from Qt's source on stays.
        execute_process(COMMAND perl "@PROJECT_SOURCE_DIR@/packaging/windows/unbuild-paths.pl" "${file}"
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
