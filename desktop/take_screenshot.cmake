# Takes one screenshot for the metadata: runs PROGRAM headless on the scenario SCRIPT at SIZE
# in a fresh data folder DATA (removed again), in the current folder, where the scenario
# writes its PNG. Quiet when it works; prints the program's output when it fails.
#   cmake -DPROGRAM=... -DSCRIPT=... -DSIZE=WxH -DDATA=... -DRESOURCES=... [-DNO_LEAK_CHECKS=ON]
#         -P take_screenshot.cmake
if(NO_LEAK_CHECKS)
  # A sanitized program: Mesa's unloaded driver leaves allocations behind.
  set(ENV{ASAN_OPTIONS} detect_leaks=0)
endif()
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${PROGRAM} --script ${SCRIPT} --size ${SIZE} --seed 3 --data-dir ${DATA} --resource-dir ${RESOURCES}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(REMOVE_RECURSE ${DATA})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${status}):\n${output}")
endif()
