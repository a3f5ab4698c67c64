#pragma once
// The program's own handling of the stop signals, SIGINT and SIGTERM, in place of the default
// actions. Calls they interrupt on any thread restart. The first signal asks the program to end
// with the conventional status, 128 + the signal: the message pump turns it into the quit
// message, and during the start-up the end of the next step ends the program there. A second
// signal before the run it stops has ended ends the program at once.

constexpr int kSignalExitBase = 128;

// Puts the handlers in place of the default actions (a handler someone else installed stays).
void installStopHandlers();

// For the message pump: the stop signal that came and was not taken yet, now taken; or 0.
int takeStopSignal();

// The end of a start-up step, where nothing is half-done: a stop signal that came and was not
// taken ends the program here, with a log line, its output streams flushed and 128 + the signal.
void endStartupIfStopped();

// The run a stop signal asked to end has ended: the next signal is a first one again.
void stopSignalAnswered();
