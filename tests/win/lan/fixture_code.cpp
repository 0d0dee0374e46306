// Fixture "lan.dll" with code: its entry point leaves a mark in the process environment, so a test
// can tell whether loading the library ran it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableW(L"THRYMAX_LAN_FIXTURE_RAN", L"1");
    return TRUE;
}
