# Runs REPLAY over INPUT and passes only when the replay fails and its
# standard error matches EXPECT: the replay driver must turn a crash, or a
# corpus with no input, into a failed test that says what went wrong. The
# replay's registry is REGISTRY, a folder made and removed here: a driver
# that crashes on purpose cannot remove a temporary folder of its own.
file(REMOVE_RECURSE ${REGISTRY})
file(MAKE_DIRECTORY ${REGISTRY})
set(ENV{LUMORA_REGISTRY_DIR} ${REGISTRY})
execute_process(COMMAND ${REPLAY} ${INPUT} RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
file(REMOVE_RECURSE ${REGISTRY})
if(result EQUAL 0)
  message(FATAL_ERROR "the replay of ${INPUT} passed")
endif()
if(NOT errors MATCHES "${EXPECT}")
  message(FATAL_ERROR "the replay of ${INPUT} failed without saying '${EXPECT}':\n${errors}")
endif()
