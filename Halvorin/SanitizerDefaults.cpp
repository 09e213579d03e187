// Built only into sanitizer builds. Qt's offscreen platform, which the tests run on, never frees
// its screen and cursor at exit; those leaks are Qt's, found by their allocation inside the
// platform plugin's set-up, which needs full stacks to be seen.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:QGuiApplicationPrivate::createPlatformIntegration\n";
}
