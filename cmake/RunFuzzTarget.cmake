# Run as a test: one fuzz target over a fresh working corpus and its seeds, for SECONDS
# (or RUNS inputs when RUNS > 0). Any crash, report, leak or timeout fails the test; the
# reproducer's path is in libFuzzer's output.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(artifacts ${WORK}/../../artifacts ABSOLUTE)
file(MAKE_DIRECTORY ${artifacts})
if(RUNS GREATER 0)
    set(limit -runs=${RUNS})
else()
    set(limit -max_total_time=${SECONDS})
endif()
# The seed printed here and libFuzzer's own "Seed:" line let a run be repeated.
string(RANDOM LENGTH 9 ALPHABET 0123456789 seed)
string(REGEX REPLACE "^0+" "" seed "1${seed}")
execute_process(COMMAND ${TARGET} ${ARGS} ${limit} -seed=${seed} ${WORK} ${SEEDS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} failed (${result}) with -seed=${seed}")
endif()
