# Installs the build into WORK/stage/usr as a package would be staged, then checks the tree and
# runs the installed program from WORK/elsewhere, with no FIELDOPS_ASSETS and no build tree in
# sight. Called with -DBUILD=… -DWORK=….
file(REMOVE_RECURSE ${WORK})
set(stage ${WORK}/stage)
set(usr ${stage}/usr)
set(id com.fieldops.commando)

function(run what)
  cmake_parse_arguments(ARG "" "STATUS;EXPECT" "COMMAND" ${ARGN})
  if(NOT DEFINED ARG_STATUS)
    set(ARG_STATUS 0)
  endif()
  execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${WORK}/elsewhere
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL ARG_STATUS)
    message(FATAL_ERROR "${what}: expected status ${ARG_STATUS}, got ${status}\n${out}\n${err}")
  endif()
  if(DEFINED ARG_EXPECT AND NOT "${out}${err}" MATCHES "${ARG_EXPECT}")
    message(FATAL_ERROR "${what}: expected \"${ARG_EXPECT}\" in the output:\n${out}\n${err}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${WORK}/elsewhere)
run("the install" COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
    ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr)

foreach(file bin/fieldops share/fieldops/levels/mission_map.json share/fieldops/config/game.json
             share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
             share/doc/fieldops/LICENSE)
  if(NOT EXISTS ${usr}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
# Each icon is a PNG of its size (the width and height of its header).
foreach(size 16 22 24 32 48 64 128 256 512)
  set(icon ${usr}/share/icons/hicolor/${size}x${size}/apps/${id}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "the install has no ${size} x ${size} icon")
  endif()
  file(READ ${icon} header LIMIT 24 HEX)
  math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" hex_size ${hex_size})
  string(LENGTH ${hex_size} digits)
  math(EXPR padding "8 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  set(side "${zeros}${hex_size}")
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${side}${side}$")
    message(FATAL_ERROR "${icon} is not a ${size} x ${size} PNG: ${header}")
  endif()
endforeach()

run("desktop-file-validate" COMMAND desktop-file-validate ${usr}/share/applications/${id}.desktop)
run("appstreamcli validate" COMMAND appstreamcli validate --no-net --pedantic
    ${usr}/share/metainfo/${id}.metainfo.xml)
run("appstreamcli validate-tree" COMMAND appstreamcli validate-tree --no-net ${usr})

# The installed program, from another folder, on its installed data only.
set(game ${CMAKE_COMMAND} -E env --unset=FIELDOPS_ASSETS HOME=${WORK}/home
    XDG_STATE_HOME=${WORK}/state ${usr}/bin/fieldops)
run("--version" COMMAND ${game} --version EXPECT "^fieldops [0-9]+\\.[0-9]+")
file(WRITE ${WORK}/menu.script "wait 6\nexpect-scene menu\nexpect-text LevelSelection.stars 0/90\n")
run("a headless script" COMMAND ${game} --headless --script ${WORK}/menu.script
    --prefs ${WORK}/prefs.db)
run("the headless demo" COMMAND ${game} --headless --seconds 2 EXPECT "headless: mission 1")
# What it read was the installed copy: without it the program stops and names the installed file.
file(REMOVE ${usr}/share/fieldops/levels/mission_map.json)
run("without the installed map" COMMAND ${game} --headless --seconds 1 STATUS 2
    EXPECT "${usr}/share/fieldops/levels/mission_map.json")
file(REMOVE_RECURSE ${usr}/share/fieldops)
run("without the installed data" COMMAND ${game} --headless --seconds 1 STATUS 2
    EXPECT "data files are in none of: ${usr}/bin/assets, ${usr}/share/fieldops")
