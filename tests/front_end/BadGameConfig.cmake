# A copy of the assets whose game config has a malformed application key: the game must name the
# file and the setting and stop with status 2 before any scene loads.
# Called with -DGAME=… -DASSETS=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(READ ${ASSETS}/config/game.json config)
string(REGEX REPLACE "\"appKey\": \"[^\"]*\"" "\"appKey\": \"not-hex!\"" config "${config}")
file(WRITE ${WORK}/assets/config/game.json "${config}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env FIELDOPS_ASSETS=${WORK}/assets
          ${GAME} --headless --seconds 1 --prefs ${WORK}/prefs.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}\n${out}\n${err}")
endif()
if(NOT err MATCHES "config/game.json: appKey: expected 8 hexadecimal characters")
  message(FATAL_ERROR "expected the file and the place in the message, got:\n${err}")
endif()
if(out MATCHES "headless" OR EXISTS ${WORK}/prefs.db)
  message(FATAL_ERROR "the game started despite the bad config:\n${out}")
endif()
