# The Windows distribution, made in the build folder (build/windows/dist): the
# folder dist/windows laid out as the installer expects to find it beside
# itself (the two programs, the readme and the data folder), and the zip a
# user downloads, packed from that folder.
set(dist_windows ${CMAKE_BINARY_DIR}/dist/windows)
set(dist_zip ${CMAKE_BINARY_DIR}/dist/Zelvato-${PROJECT_VERSION}-windows.zip)
set(dist_readme ${PROJECT_SOURCE_DIR}/data/ReadMe.txt)

add_custom_target(zelvato_dist_windows ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_windows}/${ZELVATO_DATA_FOLDER_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Zelvato> ${dist_windows}/Zelvato.scr
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:ZelvatoSetUp> ${dist_windows}/ZelvatoSetUp.exe
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dist_readme} ${dist_windows}/ReadMe.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZELVATO_DATA_SOURCES} ${dist_windows}/${ZELVATO_DATA_FOLDER_NAME}
  COMMAND /bin/bash ${PROJECT_SOURCE_DIR}/scripts/lib/package-windows.sh
          ${dist_windows} ${dist_zip} Zelvato-${PROJECT_VERSION} ${ZELVATO_DATA_FILES}
  DEPENDS Zelvato ZelvatoSetUp ${ZELVATO_DATA_SOURCES} ${dist_readme}
  COMMENT "Laying out ${dist_windows} and packing ${dist_zip}"
  VERBATIM)
