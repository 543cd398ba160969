# Runs the game headless for a second of 0.1 s frames with --frame-log and checks the file: a
# line per frame, each a time in milliseconds. Called with -DGAME=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data HOME=${WORK}/home
          ${GAME} --headless --scene menu --seconds 1 --frame-dt 0.1 --frame-log ${WORK}/frames.txt
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "expected exit status 0, got ${status}\n${out}${err}")
endif()
file(STRINGS ${WORK}/frames.txt lines)
list(LENGTH lines count)
if(NOT count EQUAL 10)
  message(FATAL_ERROR "expected a line for each of the 10 frames, got ${count}: ${lines}")
endif()
foreach(line ${lines})
  if(NOT line MATCHES "^[0-9]+\\.[0-9][0-9][0-9]$")
    message(FATAL_ERROR "not a time in milliseconds: \"${line}\"")
  endif()
endforeach()
