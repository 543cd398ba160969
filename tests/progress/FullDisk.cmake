# Saved progress and a full disk, with the real game: a good store is read, not set aside, when
# the game starts on a full disk; a change that cannot be saved fails a script run; the disk
# filling up during a run fails it where it happened and keeps what was saved before. A full
# disk is a limit on the size of the files the game may write (FileSizeLimit). Called with
# -DGAME=… -DLIMIT=… (FileSizeLimit) -DSCRIPTS=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(store ${WORK}/preferences.db)

# Runs the game headless on the store with the arguments after `expect`, under a file size limit
# unless `bytes` is "none", and checks its exit status and, when given, what it printed.
function(run_game bytes status expect)
  set(command ${GAME} --headless --prefs ${store} ${ARGN})
  if(NOT bytes STREQUAL "none")
    set(command ${LIMIT} ${bytes} ${command})
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(printed "${out}${err}")
  if(NOT result EQUAL status)
    message(FATAL_ERROR "${ARGN} (limit ${bytes}): expected exit status ${status}, got ${result}\n${printed}")
  endif()
  if(NOT expect STREQUAL "" AND NOT printed MATCHES "${expect}")
    message(FATAL_ERROR "${ARGN} (limit ${bytes}): expected \"${expect}\" in:\n${printed}")
  endif()
endfunction()

function(play script bytes status expect)
  run_game(${bytes} ${status} "${expect}" --verbose --script ${SCRIPTS}/${script})
endfunction()

function(expect_nothing_set_aside)
  file(GLOB aside ${WORK}/*.corrupt-*)
  if(aside)
    message(FATAL_ERROR "a good store was set aside: ${aside}")
  endif()
endfunction()

play(saved.script none 0 "")
# A disk with no room at all, at start: read as it stands, for the run.
play(still_there.script 0 0 "read-only")
play(purchase.script 0 1 "purchase.script:3: progress could not be saved")
# A run without a script: the menu's first start gives the first firearm, which cannot be saved.
run_game(0 1 "fieldops: progress could not be saved" --scene menu --seconds 1)
expect_nothing_set_aside()
# Room again: nothing was lost.
play(still_there.script none 0 "")
# Room for the store and a few pages of its log: the disk fills up during the run.
play(filling.script 49152 1 "filling.script:[0-9]+: progress could not be saved.*File too large")
play(after_filling.script none 0 "")
expect_nothing_set_aside()
