# The Windows build's runtime: where the DLLs that the game needs beside it are found, and how its
# tests run under Wine on the build machine (CMAKE_CROSSCOMPILING_EMULATOR).

# The MinGW runtime DLLs as the cross compiler finds them.
set(SKARNOX_MINGW_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "The MinGW runtime ${dll} is not found by ${CMAKE_CXX_COMPILER}")
    endif()
    get_filename_component(found "${found}" REALPATH)
    list(APPEND SKARNOX_MINGW_DLLS ${found})
endforeach()

# Qt's DLLs and its windows platform plugin.
set(SKARNOX_QT_BIN ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(SKARNOX_QT_PLATFORM_PLUGIN ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/qwindows.dll)

if(CMAKE_CROSSCOMPILING)
    set(SKARNOX_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The Wine prefix the tests run in")
    set(folders ${SKARNOX_QT_BIN})
    foreach(dll IN LISTS SKARNOX_MINGW_DLLS)
        get_filename_component(folder ${dll} DIRECTORY)
        list(APPEND folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(wine_folders)
    foreach(folder IN LISTS folders)
        string(REPLACE "/" "\\\\" folder "${folder}")
        list(APPEND wine_folders "Z:${folder}")
    endforeach()
    list(JOIN wine_folders ";" SKARNOX_WINEPATH)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                    WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()
