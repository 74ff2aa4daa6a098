# Runs zrfdump on a file the library refuses: exit status 1 and the library's
# message alone on standard error.
execute_process(COMMAND ${ZRFDUMP} ${INPUT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err STREQUAL "${EXPECTED}\n" OR NOT out STREQUAL "")
  message(FATAL_ERROR "zrfdump ${INPUT}: status ${status}, stderr '${err}', stdout '${out}'")
endif()
