#pragma once
// The program's own entry: the single-instance rule, the application's run and
// the last-resort exception box.

#include <functional>

// Takes the instance lock, then builds and runs the application object.
// Answers the run's result; -1 when another instance runs or an exception
// left the application. Expects the toolkit's application object to exist.
int QuillfenMain(int argc, char** argv);

// The same rule around any run; QuillfenMain passes the real application.
int QuillfenMainWith(int argc, char** argv, const std::function<int()>& runApplication);

// The name of the single-instance mutex, which names the lock file.
extern const char UniqueMutexName[];
