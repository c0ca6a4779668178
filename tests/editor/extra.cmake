# The editor shows the stage tool's findings before a save; the window test runs the real
# `lumenshot --editor`.
target_link_libraries(${exe} PRIVATE lumenshot_stagetool)
add_dependencies(${exe} lumenshot)
target_compile_definitions(${exe} PRIVATE LUMEN_DESKTOP_APP="$<TARGET_FILE:lumenshot>")
