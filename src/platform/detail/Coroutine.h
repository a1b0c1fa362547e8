// The coroutine support types, from <coroutine>, or from <experimental/coroutine> in the older libc++
// of the WebAssembly toolchain (clang 14 looks the traits up in std::experimental there).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
