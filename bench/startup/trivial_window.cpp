// The floor for start-up figures: the smallest Win32 program that shows a window.
#include "PlainWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return bench::RunPlainWindow(instance, L"TrivialWindow", L"Trivial Window");
}
