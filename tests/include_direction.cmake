# Checks that the core libraries include only the libraries below them (CONTRIBUTING.md's
# line), their tests included: run with -DSOURCE_DIR=<repository>. Each rule is a folder, a
# colon, and the include prefixes it must never use.
set(rules
  "utils:notation/ midi/ draw/ platform/ tools/ print/ scripting/ app/"
  "notation:midi/ draw/ platform/ tools/ print/ scripting/ app/"
  "midi/play:midi/devices/ draw/ platform/ tools/ print/ scripting/ app/"
  "midi/smf:midi/devices/ draw/ platform/ tools/ print/ scripting/ app/"
  "midi/import:midi/devices/ draw/ platform/ tools/ print/ scripting/ app/"
  "tests/utils:notation/ midi/ draw/ platform/ tools/ print/ scripting/ app/ tests/notation/ tests/midi/"
  "tests/notation:midi/ draw/ platform/ tools/ print/ scripting/ app/ tests/midi/ tests/draw/")
set(broken "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE " " ";" forbidden "${forbidden}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS forbidden)
        if(line MATCHES "^#include \"${prefix}")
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
