# Installs the build into PREFIX, then builds SOURCE as C99 against the installed headers and
# library through the installed qor.pc, and runs it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component driver
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

foreach(file include/cass.h include/cass/values.h include/cass/results.h include/cass/cluster.h
    include/cass/requests.h include/cass/schema.h include/qor.h)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB_RECURSE pc_files ${PREFIX}/*/qor.pc)
list(LENGTH pc_files pc_count)
if(NOT pc_count EQUAL 1)
  message(FATAL_ERROR "expected one installed qor.pc, found: ${pc_files}")
endif()
get_filename_component(pc_dir ${pc_files} DIRECTORY)

# Only the installed qor.pc may be found.
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dir})
set(ENV{PKG_CONFIG_PATH} "")
execute_process(COMMAND ${PKG_CONFIG} --cflags qor OUTPUT_VARIABLE cflags
  RESULT_VARIABLE r1 OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${PKG_CONFIG} --libs qor OUTPUT_VARIABLE libs
  RESULT_VARIABLE r2 OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${PKG_CONFIG} --variable=libdir qor OUTPUT_VARIABLE libdir
  RESULT_VARIABLE r3 OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT r1 EQUAL 0 OR NOT r2 EQUAL 0 OR NOT r3 EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find the installed qor.pc in ${pc_dir}")
endif()
if(NOT cflags MATCHES "${PREFIX}/include")
  message(FATAL_ERROR "qor.pc does not point into the install prefix: ${cflags}")
endif()
separate_arguments(cflags UNIX_COMMAND "${cflags}")
separate_arguments(libs UNIX_COMMAND "${libs}")
separate_arguments(extra UNIX_COMMAND "${EXTRA_CFLAGS}")

set(program ${PREFIX}/text_functions)
execute_process(
  COMMAND ${CC} -std=c99 -pedantic-errors -Wall -Wextra -Werror ${extra} ${cflags} -I${TABLES_DIR}
          ${SOURCE} -o ${program} ${libs}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling against the installed headers failed:\n${out}${errors}")
endif()

set(ENV{LD_LIBRARY_PATH} ${libdir})
execute_process(COMMAND ${program} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the C program failed (${result}):\n${out}${errors}")
endif()
message(STATUS "${out}")
