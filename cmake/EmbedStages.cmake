# Build step (cmake -P): writes OUT, a C++ source holding every document listed in MANIFEST as a
# string literal of hex escapes (any byte is safe, no tool beyond CMake) and the table that
# stage/ShippedStages.h declares, in manifest order.
file(READ ${MANIFEST} docs)
string(REPEAT "." 128 line)  # 64 bytes of hex per source line
set(arrays "")
set(rows "")
set(i 0)
foreach(doc IN LISTS docs)
  get_filename_component(name ${doc} NAME)
  file(READ ${doc} hex HEX)
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" hex "${hex}")
  string(REPLACE "\n" "\"\n    \"" hex "${hex}")
  string(APPEND arrays "constexpr char kDoc${i}[] =\n    \"${hex}\";\n")
  string(APPEND rows "    {\"${name}\", std::string_view(kDoc${i}, sizeof kDoc${i} - 1)},\n")
  math(EXPR i "${i} + 1")
endforeach()

set(src "// Generated from data/stages by cmake/EmbedStages.cmake at build time; do not edit.\n")
string(APPEND src "#include \"stage/ShippedStages.h\"\n\n")
if(i EQUAL 0)
  string(APPEND src "std::span<const ShippedStage> ShippedStages() { return {}; }\n")
else()
  string(APPEND src "namespace {\n${arrays}\nconstexpr ShippedStage kStages[] = {\n${rows}};\n}  // namespace\n\n")
  string(APPEND src "std::span<const ShippedStage> ShippedStages() { return kStages; }\n")
endif()
file(WRITE ${OUT} "${src}")
