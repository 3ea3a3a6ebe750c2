#pragma once

// Which sanitizer the build runs under: GCC and clang announce it differently.
#if defined(__SANITIZE_ADDRESS__)
#define PAGORA_UNDER_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define PAGORA_UNDER_TSAN 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(PAGORA_UNDER_ASAN)
#define PAGORA_UNDER_ASAN 1
#endif
#if __has_feature(thread_sanitizer) && !defined(PAGORA_UNDER_TSAN)
#define PAGORA_UNDER_TSAN 1
#endif
#endif
