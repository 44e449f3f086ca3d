# The WebAssembly build (the "web" preset): the portable core, FreeType with
# the font given by path, zelvato-lab's layout and trace under Node, and the
# page. Included from the top-level CMakeLists.txt in place of the native
# programs.
add_subdirectory(hosts/freetype)
add_subdirectory(hosts/png)
add_subdirectory(hosts/web)
add_subdirectory(screensaver)
add_subdirectory(screensaver/lab)
add_subdirectory(screensaver/web)
if(ZELVATO_TESTS)
  enable_testing()
  add_subdirectory(tests/e2e/web)
endif()
