# fieldops without a display, a scene or a script: a headless mission 1 played by the bot, a line
# a second with what the bot is doing, the result at the end, and when it ends said at the start. It runs
# in a data directory of its own (XDG_DATA_HOME, XDG_CACHE_HOME and HOME point into WORK). Called
# with -DGAME=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(environment ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data XDG_CACHE_HOME=${WORK}/cache
    HOME=${WORK}/home)
execute_process(
  COMMAND ${environment} ${GAME} --headless
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "expected exit status 0, got ${status}\n${out}\n${err}")
endif()
foreach(wanted "mission 1, until a second after its result\\."
               "The bot plays it, with the keys, mouse and buttons a player has\\."
               "   1s  time 1:59   kills 0/2    health 100%  bot: hunt enemy "
               "bot: engage enemy "
               "result: mission 1 accomplished with 1:[0-9][0-9] on the clock, kills 2/2")
  if(NOT out MATCHES "${wanted}")
    message(FATAL_ERROR "expected \"${wanted}\" in the output:\n${out}")
  endif()
endforeach()
# The demo is not the player's game: it leaves the data directory as it was, without even an
# empty store, and does not create a store at a --prefs path either.
if(EXISTS ${WORK}/data OR EXISTS ${WORK}/home)
  message(FATAL_ERROR "the headless demo wrote into the data directory")
endif()
execute_process(
  COMMAND ${environment} ${GAME} --headless --seconds 1 --prefs ${WORK}/prefs.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(wanted "mission 1, until a second after its result or after 1 s \\(--seconds\\)\\."
               "result: none yet, stopped after 1 s, before the mission ended")
  if(NOT out MATCHES "${wanted}")
    message(FATAL_ERROR "expected \"${wanted}\" in the output:\n${out}\n${err}")
  endif()
endforeach()
if(NOT status EQUAL 0 OR EXISTS ${WORK}/prefs.db)
  message(FATAL_ERROR "the headless demo made a store at its --prefs path (status ${status})")
endif()
# The bot's win is not the player's: the saved progress is as it was.
file(WRITE ${WORK}/untouched.script
  "expect-pref int UnlockedLevels 1\nexpect-pref int Gold 0\nexpect-pref int Cash 0\n"
  "expect-pref int Stars1 0\nexpect-pref int LevelId 1\n")
execute_process(
  COMMAND ${environment} ${GAME} --headless --script ${WORK}/untouched.script --prefs ${WORK}/prefs.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless run changed the saved progress:\n${out}\n${err}")
endif()
