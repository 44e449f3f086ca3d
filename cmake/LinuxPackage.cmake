# Installing the Linux program and packing it as a Debian package.
#
#   cmake --install build/linux --prefix /usr/local     # or any prefix
#   cmake --build --preset linux --target zelvato-deb   # build/linux/dist/zelvato_<version>_amd64.deb
#   cpack --config build/linux/CPackConfig.cmake        # the same, after a build
#
# The layout under the prefix is what XScreenSaver and the desktop look for:
#   libexec/xscreensaver/zelvato            the program (XScreenSaver's hack folder)
#   bin/zelvato                             a relative link to it, for the command line
#   share/zelvato/ZelvatoData/              the pictures, found relative to the program
#   share/xscreensaver/config/zelvato.xml   the entry of XScreenSaver's settings
#   share/applications/zelvato.desktop      the window mode in the desktop's menus
#   lib/systemd/user/zelvato.service        the idle watcher, for the user to enable
#   share/icons/hicolor/*/apps/zelvato.png  its icon
#   share/man/man6/zelvato.6.gz             the manual page
#   share/doc/zelvato/                      copyright and changelog.gz
#
# Two builds of one commit give the same package, byte for byte: the program
# is built without the build's paths (Hardening.cmake), every file is stamped
# with the commit's time (scripts/lib/source-date-epoch.sh) and the manual
# page and changelog are compressed without a time stamp.
set(program_dir ${PROJECT_SOURCE_DIR}/screensaver/linux)

install(TARGETS zelvato RUNTIME DESTINATION libexec/xscreensaver)
install(CODE [[
  set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(MAKE_DIRECTORY "${bin}")
  file(REMOVE "${bin}/zelvato")
  # Relative, so the installed tree can be moved or unpacked anywhere.
  file(CREATE_LINK ../libexec/xscreensaver/zelvato "${bin}/zelvato" SYMBOLIC)
  message(STATUS "Installing: ${bin}/zelvato -> ../libexec/xscreensaver/zelvato")
]])
install(FILES ${ZELVATO_DATA_SOURCES} DESTINATION share/zelvato/${ZELVATO_DATA_FOLDER_NAME}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${program_dir}/zelvato.xml DESTINATION share/xscreensaver/config)
install(FILES ${program_dir}/zelvato.desktop DESTINATION share/applications)
# The user unit names the program by its installed path, which only the
# install knows (the package's is /usr/bin/zelvato).
install(CODE "set(unit_in \"${program_dir}/zelvato.service.in\")")
install(CODE [[
  set(ZELVATO_BIN "${CMAKE_INSTALL_PREFIX}/bin/zelvato")
  set(unit "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/systemd/user/zelvato.service")
  configure_file("${unit_in}" "${unit}" @ONLY)
  file(CHMOD "${unit}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  message(STATUS "Installing: ${unit}")
]])
install(FILES ${ZELVATO_ICON_DIR}/zelvato-48.png DESTINATION share/icons/hicolor/48x48/apps RENAME zelvato.png)
install(FILES ${ZELVATO_ICON_DIR}/zelvato-256.png DESTINATION share/icons/hicolor/256x256/apps RENAME zelvato.png)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/zelvato RENAME copyright)

# The manual page with its version and the changelog, compressed as Debian
# keeps them (-n: no time stamp, so the package is the same from one build to
# the next).
set(ZELVATO_VERSION ${PROJECT_VERSION})
configure_file(${program_dir}/zelvato.6 ${CMAKE_BINARY_DIR}/man/zelvato.6 @ONLY)
configure_file(${program_dir}/changelog ${CMAKE_BINARY_DIR}/doc/changelog COPYONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/zelvato.6.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/man/zelvato.6
  DEPENDS ${CMAKE_BINARY_DIR}/man/zelvato.6 VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog VERBATIM)
add_custom_target(zelvato-man ALL DEPENDS ${CMAKE_BINARY_DIR}/man/zelvato.6.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/zelvato.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION share/doc/zelvato)

# The Debian package. Its library dependencies are read from the program by
# dpkg-shlibdeps; the Japanese font the scene's texts need is no library, so
# it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvato)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelvato developers")
set(CPACK_PACKAGE_CONTACT "The Zelvato developers <zelvato@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "elevator screen saver for XScreenSaver, Wayland and the desktop")
set(CPACK_PACKAGE_DESCRIPTION "A cut-away building with a basement and five floors, served by one
elevator: passengers arrive, queue, ride and vanish, and a photograph behind
the building changes every minute. Runs as an XScreenSaver display mode, in a
window of its own, as a stand-alone full-screen screen saver, or as a live
wallpaper, natively on Wayland compositors and on X11; its own idle
watcher (zelvato --idle, a systemd user unit) starts it on GNOME, KDE,
sway and X11 alike.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# libdecor frames a window where the compositor draws no frames (GNOME): the
# program opens it only then, so it is no dependency that shlibdeps finds,
# and without it such a window still runs, unframed. Its cairo plugin draws.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver, libdecor-0-0, libdecor-0-plugin-1-cairo")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "swayidle")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/dist)
set(CPACK_STRIP_FILES ON)
# Folders as Debian has them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Staged programs stripped as Debian strips them, every staged file stamped
# with the commit's time (DebStage.cmake).
set(CPACK_ZELVATO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_ZELVATO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebStage.cmake)
# cpack installs what is built and builds nothing itself: the build runs it
# (below), and a cpack that built "all" again would run itself again.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)

# The normal build makes the package too, again only when something in it
# changed. Not for the sanitizer build: its program is not one to ship.
set(ZELVATO_DEB ${CMAKE_BINARY_DIR}/dist/zelvato_${PROJECT_VERSION}_amd64.deb)
if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
  add_custom_command(OUTPUT ${ZELVATO_DEB}
    COMMAND sh -c "SOURCE_DATE_EPOCH=$(\"$3\") \"$0\" --config \"$1\" >\"$2\" 2>&1 || { cat \"$2\"; exit 1; }"
            ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CMAKE_BINARY_DIR}/cpack.log
            ${PROJECT_SOURCE_DIR}/scripts/lib/source-date-epoch.sh
    DEPENDS zelvato zelvato-man ${ZELVATO_DATA_SOURCES} ${program_dir}/zelvato.xml ${program_dir}/zelvato.desktop
            ${program_dir}/zelvato.service.in
            ${ZELVATO_ICON_DIR}/zelvato-48.png ${ZELVATO_ICON_DIR}/zelvato-256.png ${PROJECT_SOURCE_DIR}/LICENSE
            ${CMAKE_BINARY_DIR}/doc/changelog.gz
            ${PROJECT_SOURCE_DIR}/cmake/LinuxPackage.cmake ${PROJECT_SOURCE_DIR}/cmake/DebStage.cmake
    COMMENT "Packing ${ZELVATO_DEB}" VERBATIM)
  add_custom_target(zelvato-deb ALL DEPENDS ${ZELVATO_DEB})
endif()
