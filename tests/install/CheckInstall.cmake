# SPDX-License-Identifier: MIT
# Installs the build into a scratch root and checks what a desktop needs of it.
#   cmake -DBUILD_DIR=... -DSCRATCH=... -P CheckInstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/OpenWith.cmake)
file(REMOVE_RECURSE "${SCRATCH}")
set(prefix "/home/someone/.local")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(root "${SCRATCH}${prefix}")
foreach(path
        lib/orrelin/orrelin
        lib/orrelin/Skins/Default/values.ini
        lib/orrelin/Skins/Graphite/values.ini
        lib/orrelin/Buttons/Default/values.ini
        lib/orrelin/Buttons/Compact/values.ini
        share/applications/orrelin.desktop
        share/applications/mimeinfo.cache
        share/metainfo/org.orrelin.Orrelin.metainfo.xml
        share/icons/hicolor/scalable/apps/orrelin.svg
        share/icons/hicolor/48x48/apps/orrelin.png
        share/icons/hicolor/256x256/apps/orrelin.png)
    if(NOT EXISTS "${root}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(READ_SYMLINK "${root}/bin/orrelin" link)
if(NOT link STREQUAL "../lib/orrelin/orrelin" OR NOT EXISTS "${root}/bin/orrelin")
    message(FATAL_ERROR "the launcher link on PATH is wrong: ${link}")
endif()
execute_process(COMMAND desktop-file-validate "${root}/share/applications/orrelin.desktop" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate failed")
endif()
execute_process(COMMAND appstreamcli validate --no-net "${root}/share/metainfo/org.orrelin.Orrelin.metainfo.xml"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate failed")
endif()
check_open_with("${root}/share" "${SCRATCH}/no-system-data" "${root}/bin" "${SCRATCH}")
if(EXISTS "${root}/lib/orrelin/settings-per-user")
    message(FATAL_ERROR "a folder of its own must keep its settings beside the binary")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
