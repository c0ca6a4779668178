# The generator and the prover come from the stage tool's library; the made stages are compared
# with the digests kept in the source tree.
target_link_libraries(${exe} PRIVATE lumenshot_stagetool)
target_compile_definitions(${exe} PRIVATE LUMEN_DAILY_DIGESTS="${PROJECT_SOURCE_DIR}/data/daily/digests-2027.txt")
