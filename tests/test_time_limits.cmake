# Fails when a test CTest knows has no time limit: run with -DCTEST=<ctest> -DBUILD_DIR=<build
# tree>. A GoogleTest program that is not built yet stands as one NAME_NOT_BUILT entry, which
# fails by itself; its cases are checked once it is built.
#
# The listing holds thousands of tests: it is read line by line (a test's name at the test's
# indent, then its properties' names and values deeper in), since a JSON query per test would
# parse the whole listing each time.
set(listing "${BUILD_DIR}/test_time_limits.json")
execute_process(COMMAND "${CTEST}" --show-only=json-v1 --test-dir "${BUILD_DIR}"
                OUTPUT_FILE "${listing}" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests: ${errors}")
endif()
file(STRINGS "${listing}" lines REGEX "^      \"name\" : |^          \"(name|value)\" : ")
set(unlimited "")
set(count 0)
set(test "")
set(limited FALSE)
set(inTimeout FALSE)
# A last empty name closes the last test.
foreach(line IN LISTS lines ITEMS "      \"name\" : \"\",")
  if(line MATCHES "^      \"name\" : \"(.*)\",?$")
    set(next "${CMAKE_MATCH_1}")
    if(NOT test STREQUAL "" AND NOT limited AND NOT test MATCHES "_NOT_BUILT$")
      string(APPEND unlimited "  ${test}\n")
    endif()
    set(test "${next}")
    math(EXPR count "${count} + 1")
    set(limited FALSE)
    set(inTimeout FALSE)
  elseif(line MATCHES "^          \"name\" : \"TIMEOUT\"")
    set(inTimeout TRUE)
  elseif(line MATCHES "^          \"name\" : ")
    set(inTimeout FALSE)
  elseif(inTimeout AND line MATCHES "^          \"value\" : ([0-9.]+)")
    if(CMAKE_MATCH_1 GREATER 0)
      set(limited TRUE)
    endif()
    set(inTimeout FALSE)
  endif()
endforeach()
math(EXPR count "${count} - 1")
if(count LESS 1)
  message(FATAL_ERROR "ctest listed no tests")
endif()
if(unlimited)
  message(FATAL_ERROR "These tests have no time limit:\n${unlimited}")
endif()
message(STATUS "${count} tests, each with a time limit")
