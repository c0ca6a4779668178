# Library dependencies of lumenshot_lib, one block per subsystem (additive: others edit this too).

# stage: stage documents are read with simdjson; the shipped ones are embedded at build time.
# (The browser build makes simdjson::simdjson from its source package, cmake/Web.cmake.)
if(NOT EMSCRIPTEN)
  find_package(simdjson CONFIG REQUIRED)
endif()
target_link_libraries(lumenshot_lib PUBLIC simdjson::simdjson)
include(${PROJECT_SOURCE_DIR}/cmake/StageData.cmake)

# services: the publisher's daily report posts over libcurl (HTTPS only; the browser's own fetch
# in the web build) and hashes its custom id with libmd.
if(NOT EMSCRIPTEN)
  find_package(CURL REQUIRED)
  target_link_libraries(lumenshot_lib PUBLIC CURL::libcurl)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBMD REQUIRED IMPORTED_TARGET libmd)
  target_link_libraries(lumenshot_lib PUBLIC PkgConfig::LIBMD)
else()
  target_link_libraries(lumenshot_lib PUBLIC lumen::md)
endif()

# formats: floats go to text and back through the C++ library's to_chars / from_chars where it
# has floating-point ones; FloatChars.cpp does the same itself where not (Emscripten 3.1.6).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <charconv>
int main() { char b[32]; float f = 0; std::from_chars(b, b + 1, f); return std::to_chars(b, b + sizeof b, 1.5f).ptr == b; }"
  LUMEN_HAVE_FLOAT_CHARCONV)
if(LUMEN_HAVE_FLOAT_CHARCONV)
  set(lumen_float_charconv 1)
else()
  set(lumen_float_charconv 0)
endif()
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/platform/formats/FloatChars.cpp
  PROPERTIES COMPILE_DEFINITIONS LUMEN_FLOAT_CHARCONV=${lumen_float_charconv})

# i18n: catalogues compiled and fonts cut at build time, where the game finds them.
include(${PROJECT_SOURCE_DIR}/cmake/Catalogues.cmake)
