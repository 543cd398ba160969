// SIGTERM and SIGINT as a request to stop. The first one only sets a flag, which every run's
// frame loop reads between frames (Application::quitRequested, the automation runner), so the
// run ends after the frame it is in, its store closed as at any other end; a second one while
// the run is still going ends the process at once, as the signal does by default. Install the
// handlers before SDL starts: SDL then leaves both signals to them.
#pragma once

namespace fo {

void InstallStopSignals();
// The signal that asked the process to stop, or 0.
int StopSignal();
// "SIGTERM", "SIGSEGV", … for the signals the game handles; "a signal" for others.
const char* SignalName(int signal);

}  // namespace fo
