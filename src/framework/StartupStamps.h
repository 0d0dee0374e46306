#pragma once
// Start-up stamps: the moments the program passes on its way to its first paint and the work it
// does after, kept in the release build for the start-up benchmark. They are on only when the
// environment variable THRYMAX_STARTUP_STAMPS names a file: the program then writes every stamp
// there when it ends, one line each ("<phase>\t<performance counter>\t<working set>\t<peak>", the
// counter the system shares between processes, and the process's working set and its peak so far
// in bytes at that moment), and the counts it was given ("<name>\t=<count>"). Off, a stamp is one
// test of a flag. User-interface thread only.
#include <windows.h>

// Records the moment `phase` is reached (the first time only; later stamps of the same phase are
// dropped). `phase` must be a string that lives as long as the program.
void StartupStamp(const char* phase);
// Records a count beside the stamps (the first one given for `name`).
void StartupCount(const char* name, long count);
// True while stamps are on (to skip work that only a stamp needs).
bool StartupStampsOn();
// How many windows the calling thread has made that still exist (top-level windows and all their
// descendants): the figure of a StartupCount.
long CountThreadWindows();
// Writes the stamps to the file named by the environment variable; nothing when off.
void WriteStartupStamps();
