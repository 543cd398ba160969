# Plays one scenario script (and its .restart.script, if any) on a fresh store: headless, unless
# its "#!" line asks for --offscreen, which then takes the place of --headless (the script draws
# its frames, for screenshots). The game itself takes the rest of that line's options, as it
# does for anyone who runs a script. Called by CTest with -DGAME=… -DSCRIPT=… -DPREFS=…,
# -DCONFIG=…, the settings file, which starts as a copy of NAME.conf beside the script when there
# is one and is absent otherwise (never the player's own), and -DCACHE=…, the folder the game keeps
# its baked navigation meshes in (instead of the user's cache).
file(REMOVE ${PREFS} ${CONFIG} ${CONFIG}.unreadable)
string(REGEX REPLACE "\\.script$" ".conf" given_config ${SCRIPT})
if(EXISTS ${given_config})
  configure_file(${given_config} ${CONFIG} COPYONLY)
endif()
set(ENV{XDG_CACHE_HOME} ${CACHE})

function(play script)
  file(STRINGS ${script} first_line LIMIT_COUNT 1)
  set(extra "")
  if(first_line MATCHES "^#! (.*)$")
    separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
  endif()
  set(display --headless)
  list(FIND extra --offscreen offscreen)
  if(NOT offscreen EQUAL -1)
    set(display "")
    # SDL and Mesa leave a few kilobytes unfreed with every GL context; the headless scenarios
    # check the game's own code for leaks.
    set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
  endif()
  execute_process(
    COMMAND ${GAME} ${display} --script ${script} --prefs ${PREFS} --config ${CONFIG}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} failed with status ${status}")
  endif()
endfunction()

play(${SCRIPT})
string(REGEX REPLACE "\\.script$" ".restart.script" restart ${SCRIPT})
if(EXISTS ${restart})
  play(${restart})
endif()
