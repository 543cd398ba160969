# Runs the game on a copy of the assets in which one file has been damaged, and checks that it
# names the file and the place and stops with status 2 before any scene loads (nothing runs,
# nothing is saved). Called with -DGAME=… -DASSETS=… -DWORK=… -DFILE=… (relative to the assets)
# -DFIND=… -DREPLACE=… (a regular expression and its replacement; -DNEST=N instead of REPLACE
# puts N nested empty lists there) -DEXPECT=… (the message).
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(READ ${ASSETS}/${FILE} text)
if(DEFINED NEST)
  string(REPEAT "[" ${NEST} open)
  string(REPEAT "]" ${NEST} close)
  set(REPLACE "${open}${close}")
endif()
string(REGEX REPLACE "${FIND}" "${REPLACE}" damaged "${text}")
if(damaged STREQUAL text)
  message(FATAL_ERROR "the damage to ${FILE} did not apply: ${FIND}")
endif()
file(WRITE ${WORK}/assets/${FILE} "${damaged}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env FIELDOPS_ASSETS=${WORK}/assets XDG_CACHE_HOME=${WORK}/cache
          ${GAME} --headless --seconds 1 --prefs ${WORK}/prefs.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}\n${out}\n${err}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected the file and the place in the message, got:\n${err}")
endif()
if(out MATCHES "headless" OR EXISTS ${WORK}/prefs.db)
  message(FATAL_ERROR "the game started despite the damaged ${FILE}:\n${out}")
endif()
