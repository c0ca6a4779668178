# The window tests run the real `lumenshot` program; the front-end's script, frame statistics and
# SDL renderer, and the desktop's flags, are also linked in for tests of their own. The stage tool's solver finds the
# throws that clear the first stage, so the scripted finger follows the shipped stage.
find_package(SDL2 CONFIG REQUIRED)
add_dependencies(${exe} lumenshot)
target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src/app/desktop/Flags.cpp)
target_link_libraries(${exe} PRIVATE lumenshot_frontend lumenshot_stagetool SDL2::SDL2)
target_compile_definitions(${exe} PRIVATE
  LUMEN_DESKTOP_APP="$<TARGET_FILE:lumenshot>"
  LUMEN_PLAY_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/play.sh"
  LUMEN_BUILD_DIR="${CMAKE_BINARY_DIR}")
