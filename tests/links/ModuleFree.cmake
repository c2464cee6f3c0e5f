# Fails when PROGRAM holds a symbol of the module's own code: its reader (CJsonReader) or the
# bar (CButtonGroupWidget). The preview shows the module it loads, never a copy of its own.
# Usage: cmake -DNM=nm -DPROGRAM=path -P ModuleFree.cmake
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_VARIABLE problem)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${PROGRAM}: ${problem}")
endif()
string(REGEX MATCHALL "[^\n]*(CJsonReader|CButtonGroupWidget)[^\n]*" found "${symbols}")
if(found)
  list(JOIN found "\n" lines)
  message(FATAL_ERROR "${PROGRAM} holds the module's own code:\n${lines}")
endif()
string(LENGTH "${symbols}" size)
if(size EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} has no symbols to look through")
endif()
