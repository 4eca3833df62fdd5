# Runs the sanitized game on a script that fails mid-level and expects the stop a script error makes
# (status 2, one line) with no sanitizer report: the shutdown frees a scene left in any state.
# -DEXE=game -DSCRIPT=file -DDATA=folder for the store
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${EXE} --headless --seed 300122 --level 0 --robot 1 --until 184 --script ${SCRIPT} --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR err MATCHES "Sanitizer|runtime error|LeakSanitizer")
  message(FATAL_ERROR "expected the script error's stop (status 2), got ${rc}:\n${err}")
endif()
if(NOT err MATCHES "no active button matches")
  message(FATAL_ERROR "the run did not stop on the script's error:\n${err}")
endif()
