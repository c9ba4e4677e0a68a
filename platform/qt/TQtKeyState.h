#pragma once
// The keyboard state on Qt: installed once at start-up as the keyboard behind
// IsKeyDown.
void InstallQtKeyState();
