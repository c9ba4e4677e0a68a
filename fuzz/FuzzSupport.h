#pragma once
// What every fuzz target shares: settings at their defaults, and message
// boxes and dialogs answered at once, so that no input waits for a user.

// Safe to call on every input; does its work once.
void PrepareFuzzing();
