// The configuration tool's one application object and the program's entry point.
#include "app/CConfigApp.h"

CConfigApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) { return CWinApp::Main(instance); }
