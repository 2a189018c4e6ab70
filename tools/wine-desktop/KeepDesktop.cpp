// Keeps a Wine session's desktop open for as long as the session runs.
//
// Wine ends its desktop process (explorer.exe) a second after the last program using the desktop
// ends, and the next program that opens a window starts it again, waiting at most a few seconds
// for it. On a loaded machine that start takes longer, and the program is left without a window
// system ("The explorer process failed to start"). tools/wine-session.sh runs this program for the
// whole session, so the desktop process starts once, before any test.
//
//   LumeniteKeepDesktop.exe <file to create once the desktop is up>
#include <windows.h>

#include <cstdio>

int main (int argc, char** argv)
{
    // Connects this program to the desktop, starting Wine's desktop process and waiting for it.
    if (GetDesktopWindow() == nullptr)
        return 1;
    if (argc > 1)
    {
        FILE* ready = std::fopen (argv[1], "w");
        if (ready == nullptr)
            return 1;
        std::fclose (ready);
    }
    // The session stops it with its Wine server.
    Sleep (INFINITE);
    return 0;
}
