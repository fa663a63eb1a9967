#pragma once

// Marks a function that must run without any of a sanitizer's instrumentation (memory checks,
// atomics, entry and exit hooks): code that runs while a sanitizer's runtime starts or while it
// holds its own locks. Compilers without the attribute build no sanitizer trees here.
#if defined(__has_attribute)
#if __has_attribute(disable_sanitizer_instrumentation)
#define ZUN_UNINSTRUMENTED __attribute__((disable_sanitizer_instrumentation))
#endif
#endif
#ifndef ZUN_UNINSTRUMENTED
#define ZUN_UNINSTRUMENTED
#endif
