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
// For Apply the timer also places the probe's two sent-message hooks: they note, on the same
// clock, when each WM_PAINT sent to a window of the thread (a redraw done at once, as
// RedrawWindow with RDW_UPDATENOW does) began and ended, in a ring of the last kPaintRing.
#include <windows.h>

namespace paintprobe {

const wchar_t kQueryMessage[] = L"ThrymaxBenchPaintQuery";
const wchar_t kSharedName[] = L"Local\\ThrymaxBenchPaintProbe";
const wchar_t kEventName[] = L"Local\\ThrymaxBenchPaintProbeNoted";
const char kHookName[] = "PaintProbeHook";
const char kSentHookName[] = "PaintProbeSentHook";
const char kSentDoneHookName[] = "PaintProbeSentDoneHook";
const int kPaintRing = 64;

struct Answer {
    volatile LONG sequence;            // the query answered last
    volatile LONG pending;             // 1: a window of the thread still has something to paint
    volatile LONGLONG at;              // QueryPerformanceCounter when the query was taken
    volatile LONG presses;             // WM_LBUTTONDOWN messages taken
    volatile LONG releases;            // WM_LBUTTONUP messages taken
    volatile LONGLONG releaseTakenAt;  // QueryPerformanceCounter when the last one was taken
    volatile LONG watched;             // the message number to count (set by the timer; 0: none)
    volatile LONG watchedTaken;
    volatile LONG sentPaints;  // sent WM_PAINTs finished; paint i is at i % kPaintRing
    volatile LONGLONG sentPaintStart[kPaintRing];
    volatile LONGLONG sentPaintEnd[kPaintRing];
};

}  // namespace paintprobe
