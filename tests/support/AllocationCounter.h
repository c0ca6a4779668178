// AllocationCounter: counts calls of the global operator new, for tests and benchmarks that
// check a hot path allocates nothing. Linking AllocationCounter.cpp replaces operator new for
// the whole program, so only programs that call allocationCount() pull it in.
#pragma once

namespace testing_support {

long allocationCount();

}  // namespace testing_support
