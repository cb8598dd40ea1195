# SPDX-License-Identifier: MIT
# Builds the Debian package, unpacks it into a scratch root and checks it as a desktop would use
# it: the layout, the package's dependencies, the "Open With" entry, and the installed program
# showing a picture on an X server (the end-to-end test run against the unpacked root).
#   cmake -DBUILD_DIR=... -DSCRATCH=... -DE2E=<end-to-end test binary> -P CheckPackage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/OpenWith.cmake)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND cpack --config "${BUILD_DIR}/CPackConfig.cmake" -B "${SCRATCH}/out"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages "${SCRATCH}/out/*.deb")
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack did not make one package (${result}):\n${output}")
endif()

set(root "${SCRATCH}/root")
execute_process(COMMAND dpkg-deb -x ${packages} "${root}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed")
endif()
execute_process(COMMAND dpkg-deb -f ${packages} Package Depends Recommends Section OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Package: orrelin" OR NOT fields MATCHES "libqt6widgets6" OR NOT fields MATCHES "Section: graphics")
    message(FATAL_ERROR "unexpected package fields:\n${fields}")
endif()
# The AVIF, HEIF and JPEG XL libraries are opened when a file needs them, not linked: shlibdeps
# leaves them out of Depends, and the package recommends them itself.
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
string(REGEX MATCH "Recommends: [^\n]*" recommends "${fields}")
foreach(library avif heif jxl)
    if(depends MATCHES "lib${library}" OR NOT recommends MATCHES "lib${library}[0-9]")
        message(FATAL_ERROR "lib${library} should be recommended, not a dependency:\n${fields}")
    endif()
endforeach()

foreach(path
        usr/lib/orrelin/orrelin
        usr/lib/orrelin/settings-per-user
        usr/lib/orrelin/Skins/Default/values.ini
        usr/lib/orrelin/Skins/Graphite/values.ini
        usr/lib/orrelin/Buttons/Default/values.ini
        usr/lib/orrelin/Buttons/Compact/values.ini
        usr/share/applications/orrelin.desktop
        usr/share/metainfo/org.orrelin.Orrelin.metainfo.xml
        usr/share/icons/hicolor/scalable/apps/orrelin.svg
        usr/share/icons/hicolor/48x48/apps/orrelin.png)
    if(NOT EXISTS "${root}/${path}")
        message(FATAL_ERROR "not in the package: ${path}")
    endif()
endforeach()
file(READ_SYMLINK "${root}/usr/bin/orrelin" link)
if(NOT link STREQUAL "../lib/orrelin/orrelin")
    message(FATAL_ERROR "the launcher link on PATH is wrong: ${link}")
endif()
if(EXISTS "${root}/usr/share/applications/mimeinfo.cache")
    message(FATAL_ERROR "the package ships mimeinfo.cache, which belongs to the system")
endif()
# What dpkg's trigger for desktop files does on the machine the package is installed on.
execute_process(COMMAND update-desktop-database "${root}/usr/share/applications")
check_open_with("${SCRATCH}/home/.local/share" "${root}/usr/share" "${root}/usr/bin" "${SCRATCH}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env ORRELIN_PACKAGE_ROOT=${root}
                        "${E2E}" --gtest_filter=*InstalledPackage*
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "\\[  PASSED  \\] 1 test")
    message(FATAL_ERROR "the installed program failed its end-to-end test:\n${output}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
