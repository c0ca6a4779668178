# The purchase crash test kills this buyer at random moments; the test finds it by a compile
# definition.
add_executable(skin_buyer ${CMAKE_CURRENT_LIST_DIR}/helper/skin_buyer.cpp)
target_link_libraries(skin_buyer PRIVATE lumenshot_headless lumenshot_lib)
lumen_warnings(skin_buyer)
add_dependencies(${exe} skin_buyer)
target_compile_definitions(${exe} PRIVATE LUMEN_SKIN_BUYER="$<TARGET_FILE:skin_buyer>")
