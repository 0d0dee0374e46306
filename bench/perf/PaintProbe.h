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
#include <windows.h>

namespace paintprobe {

const wchar_t kQueryMessage[] = L"ThrymaxBenchPaintQuery";
const wchar_t kSharedName[] = L"Local\\ThrymaxBenchPaintProbe";
const wchar_t kEventName[] = L"Local\\ThrymaxBenchPaintProbeNoted";
const char kHookName[] = "PaintProbeHook";

struct Answer {
    volatile LONG sequence;  // the query answered last
    volatile LONG pending;   // 1: a window of the thread still has something to paint
    volatile LONGLONG at;    // QueryPerformanceCounter when the query was taken
    volatile LONG presses;   // WM_LBUTTONDOWN messages taken
    volatile LONG releases;  // WM_LBUTTONUP messages taken
    volatile LONG watched;   // the message number to count (set by the timer; 0: none)
    volatile LONG watchedTaken;
};

}  // namespace paintprobe
