#pragma once
// A top-level test window that records the private messages its children post to it, and
// helpers for real mouse input that the skin tests' helpers do not cover.
#include <windows.h>

#include <vector>

#include "SkinTestSupport.h"
#include "framework/CWnd.h"

class MessageRecorder : public CWnd {
public:
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // A visible popup at (x, y) that paints itself with `background`.
    bool Create(int x, int y, int width, int height, COLORREF background);
    // The recorded messages with this number, in order.
    std::vector<Posted> Of(UINT message) const;
    void Reset() { posted.clear(); }
    std::vector<Posted> posted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF m_background = 0;
};

// The GDI objects the process holds. Wine's GetGuiResources gives 0, so every handle index is
// probed with GetObjectType: a handle value without its generation bits (high word 0) names the
// object at that index, whatever its generation.
int CountGdiObjects();

// One wheel notch (delta 120 up, -120 down) through the system's input queue.
void MouseWheel(int delta);
// Waits (processing messages) until `done` holds or `ms` milliseconds passed.
template <class Condition>
bool PumpUntil(Condition done, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (done()) return true;
        Pump(10);
    }
    return done();
}
