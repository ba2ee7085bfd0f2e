# Fails unless every symbol that LIBRARY defines in its dynamic symbol table is part of the C
# interface (cass_* or qor_*). Run as: cmake -DNM=nm -DLIBRARY=libqor.so -P check_symbols.cmake
# With -DNULL_TABLE=<file>, also fails unless that file (the null-argument test of the C
# interface) names every exported function.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()

string(REPLACE "\n" ";" lines "${symbols}")
set(exported 0)
set(foreign "")
foreach(line IN LISTS lines)
  # "<address> <type> <name>[@version]"
  if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^@ ]+)")
    set(name "${CMAKE_MATCH_2}")
    if(name MATCHES "^(cass|qor)_")
      math(EXPR exported "${exported} + 1")
      list(APPEND interface "${name}")
    else()
      list(APPEND foreign "${CMAKE_MATCH_1} ${name}")
    endif()
  endif()
endforeach()

if(foreign)
  string(REPLACE ";" "\n  " foreign "${foreign}")
  message(FATAL_ERROR "${LIBRARY} exports symbols outside the C interface:\n  ${foreign}")
endif()
if(exported EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} exports no cass_/qor_ symbols at all")
endif()
message(STATUS "${exported} exported symbols, all cass_/qor_")

if(NULL_TABLE)
  file(READ ${NULL_TABLE} table)
  set(missing "")
  foreach(name IN LISTS interface)
    if(NOT table MATCHES "[^a-z_]${name}[^a-z_0-9]")
      list(APPEND missing "${name}")
    endif()
  endforeach()
  if(missing)
    string(REPLACE ";" "\n  " missing "${missing}")
    message(FATAL_ERROR "${NULL_TABLE} does not call these exported functions:\n  ${missing}")
  endif()
  message(STATUS "the null-argument table calls every exported function")
endif()
