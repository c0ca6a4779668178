# The install tests run `cmake --install` and CPack over this build tree, so the programs and
# the pictures lumenshot-art paints must be built first.
add_dependencies(${exe} lumenshot lumenshot-stage lumenshot-dist)
target_compile_definitions(${exe} PRIVATE
  LUMEN_BUILD_DIR="${CMAKE_BINARY_DIR}"
  LUMEN_CMAKE="${CMAKE_COMMAND}"
  LUMEN_CPACK="${CMAKE_CPACK_COMMAND}"
  LUMEN_APP_ID="${LUMEN_APP_ID}")
# Only an optimised build without sanitizers is fortified (the top CMakeLists.txt); Debian's
# checker notes the others, which the package test then allows.
target_compile_definitions(${exe} PRIVATE
  LUMEN_FORTIFIED=$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<BOOL:${LUMEN_SANITIZE}>>,$<NOT:$<BOOL:${LUMEN_FUZZ}>>>)
