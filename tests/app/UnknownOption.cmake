# SPDX-License-Identifier: MIT
# Runs PROGRAM with an option it does not know, and with "--" before a name like an option.
execute_process(COMMAND ${PROGRAM} --frobnicate RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT status EQUAL 2)
    message(FATAL_ERROR "status ${status}, not 2; stderr: ${err}")
endif()
if(NOT err MATCHES "unknown option --frobnicate" OR NOT err MATCHES "Usage: orrelin")
    message(FATAL_ERROR "standard error does not say what went wrong and how to use it: ${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "standard output is for what was asked for: ${out}")
endif()
