# The replay reads the stored solutions from the source tree and uses the stage tool's library;
# the command tests run the tool itself.
target_link_libraries(${exe} PRIVATE lumenshot_stagetool)
add_dependencies(${exe} lumenshot-stage)
target_compile_definitions(${exe} PRIVATE
  LUMEN_SOLUTIONS="${PROJECT_SOURCE_DIR}/data/solutions/solutions.json"
  LUMEN_STAGE_TOOL="$<TARGET_FILE:lumenshot-stage>")
target_compile_definitions(${exe} PRIVATE LUMEN_SCAN_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
target_compile_definitions(${exe} PRIVATE LUMEN_STAGE_DIR="${PROJECT_SOURCE_DIR}/data/stages")
