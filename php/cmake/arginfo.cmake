# Runs the engine's gen_stub.php over the module's *.stub.php files.
#
#   cmake -DMODE=regenerate -DPHP=... -DGEN_STUB=... -DPARSER=... -DSOURCE_DIR=... -DWORK_DIR=... -P arginfo.cmake
#       rewrites every *_arginfo.h beside its stub in the source tree;
#   cmake -DMODE=check ... -P arginfo.cmake
#       generates them afresh in WORK_DIR and fails when any differs from the committed one.
#
# gen_stub.php wants the PHP-Parser sources in a folder beside itself and downloads them when they
# are missing. We never let it download anything: the script is copied into WORK_DIR next to a
# link to the parser that the distribution packages (Debian's php-parser, /usr/share/php).
foreach(var MODE PHP GEN_STUB PARSER SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "arginfo.cmake: ${var} is not set")
  endif()
endforeach()

if(NOT EXISTS "${PARSER}/PhpParser/Parser.php")
  message(FATAL_ERROR "PHP-Parser not found under ${PARSER} (install Debian's php-parser)")
endif()

file(READ "${GEN_STUB}" gen_stub_text)
string(REGEX MATCH "\\$version = \"([0-9.]+)\";" _ "${gen_stub_text}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "Cannot find the PHP-Parser version that ${GEN_STUB} expects")
endif()
set(tool_dir "${WORK_DIR}/tool")
file(MAKE_DIRECTORY "${tool_dir}/PHP-Parser-${CMAKE_MATCH_1}")
file(COPY "${GEN_STUB}" DESTINATION "${tool_dir}")
file(CREATE_LINK "${PARSER}" "${tool_dir}/PHP-Parser-${CMAKE_MATCH_1}/lib" SYMBOLIC)

file(GLOB_RECURSE stubs RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.stub.php")
list(SORT stubs)

if(MODE STREQUAL "regenerate")
  set(target_dir "${SOURCE_DIR}")
elseif(MODE STREQUAL "check")
  set(target_dir "${WORK_DIR}/tree")
  file(REMOVE_RECURSE "${target_dir}")
  foreach(stub ${stubs})
    get_filename_component(dir "${stub}" DIRECTORY)
    file(COPY "${SOURCE_DIR}/${stub}" DESTINATION "${target_dir}/${dir}")
  endforeach()
else()
  message(FATAL_ERROR "arginfo.cmake: MODE must be regenerate or check")
endif()

set(paths)
foreach(stub ${stubs})
  list(APPEND paths "${target_dir}/${stub}")
endforeach()
# -n keeps the machine's php.ini (and any installed qor.so) out; gen_stub.php needs tokenizer,
# which Debian builds as a shared extension.
set(php_args -n)
execute_process(COMMAND "${PHP}" -n -r "exit(extension_loaded('tokenizer') ? 0 : 1);"
  RESULT_VARIABLE no_tokenizer OUTPUT_QUIET ERROR_QUIET)
if(no_tokenizer)
  list(APPEND php_args -d extension=tokenizer)
endif()
execute_process(COMMAND "${PHP}" ${php_args} "${tool_dir}/gen_stub.php" -f ${paths}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen_stub.php failed (${rc}):\n${out}${err}")
endif()

if(MODE STREQUAL "check")
  set(stale)
  foreach(stub ${stubs})
    string(REGEX REPLACE "\\.stub\\.php$" "_arginfo.h" header "${stub}")
    if(NOT EXISTS "${SOURCE_DIR}/${header}")
      list(APPEND stale "${header} (missing)")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      "${SOURCE_DIR}/${header}" "${target_dir}/${header}" RESULT_VARIABLE differs)
    if(differs)
      list(APPEND stale "${header}")
    endif()
  endforeach()
  if(stale)
    list(JOIN stale "\n  " text)
    message(FATAL_ERROR "Generated arginfo headers are out of date; run "
      "'cmake --build <build dir> --target php_arginfo' and commit the result:\n  ${text}")
  endif()
  list(LENGTH stubs count)
  message(STATUS "All ${count} arginfo headers are up to date")
endif()
