# Runs the game once with the given arguments, in a data directory of its own (XDG_DATA_HOME,
# XDG_CONFIG_HOME, XDG_CACHE_HOME and HOME point into WORK, so the user's saved progress, settings
# and cache are never touched), and checks its exit status and what it printed. Called with
# -DGAME=… -DWORK=… -DARGS=… (a list) -DSTATUS=…
# [-DEXPECT=…] [-DREJECT=…] (regular expressions that the output must and must not match).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data XDG_CONFIG_HOME=${WORK}/config
          XDG_CACHE_HOME=${WORK}/cache
          HOME=${WORK}/home
          ${GAME} ${ARGS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(printed "${out}${err}")
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}, got ${status}\n${printed}")
endif()
if(DEFINED EXPECT AND NOT printed MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected \"${EXPECT}\" in the output:\n${printed}")
endif()
if(DEFINED REJECT AND printed MATCHES "${REJECT}")
  message(FATAL_ERROR "did not expect \"${REJECT}\" in the output:\n${printed}")
endif()
