// Only in sanitizer builds: the display and D-Bus libraries keep allocations until exit, which
// LeakSanitizer would report as the program's own and turn into a failing exit code.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
