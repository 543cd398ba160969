# fieldops without a display or a script: a headless mission 1, a line a second, the runner's
# kills announced, the result at the end. Called with -DGAME=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${GAME} --headless --prefs ${WORK}/prefs.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "expected exit status 0, got ${status}\n${out}\n${err}")
endif()
foreach(wanted "mission 1" "the runner kills an enemy every 4 s"
               "   1s  time 1:59   kills 0/2    health 100%"
               "the runner kills an enemy \\(no bot plays yet\\)"
               "result: mission 1 accomplished with 1:5[0-9] on the clock, kills 2/2")
  if(NOT out MATCHES "${wanted}")
    message(FATAL_ERROR "expected \"${wanted}\" in the output:\n${out}")
  endif()
endforeach()
# The runner's kills are not the player's: the saved progress is as it was.
file(WRITE ${WORK}/untouched.script
  "expect-pref int UnlockedLevels 1\nexpect-pref int Gold 0\nexpect-pref int Cash 0\n"
  "expect-pref int Stars1 0\nexpect-pref int LevelId 1\n")
execute_process(
  COMMAND ${GAME} --headless --script ${WORK}/untouched.script --prefs ${WORK}/prefs.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless run changed the saved progress:\n${out}\n${err}")
endif()
