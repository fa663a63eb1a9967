#pragma once

#include <string>

// Removes the temporary files of outputs still being written when the user interrupts zunhost
// (SIGINT, SIGTERM, SIGHUP), then exits with 128 + the signal, as shells report a program the
// signal ended. Without it an interrupted render leaves its partial file beside the output.
// Files are remembered and forgotten on one thread (zunhost's main thread).
class InterruptCleanup
{
public:
    // Installs the handlers, for the signals not ignored from the start; call once, early in main.
    static void install();

    // A file to remove on interruption until forget() is called with the returned slot; -1 when
    // every slot is taken (the file then stays, as it did before). Remember a file before creating
    // it, so that no signal can fall between the two.
    static int remember(const std::string& path);
    static void forget(int slot);
};
