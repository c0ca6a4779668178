// Coroutine: the standard coroutine types under one name, eng::co. Emscripten 3.1.6's C++
// library has them only as <experimental/coroutine>, which its clang takes in C++20 mode.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
