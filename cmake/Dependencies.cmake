# Third-party libraries. Natively they come from the distribution's -dev
# packages; for Windows libjpeg-turbo is cross-built from the distribution's
# source package into ZELVATO_WIN_DEPS (scripts/lib/windows-deps.sh) and
# GoogleTest is built from the source the googletest package installs.
if(EMSCRIPTEN)
  # The page: libjpeg-turbo and FreeType built for WebAssembly from the same
  # source packages (scripts/lib/web-deps.sh); nothing else is linked.
  set(ZELVATO_WEB_DEPS "" CACHE PATH "Prefix of the dependencies built for WebAssembly")
  foreach(lib jpeg freetype)
    if(NOT EXISTS ${ZELVATO_WEB_DEPS}/lib/lib${lib}.a)
      message(FATAL_ERROR "${ZELVATO_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/lib/web-deps.sh first")
    endif()
  endforeach()
  add_library(JPEG::JPEG STATIC IMPORTED)
  set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${ZELVATO_WEB_DEPS}/lib/libjpeg.a
                        INTERFACE_INCLUDE_DIRECTORIES ${ZELVATO_WEB_DEPS}/include)
  add_library(Freetype::Freetype STATIC IMPORTED)
  set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION ${ZELVATO_WEB_DEPS}/lib/libfreetype.a
                        INTERFACE_INCLUDE_DIRECTORIES ${ZELVATO_WEB_DEPS}/include/freetype2)
  # emcc's JavaScript optimiser, run when linking, needs Debian's acorn.
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
elseif(WIN32)
  set(ZELVATO_WIN_DEPS "" CACHE PATH "Prefix of the cross-built Windows dependencies")
  set(JPEG_INCLUDE_DIR ${ZELVATO_WIN_DEPS}/include)
  set(JPEG_LIBRARY ${ZELVATO_WIN_DEPS}/lib/libjpeg.a)
  if(NOT EXISTS ${JPEG_INCLUDE_DIR}/jpeglib.h OR NOT EXISTS ${JPEG_LIBRARY})
    message(FATAL_ERROR "libjpeg-turbo for Windows is missing under ${ZELVATO_WIN_DEPS}: "
                        "run scripts/lib/windows-deps.sh first")
  endif()
  add_library(JPEG::JPEG STATIC IMPORTED)
  set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${JPEG_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${JPEG_INCLUDE_DIR})
  if(ZELVATO_TESTS)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # googletest 1.12 defines the GTest:: aliases itself.
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  endif()
else()
  if(ZELVATO_FUZZ)
    include(FuzzInstrumentation)
  endif()
  if(NOT TARGET JPEG::JPEG)
    find_package(JPEG REQUIRED)
  endif()
  find_package(PNG REQUIRED)
  find_package(Freetype REQUIRED)
  find_package(Fontconfig REQUIRED)
  # The Linux program: Xlib, libXext for MIT-SHM and DPMS, libXrandr.
  find_package(X11 REQUIRED)
  if(NOT X11_Xext_FOUND OR NOT X11_XShm_INCLUDE_PATH OR NOT X11_dpms_INCLUDE_PATH)
    message(FATAL_ERROR "libXext with its MIT-SHM and DPMS headers is missing (libxext-dev)")
  endif()
  # RandR's list of monitors, for a scene on each in a full-screen run.
  if(NOT X11_Xrandr_FOUND)
    message(FATAL_ERROR "libXrandr is missing (libxrandr-dev)")
  endif()
  if(ZELVATO_TESTS)
    find_package(GTest REQUIRED)
    # The end-to-end tests record what the program presents (RECORD, libXtst)
    # and read the cursor (XFIXES).
    if(NOT X11_Xtst_FOUND OR NOT X11_Xfixes_FOUND)
      message(FATAL_ERROR "libXtst or libXfixes is missing (libxtst-dev, libxfixes-dev)")
    endif()
  endif()
endif()
