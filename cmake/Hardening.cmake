# Every program is built as the distribution builds its own packages, set here
# rather than in a preset so that any optimised build is hardened, however it
# was configured. Natively these are dpkg-buildflags' hardening flags
# (hardening=+all): fortified libc calls, the strong stack protector, format
# checks, position-independent executables and a read-only relocation table
# bound at start (full RELRO). The Windows programs get what PE offers in their
# place: ASLR (dynamicbase, with high-entropy addresses) and DEP (nxcompat).
# The page (WebAssembly) gets none of them.
#
# Optimised builds also leave the build machine out of their output: source
# and build paths are written as "." in whatever the compiler records
# (__FILE__, debug information), and the Windows linker writes no time stamp,
# so two builds of one commit in two folders give the same bytes.
set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

if(EMSCRIPTEN)
  # WebAssembly has no stack protector, relocations or fortified libc to ask
  # for: a page runs in the browser's sandbox with its memory bounds-checked.
elseif(WIN32)
  # Optimised programs keep no symbol table: it would name the object files
  # linked in, among them libjpeg-turbo's assembled ones by their full path in
  # the folder they were built in.
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va
                   "$<${optimised}:-Wl,--no-insert-timestamp;-s>")
else()
  # _FORTIFY_SOURCE needs the optimiser; a compiler that defines it already
  # (some distributions' do) is given ours instead of a redefinition warning.
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      "$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# The build folder's map last: it may lie inside the source folder, and the
# compiler tries the last map given first. -Wdate-time warns of __DATE__.
add_compile_options(-Wdate-time "$<${optimised}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=;-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
