#pragma once
// DD_UNDER_ASAN is defined when this file is compiled with the address
// sanitizer, whose allocator replaces the C library's: gcc says so with
// __SANITIZE_ADDRESS__, clang with __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define DD_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_UNDER_ASAN 1
#endif
#endif
