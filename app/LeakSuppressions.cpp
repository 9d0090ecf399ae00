// Built into the sanitizer build only: allocations the system's libraries keep for the life of
// the process are not the game's leaks. SDL's D-Bus client (screen saver and IME queries in a
// windowed run) leaves one connection's buffers behind at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
