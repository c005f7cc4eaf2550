# End-to-end cases: the built programs in private tmux servers, driven by the
# case scripts on the harness in tests/e2e/tmux_pane.py, or in a browser.
#
#   add_e2e_cases(<test prefix> <script> [NO_TMUX] [TIMEOUT <seconds>]
#                 [LABELS <label>...] [ENVIRONMENT <name=value>...]
#                 [PROGRAM <program>] [RESOURCE_LOCK <name>] ARGUMENTS <argument>...)
#
# registers one CTest test <test prefix>.<case> per case that `<script> list`
# prints (`<script> list <program>` with PROGRAM: the cases of that program),
# each line a case's name and, where it takes turns with others, its lock,
# running `python3 <script> <tmux> <argument>... <case>`, labelled e2e
# (or LABELS), with the sanitizers' settings and the ENVIRONMENT given.
# NO_TMUX: the script needs no tmux and is not given one. RESOURCE_LOCK: no
# two tests holding the lock run at once. The names come from
# the script alone: a new case is a new test at the next configure.
find_program(TMUX_PROGRAM tmux)
find_package(Python3 COMPONENTS Interpreter)
if(NOT TMUX_PROGRAM OR NOT Python3_Interpreter_FOUND)
  message(WARNING "tmux or python3 not found: the end-to-end tests in tmux are not registered")
endif()

set(E2E_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.txt)

function(add_e2e_cases prefix script)
  cmake_parse_arguments(PARSE_ARGV 2 E2E "NO_TMUX" "TIMEOUT;PROGRAM;RESOURCE_LOCK" "LABELS;ENVIRONMENT;ARGUMENTS")
  if(NOT Python3_Interpreter_FOUND OR (NOT E2E_NO_TMUX AND NOT TMUX_PROGRAM))
    return()
  endif()
  if(NOT E2E_TIMEOUT)
    set(E2E_TIMEOUT 60)  # a case takes a few seconds; its own waits give up after ten
  endif()
  if(NOT E2E_LABELS)
    set(E2E_LABELS e2e)
  endif()
  set(tmux ${TMUX_PROGRAM})
  if(E2E_NO_TMUX)
    set(tmux "")
  endif()
  set(environment "LSAN_OPTIONS=suppressions=${E2E_LSAN_SUPPRESSIONS}:print_suppressions=0")
  list(APPEND environment ${E2E_ENVIRONMENT})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} list ${E2E_PROGRAM}
    OUTPUT_VARIABLE cases RESULT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT listed EQUAL 0 OR cases STREQUAL "")
    message(FATAL_ERROR "${script} list gave no cases (status ${listed})")
  endif()
  string(REPLACE "\n" ";" lines "${cases}")
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(POP_FRONT fields case)
    add_test(NAME ${prefix}.${case}
      COMMAND ${Python3_EXECUTABLE} ${script} ${tmux} ${E2E_ARGUMENTS} ${case})
    set_tests_properties(${prefix}.${case} PROPERTIES TIMEOUT ${E2E_TIMEOUT} LABELS "${E2E_LABELS}"
      ENVIRONMENT "${environment}")
    set(locks ${E2E_RESOURCE_LOCK} ${fields})
    if(locks)
      set_tests_properties(${prefix}.${case} PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
  endforeach()
endfunction()
