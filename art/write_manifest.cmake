# cmake -DMANIFEST_IN=manifest.txt -DMANIFEST_OUT=manifest.json -P write_manifest.cmake
#
# Turns a picture list (see CMakeLists.txt beside this file) into the manifest.json that
# engine::Resources reads: { "pictures": [ { "name", "file", "pivot", "pixelsPerUnit",
# "border" } ] } in the list's order. Optional fields are written only when the line gives
# them, so the reader's defaults apply otherwise.

if(NOT MANIFEST_IN OR NOT MANIFEST_OUT)
  message(FATAL_ERROR "usage: cmake -DMANIFEST_IN=... -DMANIFEST_OUT=... -P write_manifest.cmake")
endif()

set(number_re "-?[0-9]+(\\.[0-9]+)?")
file(STRINGS ${MANIFEST_IN} lines)
set(entries)
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(POP_FRONT fields name)
  set(entry "    { \"name\": \"${name}\", \"file\": \"${name}.png\"")
  foreach(field IN LISTS fields)
    if(field MATCHES "^pivot=(${number_re}),(${number_re})$")
      string(APPEND entry ", \"pivot\": [${CMAKE_MATCH_1}, ${CMAKE_MATCH_3}]")
    elseif(field MATCHES "^ppu=([0-9]+(\\.[0-9]+)?)$")
      string(APPEND entry ", \"pixelsPerUnit\": ${CMAKE_MATCH_1}")
    elseif(field MATCHES "^border=([0-9]+),([0-9]+),([0-9]+),([0-9]+)$")
      string(APPEND entry ", \"border\": [${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, "
                          "${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}]")
    else()
      message(FATAL_ERROR "${MANIFEST_IN}:${number}: \"${field}\" is not pivot=X,Y, ppu=N "
        "or border=LEFT,BOTTOM,RIGHT,TOP")
    endif()
  endforeach()
  string(APPEND entry " }")
  list(APPEND entries "${entry}")
endforeach()

list(JOIN entries ",\n" body)
set(json "{\n  \"pictures\": [\n${body}\n  ]\n}\n")
if(NOT entries)
  set(json "{\n  \"pictures\": []\n}\n")
endif()
get_filename_component(out_dir ${MANIFEST_OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
file(WRITE ${MANIFEST_OUT} "${json}")
