# The data set's names for the build and the packaging, read from where the
# screen saver states them (screensaver/data_set.h), so that a package checks
# and ships exactly the files the programs read:
#   ZELVATO_DATA_FOLDER_NAME  ZelvatoData
#   ZELVATO_DATA_FILES        ZelvatoData/tenbo0.jpg ... ZelvatoData/Hito4.bmp
#   ZELVATO_DATA_SOURCES      the same files in the source tree's data/
set(data_set_header ${PROJECT_SOURCE_DIR}/screensaver/data_set.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${data_set_header})
file(READ ${data_set_header} data_set_text)

function(zelvato_data_constant name out)
  if(NOT data_set_text MATCHES "constexpr [a-z:_]+ ${name} = \"?([A-Za-z0-9._]+)\"?;")
    message(FATAL_ERROR "${data_set_header} states no ${name}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

zelvato_data_constant(kDataFolderName ZELVATO_DATA_FOLDER_NAME)
set(ZELVATO_DATA_FILES "")
foreach(kind Backdrop Figure)
  zelvato_data_constant(k${kind}Count count)
  zelvato_data_constant(k${kind}Prefix prefix)
  zelvato_data_constant(k${kind}Extension extension)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(APPEND ZELVATO_DATA_FILES ${ZELVATO_DATA_FOLDER_NAME}/${prefix}${i}${extension})
  endforeach()
endforeach()

set(ZELVATO_DATA_SOURCES "")
foreach(file IN LISTS ZELVATO_DATA_FILES)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/data/${file})
    message(FATAL_ERROR "data/${file} is missing: tools/artwork/generate.py makes it")
  endif()
  list(APPEND ZELVATO_DATA_SOURCES ${PROJECT_SOURCE_DIR}/data/${file})
endforeach()
