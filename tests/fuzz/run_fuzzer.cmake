# run_fuzzer.cmake -- one bounded run of the key fuzzer over a fresh copy of the corpus
#   cmake -DFUZZER=... -DSEED_CORPUS=... -DWORK_DIR=... -DSECONDS=... -P run_fuzzer.cmake
set(corpus ${WORK_DIR}/fuzz-corpus)
set(artifacts ${WORK_DIR}/fuzz-artifacts)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus} ${artifacts})
file(GLOB seeds ${SEED_CORPUS}/*)
file(COPY ${seeds} DESTINATION ${corpus})

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=1 -max_len=1024
          -timeout=30 -artifact_prefix=${artifacts}/ ${corpus}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the key fuzzer failed (${result}); reproducer in ${artifacts}")
endif()
