# Checks that the core libraries include only the libraries below them (CONTRIBUTING.md's
# line), their tests included, and that units called by one other do not call back: run with
# -DSOURCE_DIR=<repository>. Each rule is a folder (or a unit: its .h and .cpp), a colon, and
# the include prefixes it must never use.
set(rules
  "utils:notation/ midi/ draw/ platform/ tools/ print/ scripting/ app/"
  "notation:midi/ draw/ platform/ tools/ print/ scripting/ app/"
  "midi/play:midi/devices/ draw/ platform/ tools/ print/ scripting/ app/"
  "midi/smf:midi/devices/ draw/ platform/ tools/ print/ scripting/ app/"
  "midi/import:midi/devices/ draw/ platform/ tools/ print/ scripting/ app/"
  "tests/utils:notation/ midi/ draw/ platform/ tools/ print/ scripting/ app/ tests/notation/ tests/midi/"
  "tests/notation:midi/ draw/ platform/ tools/ print/ scripting/ app/ tests/midi/ tests/draw/"
  "app/editor/score_printing:app/editor/score_window.h")
set(broken "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE " " ";" forbidden "${forbidden}")
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  else()
    file(GLOB files "${SOURCE_DIR}/${folder}.h" "${SOURCE_DIR}/${folder}.cpp")
    if(NOT files)
      string(APPEND broken "${folder}: no such unit\n")
    endif()
  endif()
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS forbidden)
        string(REPLACE "." "\\." pattern "${prefix}")
        if(line MATCHES "^#include \"${pattern}")
          file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
          string(APPEND broken "${name}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "Includes that point up the line of libraries:\n${broken}")
endif()
