# Runs REPLAY over INPUT and passes only when the replay fails and its
# standard error matches EXPECT: the replay driver must turn a crash, or a
# corpus with no input, into a failed test that says what went wrong.
execute_process(COMMAND ${REPLAY} ${INPUT} RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "the replay of ${INPUT} passed")
endif()
if(NOT errors MATCHES "${EXPECT}")
  message(FATAL_ERROR "the replay of ${INPUT} failed without saying '${EXPECT}':\n${errors}")
endif()
