#pragma once
// The C++20 coroutine names (std::coroutine_handle, std::suspend_always, ...) on every
// toolchain the game builds with. Include this instead of <coroutine>: the web
// toolchain's library still keeps them in <experimental/coroutine>, and there they are
// made visible under std:: so that code and compiler find them where C++20 puts them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
