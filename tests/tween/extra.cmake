# These tests count allocations of their own program.
lumen_count_allocations(${exe})
