# Box2D is a benchmark baseline only (the game does not link it).
find_package(box2d CONFIG QUIET)
if(box2d_FOUND)
  target_link_libraries(lumenshot-bench PRIVATE box2d::box2d)
  target_compile_definitions(lumenshot-bench PRIVATE LUMEN_HAVE_BOX2D=1)
else()
  message(STATUS "Box2D not found: BM_GuideTraceBox2D will report that it was skipped")
endif()
# The stage tool's solver, for BM_SolveShippedStages.
target_link_libraries(lumenshot-bench PRIVATE lumenshot_stagetool)
