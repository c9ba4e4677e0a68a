#pragma once
// The program's own entry: the single-instance rule, the application's run and
// the last-resort exception box. Returns the run's result, -1 on refusal or failure.
int QuillfenMain(int argc, char** argv);
