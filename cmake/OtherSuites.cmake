# One ctest run reports every suite: this build's tests and those of the other
# build folders named in ZELVATO_EXTRA_TEST_DIRS (the sanitizer build, the
# Windows build whose tests run under Wine). Before their tests are read, each
# of those folders is built, so a plain `ctest --preset linux` never runs a
# stale suite; a folder that was never configured, or whose build fails, shows
# up as a failing test of its own instead of being skipped in silence.
set(ZELVATO_EXTRA_TEST_DIRS "" CACHE STRING "Build folders whose tests this build's ctest also runs")
set(other_suites ${CMAKE_BINARY_DIR}/other_suites.cmake)
file(WRITE ${other_suites} "")
foreach(dir IN LISTS ZELVATO_EXTRA_TEST_DIRS)
  get_filename_component(name ${dir} NAME)
  set(log ${CMAKE_BINARY_DIR}/other-suite-${name}.log)
  file(APPEND ${other_suites} "\
execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${dir}\" RESULT_VARIABLE rc OUTPUT_FILE \"${log}\" ERROR_FILE \"${log}\")
if(rc EQUAL 0)
  subdirs(\"${dir}\")
else()
  add_test(${name}.not_current /bin/sh -c \"echo '${dir} could not be built, so its tests were not run (scripts/test configures and builds every preset):'; tail -n 30 '${log}'; exit 1\")
endif()
")
endforeach()
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${other_suites})
