# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once the package's files are staged,
# doing what Debian's own packaging tools do there: programs lose the
# compiler's .comment and .note sections as dh_strip strips them (cpack's
# strip leaves them), and every file, folder and link is stamped with the
# package time, so the archive records the same times whatever the checkout's
# or the build's were.
execute_process(
  COMMAND ${CPACK_ZELVATO_SOURCE_DIR}/scripts/lib/source-date-epoch.sh ${CPACK_ZELVATO_SOURCE_DIR}
  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no package time: '${epoch}'")
endif()

file(GLOB_RECURSE staged LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(file IN LISTS staged)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")  # ELF
    execute_process(COMMAND ${CPACK_ZELVATO_STRIP} --remove-section=.comment --remove-section=.note ${file}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot strip ${file}")
    endif()
  endif()
endforeach()

execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @${epoch} {} +
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot stamp ${CPACK_TEMPORARY_DIRECTORY}")
endif()
