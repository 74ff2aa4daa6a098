# Runs a data tool with --help: its usage on standard output, exit status 0,
# nothing on standard error (not "--help: cannot be read").
execute_process(COMMAND ${TOOL} --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "^usage: ${NAME} " OR NOT err STREQUAL "")
  message(FATAL_ERROR "${NAME} --help: status ${status}, stdout '${out}', stderr '${err}'")
endif()
