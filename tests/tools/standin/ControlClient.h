#pragma once
// A second invocation of the monitor program: hands one request to the running monitor's window
// and turns its reply into the exit code.
#include <windows.h>

class MonitorOptions;

class ControlClient {
public:
    // Returns one of standin::ExitCode.
    static int run(const MonitorOptions& options);

private:
    static int exitCodeFor(LRESULT reply);
};
