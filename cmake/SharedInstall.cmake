# SPDX-License-Identifier: MIT
# Runs inside CPack once the package's files are staged: a system package's program folder is
# shared by every user of the machine and written by none, so it carries the marker that keeps each
# user's settings in their own configuration folder.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/lib/orrelin/orrelin")
if(NOT binaries)
    message(FATAL_ERROR "no program folder staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(binary IN LISTS binaries)
    get_filename_component(folder "${binary}" DIRECTORY)
    file(WRITE "${folder}/settings-per-user" "")
endforeach()
# The system's own trigger rebuilds the desktop-file cache on installation; shipping one would
# clash with every other package's entries.
file(GLOB_RECURSE caches "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/mimeinfo.cache")
if(caches)
    file(REMOVE ${caches})
endif()
