# Runs the game with ARGS (a ;-list) and fails unless it exits with EXPECT and,
# when given, prints OUTPUT somewhere in its output.
execute_process(COMMAND ${TRIMORPH} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL ${EXPECT})
  message(FATAL_ERROR "expected exit code ${EXPECT}, got ${rc}\n${out}\n${err}")
endif()
if(DEFINED OUTPUT AND NOT "${out}${err}" MATCHES "${OUTPUT}")
  message(FATAL_ERROR "expected output matching '${OUTPUT}'\n${out}\n${err}")
endif()
