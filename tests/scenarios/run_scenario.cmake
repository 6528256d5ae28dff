# Runs one scenario file headless in a fresh data folder. The scenario's first
# line may name its scene and flags: "# run: --scene NAME [flags...]".
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCENARIO} header LIMIT_COUNT 1)
set(extra "")
if(header MATCHES "^# run: (.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
# A run that draws skips only when asked to, like the tests that draw; else a
# missing GL driver fails its screenshots.
list(FIND extra "--render" draws)
if(draws GREATER -1 AND "$ENV{TRIMORPH_SKIP_GL_TESTS}" STREQUAL "1")
  message("skipped: this run draws and TRIMORPH_SKIP_GL_TESTS=1")
  return()
endif()
execute_process(
  COMMAND ${TRIMORPH} --headless ${extra} --data-dir ${WORK}/data --script ${SCENARIO}
          --dump ${WORK}/dump.json --host-log ${WORK}/host.log
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  if(EXISTS ${WORK}/dump.json)
    file(READ ${WORK}/dump.json dump)
    message("${dump}")
  endif()
  message(FATAL_ERROR "scenario ${SCENARIO} failed with exit code ${rc}")
endif()
