# The end-to-end cases as CTest tests, read from their harness: each harness
# (a Python file of case_ functions, e2e_common.py) lists its cases itself, so
# a new case is a new function there and nothing else. CMake runs the listing
# again whenever the harness changes.
#
#   zelvato_e2e_tests(HARNESS file.py NAME_PREFIX wine.e2e. WORK dir
#                     [WINE windows_build_dir prefix] [LOCK lock] [LABELS ...]
#                     [TIMEOUT seconds] [ARGS harness options...])
#
# Each case becomes the test NAME_PREFIX<case>, run by run_case.sh in
# WORK/<case>. A case listed main-build-only is left out of a build with a
# ZELVATO_TEST_PREFIX (the sanitizer build); lock=NAME in the listing and
# LOCK here become RESOURCE_LOCKs.
set(zelvato_e2e_dir ${CMAKE_CURRENT_LIST_DIR})

function(zelvato_e2e_tests)
  cmake_parse_arguments(ARG "" "HARNESS;NAME_PREFIX;WORK;LOCK;TIMEOUT" "WINE;LABELS;ARGS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${ARG_HARNESS} ${zelvato_e2e_dir}/e2e_common.py)
  execute_process(COMMAND /usr/bin/python3 ${ARG_HARNESS} --list
                  OUTPUT_VARIABLE listing ERROR_VARIABLE error RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARG_HARNESS} --list failed:\n${error}")
  endif()
  set(wine_args "")
  if(ARG_WINE)
    set(wine_args --wine ${ARG_WINE})
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE " " ";" words "${line}")
    list(POP_FRONT words case)
    set(locks ${ARG_LOCK})
    set(wanted TRUE)
    foreach(word IN LISTS words)
      if(word STREQUAL "main-build-only")
        if(NOT ZELVATO_TEST_PREFIX STREQUAL "")
          set(wanted FALSE)
        endif()
      elseif(word MATCHES "^lock=(.+)$")
        list(APPEND locks ${CMAKE_MATCH_1})
      else()
        message(FATAL_ERROR "${ARG_HARNESS} --list: unknown word '${word}' for the case ${case}")
      endif()
    endforeach()
    if(NOT wanted)
      continue()
    endif()
    set(test ${ARG_NAME_PREFIX}${case})
    add_test(NAME ${test}
      COMMAND /bin/bash ${zelvato_e2e_dir}/run_case.sh ${ARG_HARNESS} ${case} ${ARG_WORK} ${wine_args}
              -- ${ARG_ARGS})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
    if(locks)
      set_tests_properties(${test} PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
  endforeach()
endfunction()
