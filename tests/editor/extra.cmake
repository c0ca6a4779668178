# The editor shows the stage tool's findings before a save.
target_link_libraries(${exe} PRIVATE lumenshot_stagetool)
