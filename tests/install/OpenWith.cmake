# SPDX-License-Identifier: MIT
# check_open_with(DATA_HOME DATA_DIRS BINDIR SCRATCH): GLib's "Open With" lists, reading a scratch
# XDG tree, offer Orrelin for PNG and JPEG pictures. GLib finds applications by type through the
# folder's mimeinfo.cache and hides those whose Exec is not on PATH, so BINDIR goes on PATH; the
# system's data folders stay last for the MIME database.
function(check_open_with data_home data_dirs bindir scratch)
    foreach(type image/png image/jpeg)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "PATH=${bindir}:$ENV{PATH}" XDG_DATA_HOME=${data_home}
                    XDG_DATA_DIRS=${data_dirs}:/usr/local/share:/usr/share
                    XDG_CONFIG_HOME=${scratch}/config XDG_CONFIG_DIRS=${scratch}/config-dirs
                    HOME=${scratch}/home gio mime ${type}
            OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result)
        if(NOT result EQUAL 0 OR NOT listed MATCHES "Registered applications:\n(\t[^\n]*\n)*\torrelin\\.desktop\n")
            message(FATAL_ERROR "orrelin.desktop is not offered for ${type}:\n${listed}${errors}")
        endif()
    endforeach()
endfunction()
