# A script given through a pipe (--script /dev/stdin, as `--script <(…)` gives it too) is read
# once and runs: its first line and its commands both count. One script passes, one fails an
# expectation on its last line, which only a run of its commands can tell. Called with
# -DGAME=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/passes.script "#! --scene menu\nexpect-scene menu\nprint MenuUI\n")
file(WRITE ${WORK}/fails.script "#! --scene menu\nexpect-scene menu\nexpect-scene boot\n")

function(play script wanted_status wanted_output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E cat ${WORK}/${script}
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data HOME=${WORK}/home
            ${GAME} --headless --script /dev/stdin --prefs ${WORK}/prefs.db
    WORKING_DIRECTORY ${WORK}
    RESULTS_VARIABLE statuses OUTPUT_VARIABLE out ERROR_VARIABLE err)
  list(GET statuses 1 status)
  if(NOT status EQUAL wanted_status)
    message(FATAL_ERROR "${script} through a pipe: expected exit status ${wanted_status}, got "
                        "${status}\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${wanted_output}")
    message(FATAL_ERROR "${script} through a pipe: expected \"${wanted_output}\" in:\n${out}${err}")
  endif()
endfunction()

play(passes.script 0 "/dev/stdin:3: MenuUI = shown")
play(fails.script 1 "/dev/stdin:3: expected")
