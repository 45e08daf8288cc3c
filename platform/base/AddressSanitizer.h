#pragma once
// LUMORA_ADDRESS_SANITIZER is defined when the address sanitizer is on;
// g++ and clang say so differently.
#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_ADDRESS_SANITIZER 1
#endif
#endif
