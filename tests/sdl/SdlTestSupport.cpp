// Leak checking in the SDL tests: the D-Bus library that SDL's video uses keeps an allocation of
// its own for the whole process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
