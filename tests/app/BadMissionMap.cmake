# A copy of the assets whose mission map lacks its groups: the game must say where and stop with
# status 2 before any scene loads. Called with -DGAME=… -DASSETS=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(READ ${ASSETS}/levels/mission_map.json map)
string(REGEX REPLACE "\"groups\": \\[.*$" "\"unused\": 0\n}\n" map "${map}")
file(WRITE ${WORK}/assets/levels/mission_map.json "${map}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env FIELDOPS_ASSETS=${WORK}/assets
          ${GAME} --headless --seconds 1 --prefs ${WORK}/prefs.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}\n${out}\n${err}")
endif()
if(NOT err MATCHES "mission_map.json: unused: not a known entry here")
  message(FATAL_ERROR "expected the file and the place in the message, got:\n${err}")
endif()
if(out MATCHES "headless")
  message(FATAL_ERROR "a scene ran despite the bad map:\n${out}")
endif()
