#pragma once
// What interface_timer and the paint probe it hooks into the tool share. The timer posts the
// query message to the tool's main window with a sequence number; the probe, a message hook in
// the tool's thread, sees it when the thread takes it from its queue (after the message before
// it has been handled, and before any paint still due: posted messages come first) and answers
// in the shared block whether the thread has any window left to paint, and when it looked. It
// also counts the left-button presses and releases the thread takes from its queue (a click has
// reached the tool once its release was taken) and the messages of one number the timer names.
// After each thing it notes it sets the event, so the timer waits without taking the processor
// from the tool.
//
// For Apply the timer names up to kTimedWindows windows of the tool (OK and Apply) and asks for
// their paints to be timed: at the next query the probe puts its own window procedure in front
// of theirs, which notes, on the same clock, when each WM_PAINT of theirs began and ended, in a
// ring of the last kPaintRing; it takes it away again at the first query after the timer asks
// it to. Only those windows pass through it: a hook on every sent message would slow the whole
// thread and with it the figure.
#include <windows.h>

namespace paintprobe {

const wchar_t kQueryMessage[] = L"ThrymaxBenchPaintQuery";
const wchar_t kSharedName[] = L"Local\\ThrymaxBenchPaintProbe";
const wchar_t kEventName[] = L"Local\\ThrymaxBenchPaintProbeNoted";
const char kHookName[] = "PaintProbeHook";
const int kPaintRing = 64;
const int kTimedWindows = 2;

struct Answer {
    volatile LONG sequence;            // the query answered last
    volatile LONG pending;             // 1: a window of the thread still has something to paint
    volatile LONGLONG at;              // QueryPerformanceCounter when the query was taken
    volatile LONG presses;             // WM_LBUTTONDOWN messages taken
    volatile LONG releases;            // WM_LBUTTONUP messages taken
    volatile LONGLONG releaseTakenAt;  // QueryPerformanceCounter when the last one was taken
    volatile LONG watched;             // the message number to count (set by the timer; 0: none)
    volatile LONG watchedTaken;
    volatile LONGLONG timedWindows[kTimedWindows];  // window handles; 0: none
    volatile LONG timePaints;    // set by the timer: 1 time the windows' paints, 0 stop
    volatile LONG timingPaints;  // set by the probe: 1 while its procedure is in front
    volatile LONG paints;  // paints of the timed windows finished; paint i is at i % kPaintRing
    volatile LONGLONG paintStart[kPaintRing];
    volatile LONGLONG paintEnd[kPaintRing];
};

}  // namespace paintprobe
