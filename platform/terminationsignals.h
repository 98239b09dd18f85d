#pragma once

// SIGTERM, SIGHUP and SIGINT turned into a byte on a descriptor, so that an event
// loop can end the program in order instead of being cut off inside a handler.

namespace ionetta {

// Installs the handlers and returns the descriptor that becomes readable when one
// of the signals arrives; -1 when the system refuses. Called once per process.
int watchTerminationSignals();

// Takes the byte a signal left, so the descriptor is quiet again.
void acknowledgeTerminationSignal(int descriptor);

}  // namespace ionetta
