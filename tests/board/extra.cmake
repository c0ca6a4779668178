# The stage tool is run as a program by its tests.
add_dependencies(${exe} lumenshot-stage)
target_compile_definitions(${exe} PRIVATE
  LUMEN_STAGE_TOOL="$<TARGET_FILE:lumenshot-stage>"
  LUMEN_BOARD_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/fixtures")
