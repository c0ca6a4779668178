# The browser build's libraries and flags (emcmake; make web). Everything comes from Debian:
# SDL2 and libmd built for WebAssembly from their source packages by scripts/web-deps.sh into
# build/web-deps/prefix, simdjson's single-file build compiled here from its source package,
# the stb headers and DejaVu fonts from the installed packages.
set(LUMEN_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps CACHE PATH "sources and builds of the web libraries")
set(web_prefix ${LUMEN_WEB_DEPS}/prefix)

# The game throws and catches (a failing callback is logged by the host, bad documents fail),
# so exceptions stay on; the frozen library cache has them JavaScript-based only.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang warns at every coroutine that the experimental traits (platform/engine/Coroutine.h)
# are on their way out; they are all this library has.
add_compile_options(-Wno-deprecated-experimental-coroutine)

file(GLOB simdjson_dir LIST_DIRECTORIES true ${LUMEN_WEB_DEPS}/src/simdjson-*)
list(FILTER simdjson_dir EXCLUDE REGEX "\\.(tar|dsc|gz|xz)")
if(NOT simdjson_dir)
  message(FATAL_ERROR "no simdjson source in ${LUMEN_WEB_DEPS}/src: run scripts/setup.sh web")
endif()
list(GET simdjson_dir 0 simdjson_dir)
add_library(lumen_simdjson STATIC ${simdjson_dir}/singleheader/simdjson.cpp)
target_include_directories(lumen_simdjson SYSTEM PUBLIC ${simdjson_dir}/singleheader)
add_library(simdjson::simdjson ALIAS lumen_simdjson)

foreach(lib SDL2 md)
  if(NOT EXISTS ${web_prefix}/lib/lib${lib}.a)
    message(FATAL_ERROR "no ${lib} built for the browser in ${web_prefix}: run scripts/web-deps.sh")
  endif()
endforeach()
add_library(lumen::md STATIC IMPORTED)
set_target_properties(lumen::md PROPERTIES IMPORTED_LOCATION ${web_prefix}/lib/libmd.a
  INTERFACE_INCLUDE_DIRECTORIES ${web_prefix}/include)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${web_prefix}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${web_prefix}/include/SDL2)

# <stb/...> from the installed headers, without the rest of the system's include folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/system-headers)
file(CREATE_LINK /usr/include/stb ${CMAKE_BINARY_DIR}/system-headers/stb SYMBOLIC)
include_directories(SYSTEM ${CMAKE_BINARY_DIR}/system-headers)
