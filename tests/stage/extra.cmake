# Fixture documents are read from the source tree.
target_compile_definitions(${exe} PRIVATE LUMEN_STAGE_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
