// Run-time options every program of the tree starts with when built with AddressSanitizer
// (ASAN_OPTIONS in the environment still overrides them).
//
// intercept_tls_get_addr=0: the sanitizer runtime of this toolchain (GCC 12, LLVM 14) records
// each thread-local block a shared library allocates through __tls_get_addr, and takes a block
// whose address ends in 0x010 within its page for one with an old (pre-2.25) glibc header,
// reading the two words before it as the block's bounds. The graphics driver allocates such
// blocks, so now and then a real block lands on that offset and the leak checker, scanning the
// made-up range at exit, faults in its tracer ("LeakSanitizer has encountered a fatal error").
// Leak checking itself stays on; only those dynamically loaded blocks are not scanned as roots.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAILRUN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RAILRUN_ASAN 1
#endif

#if defined(RAILRUN_ASAN)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
