# Records a run of the bot with --record, replays the recording with --script
# in a fresh data folder, and wants the same run: every field of the dump but
# the replay's own checks and probes (scene, frames, game time, saved keys,
# host events, the log). SETUP, when given, is a scenario of starting saved
# values; WON_LEVEL the "ActiveLevel" the win leaves.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(setup "")
if(SETUP)
  set(setup --script ${SETUP})
endif()
execute_process(
  COMMAND ${TRIMORPH} --headless --autoplay ${flags} --data-dir ${WORK}/played ${setup}
          --record ${WORK}/run.scn --dump ${WORK}/played.json
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run failed with exit code ${rc}")
endif()

file(READ ${WORK}/run.scn recording)
foreach(needed "\nat [0-9.e-]+ click " "\nat [0-9.e-]+ set-(button|axis) " "\nat [0-9.e-]+ quit\n")
  if(NOT recording MATCHES "${needed}")
    message(FATAL_ERROR "the recording holds no line like '${needed}'")
  endif()
endforeach()
file(STRINGS ${WORK}/run.scn header LIMIT_COUNT 1)
if(NOT header MATCHES "^# run: (.*)$")
  message(FATAL_ERROR "the recording does not begin with its run's flags: ${header}")
endif()
separate_arguments(replayFlags UNIX_COMMAND "${CMAKE_MATCH_1}")
execute_process(
  COMMAND ${TRIMORPH} --headless ${replayFlags} --data-dir ${WORK}/replayed --script ${WORK}/run.scn
          --dump ${WORK}/replayed.json
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay failed with exit code ${rc}")
endif()

file(READ ${WORK}/played.json played)
file(READ ${WORK}/replayed.json replayed)
string(JSON level GET "${played}" prefs ActiveLevel)
if(NOT level EQUAL WON_LEVEL)
  message(FATAL_ERROR "the bot's run left ActiveLevel ${level}, not ${WON_LEVEL}")
endif()
foreach(field scene frames gameTime prefs hostEvents log)
  string(JSON a GET "${played}" ${field})
  string(JSON b GET "${replayed}" ${field})
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the replay's ${field} differs:\nplayed:   ${a}\nreplayed: ${b}")
  endif()
endforeach()
message("replayed ${WORK}/run.scn to the same run")
