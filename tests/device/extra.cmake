# The crash test kills this writer at random moments; the test finds it by a compile definition.
add_executable(pref_crash_writer ${CMAKE_CURRENT_LIST_DIR}/helper/pref_crash_writer.cpp)
target_link_libraries(pref_crash_writer PRIVATE lumenshot_lib)
lumen_warnings(pref_crash_writer)
add_dependencies(${exe} pref_crash_writer)
target_compile_definitions(${exe} PRIVATE LUMEN_PREF_CRASH_WRITER="$<TARGET_FILE:pref_crash_writer>")
