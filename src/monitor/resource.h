#pragma once
// Resources of Thrymax2Monitor.exe.
#define IDI_MONITOR 128
