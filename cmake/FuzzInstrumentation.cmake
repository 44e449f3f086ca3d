# A fuzzing build (-DZELVATO_FUZZ=ON, clang only): all project code is compiled
# with coverage instrumentation and the address and undefined-behaviour
# sanitizers, so the fuzz targets link the same libraries as the programs.
# libjpeg is where most of the JPEG path's code is, so when its source is at
# hand (Debian's source package, unpacked by scripts/lib/windows-deps.sh, or
# any tree given with -DZELVATO_FUZZ_LIBJPEG_SOURCE) it is built instrumented
# too and stands in for the system's library as JPEG::JPEG.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZELVATO_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()

set(ZELVATO_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
add_compile_options(-fsanitize=fuzzer-no-link ${ZELVATO_FUZZ_SANITIZERS})
add_link_options(${ZELVATO_FUZZ_SANITIZERS})

file(GLOB headers "${PROJECT_SOURCE_DIR}/build/windows-deps/src/libjpeg-turbo-*/jpeglib.h")
set(unpacked "")
if(headers)
  list(SORT headers)
  list(GET headers -1 newest)
  get_filename_component(unpacked ${newest} DIRECTORY)
endif()
set(ZELVATO_FUZZ_LIBJPEG_SOURCE "${unpacked}"
    CACHE PATH "libjpeg-turbo source tree to build instrumented for the fuzzers")
if(NOT EXISTS ${ZELVATO_FUZZ_LIBJPEG_SOURCE}/jpeglib.h)
  message(STATUS "Fuzzing with the system libjpeg (not instrumented)")
  return()
endif()

include(ExternalProject)
set(prefix ${CMAKE_BINARY_DIR}/fuzz-libjpeg)
string(REPLACE ";" " " flags "-fsanitize=fuzzer-no-link;${ZELVATO_FUZZ_SANITIZERS}")
ExternalProject_Add(fuzz_libjpeg_build
  SOURCE_DIR ${ZELVATO_FUZZ_LIBJPEG_SOURCE}
  BINARY_DIR ${prefix}
  CMAKE_ARGS -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_C_FLAGS=${flags} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${prefix}/libjpeg.a)
# Headers from the source tree, jconfig.h from the build tree.
file(MAKE_DIRECTORY ${prefix})
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${prefix}/libjpeg.a
                      INTERFACE_INCLUDE_DIRECTORIES "${prefix};${ZELVATO_FUZZ_LIBJPEG_SOURCE}")
add_dependencies(JPEG::JPEG fuzz_libjpeg_build)
message(STATUS "Fuzzing with libjpeg built from ${ZELVATO_FUZZ_LIBJPEG_SOURCE}")
