# Runs a tree check on a tree with known faults and fails unless the check fails and names each
# of them.
#
#   cmake -DCHECK=<script> -DROOT=<tree> "-DEXPECT=<text>;<text>..." -P expect_faults.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "${CHECK} passed a tree with faults:\n${all}")
endif()
foreach(e IN LISTS EXPECT)
  string(FIND "${all}" "${e}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${CHECK} did not name: ${e}\n${all}")
  endif()
endforeach()
