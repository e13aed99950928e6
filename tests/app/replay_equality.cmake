# A headless scripted run recorded with --record replays with --replay to the same hash lines and
# the same summary, without touching the settings folder it is given.
#   cmake -DOILSITE=... -DINPUT=script.txt -DWORK=folder -P replay_equality.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${OILSITE} --headless --seconds 20 --input ${INPUT} --data-dir ${WORK}/data --record ${WORK}/run.txt
          --hash-every 1
  OUTPUT_VARIABLE played RESULT_VARIABLE played_code)
execute_process(
  COMMAND ${OILSITE} --headless --replay ${WORK}/run.txt --hash-every 1 --data-dir ${WORK}/untouched
  OUTPUT_VARIABLE replayed RESULT_VARIABLE replayed_code)
if(NOT played_code EQUAL 0 OR NOT replayed_code EQUAL 0)
  message(FATAL_ERROR "exit codes ${played_code} and ${replayed_code}:\n${played}\n${replayed}")
endif()
string(REGEX MATCHALL "hash [0-9.]+ [0-9a-f]+\n" played_hashes "${played}")
string(REGEX MATCHALL "hash [0-9.]+ [0-9a-f]+\n" replayed_hashes "${replayed}")
list(LENGTH played_hashes count)
if(NOT count EQUAL 20)
  message(FATAL_ERROR "expected 20 hash lines, got ${count}:\n${played}")
endif()
if(NOT played_hashes STREQUAL replayed_hashes)
  message(FATAL_ERROR "the replay differs\nplayed:\n${played}\nreplayed:\n${replayed}")
endif()
string(REGEX MATCH "balance: [0-9]+" played_balance "${played}")
string(REGEX MATCH "balance: [0-9]+" replayed_balance "${replayed}")
if(NOT played_balance STREQUAL replayed_balance)
  message(FATAL_ERROR "balances differ: ${played_balance}, ${replayed_balance}")
endif()
if(EXISTS ${WORK}/untouched)
  message(FATAL_ERROR "the replay made a settings folder")
endif()
message(STATUS "${count} hash lines agree")
