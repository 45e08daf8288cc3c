# Runs scripts/fault-injection (SCRIPT) where strace cannot be found and
# passes only when it reports the skip as CTest's skip code in a developer's
# run, and fails naming strace in a run that requires every check: a skip
# must never pass as a check that ran.
set(no_tools ${CMAKE_CURRENT_BINARY_DIR}/fault-injection-without-tools)
file(MAKE_DIRECTORY ${no_tools})
foreach(run "developer" "CI=true" "LUMORA_REQUIRE_ALL_CHECKS=1")
  set(settings --unset=CI --unset=LUMORA_REQUIRE_ALL_CHECKS)
  if(NOT run STREQUAL "developer")
    list(APPEND settings ${run})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${settings} PATH=${no_tools} /usr/bin/python3 ${SCRIPT} ${PROGRAM}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(run STREQUAL "developer")
    if(NOT result EQUAL 77 OR NOT output MATCHES "skipped: strace not usable")
      message(FATAL_ERROR "without strace the script exited ${result} instead of 77, saying:\n${output}${errors}")
    endif()
  elseif(NOT result EQUAL 1 OR NOT errors MATCHES "strace not usable.*install strace")
    message(FATAL_ERROR "without strace under ${run} the script exited ${result} instead of failing, saying:\n${output}${errors}")
  endif()
endforeach()
