# Runs the .phpt suite on a fresh copy in the build tree, so that run-tests.php's work files
# (.php, .out, .diff, .mem...) never land in the source tree and two builds never share them.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DPHP=... -DRUN_TESTS=... -DENGINE=... -DEXTENSION=...
#         [-DEMBED_RUNNER=...] [-DVALGRIND=ON] -P run_phpt.cmake
foreach(var SOURCE_DIR WORK_DIR PHP RUN_TESTS ENGINE EXTENSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_phpt.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB entries "${SOURCE_DIR}/*")
foreach(entry ${entries})
  if(IS_DIRECTORY "${entry}")
    file(COPY "${entry}" DESTINATION "${WORK_DIR}" FILES_MATCHING PATTERN "*.phpt" PATTERN "*.inc")
  elseif(entry MATCHES "\\.inc$")
    file(COPY "${entry}" DESTINATION "${WORK_DIR}")
  endif()
endforeach()

set(ENV{NO_INTERACTION} 1)
set(ENV{QOR_TEST_EXTENSION} "${EXTENSION}")
# Optional: the runner of scripts in several requests of one process (support/embed_runner.c).
if(DEFINED EMBED_RUNNER)
  set(ENV{QOR_TEST_EMBED_RUNNER} "${EMBED_RUNNER}")
endif()
set(options -q --show-diff -n -d "extension=${EXTENSION}" -p "${ENGINE}")
if(VALGRIND)
  # PCRE's JIT writes machine code that memcheck cannot follow (it reports uninitialised values
  # in frames it cannot name), so the tests' regular expressions run interpreted there.
  list(APPEND options -m --show-mem -d pcre.jit=0)
endif()
# The parent runs without php.ini; only the test processes load the module.
execute_process(COMMAND "${PHP}" -n "${RUN_TESTS}" ${options} "${WORK_DIR}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run-tests.php reported failures (exit ${rc})")
endif()
