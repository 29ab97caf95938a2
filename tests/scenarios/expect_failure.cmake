# Runs a scenario script that must fail, and checks how: tiara's exit status must be the one
# the expected file names ("# status N") and what it writes to its error stream must be the
# expected file's other lines, in order. "# args ..." in the expected file adds play options.
# cmake -DTIARA=... -DSCRIPT=x.tiara -DEXPECTED=x.expected -P expect_failure.cmake
file(STRINGS "${EXPECTED}" lines)
set(status_wanted "")
set(args "")
set(wanted "")
foreach(line IN LISTS lines)
  if(line MATCHES "^# status ([0-9]+)$")
    set(status_wanted "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# args (.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  else()
    string(APPEND wanted "${line}\n")
  endif()
endforeach()
if(status_wanted STREQUAL "")
  message(FATAL_ERROR "${EXPECTED} names no exit status (# status N)")
endif()
execute_process(COMMAND "${TIARA}" play --quiet ${args} --script "${SCRIPT}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE found)
if(NOT status STREQUAL status_wanted)
  message(FATAL_ERROR "exit status ${status}, not ${status_wanted}; it wrote:\n${found}")
endif()
if(NOT found STREQUAL wanted)
  message(FATAL_ERROR "it wrote:\n${found}\nnot:\n${wanted}")
endif()
