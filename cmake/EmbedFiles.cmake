# Writes a C++ source that holds the given files as byte arrays, so the stored
# pictures travel inside the program. Run as a script:
#   cmake -DOUTPUT=out.cpp -DFILES="a.jpg;b.bmp" -P EmbedFiles.cmake
set(body "")
set(table "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name ${path} NAME)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char kFile${index}[] = {\n${bytes}\n};\n")
  string(APPEND table "    {\"${name}\", kFile${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  set(table "    {\"\", nullptr, 0},\n")
endif()
file(WRITE ${OUTPUT}.tmp
"// Generated from screensaver/forms at build time; do not edit.
#include \"screensaver/stored_files.h\"

namespace zelvato {
namespace {
${body}
const StoredFile kFiles[] = {
${table}};
}  // namespace

std::span<const StoredFile> StoredFiles() { return {kFiles, ${index}}; }

}  // namespace zelvato
")
configure_file(${OUTPUT}.tmp ${OUTPUT} COPYONLY)
