# The inspector's text backup from the command line: prints FILE as JSON (INSPECT, a ;-list of the
# program and what runs it), writes it back with --from-json and passes when the bytes match.
# Then damages the JSON and passes only when that is refused with status 1, one line naming the
# field, and no file written.
set(json ${WORK}/backup.json)
set(copy ${WORK}/restored.bin)
file(MAKE_DIRECTORY ${WORK})
file(REMOVE ${copy})
execute_process(COMMAND ${INSPECT} ${FILE} RESULT_VARIABLE rc OUTPUT_FILE ${json} ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "printing ${FILE}: exit status ${rc}\n${err}")
endif()
execute_process(COMMAND ${INSPECT} --from-json ${WINE_PREFIX}${json} ${WINE_PREFIX}${copy}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--from-json: exit status ${rc}\n${err}")
endif()
string(REGEX REPLACE "^Z:" "" original ${FILE})
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${original} ${copy} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${copy} differs from ${original}")
endif()

file(READ ${json} text)
string(REPLACE "\"kind\": \"" "\"kind\": \"old " text "${text}")
file(WRITE ${json} "${text}")
file(REMOVE ${copy})
execute_process(COMMAND ${INSPECT} --from-json ${WINE_PREFIX}${json} ${WINE_PREFIX}${copy}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT rc EQUAL 1 OR NOT err MATCHES "kind: \"old " OR NOT count EQUAL 1 OR EXISTS ${copy})
  message(FATAL_ERROR "damaged JSON: exit status ${rc}, expected 1 and one line naming the kind:\n${err}")
endif()
