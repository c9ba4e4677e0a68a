#pragma once
// The settings every benchmark runs with: the program's defaults, never the
// user's settings file, so that figures of two machines compare; and the
// font cache configured from them, as the application does at start-up.
// Each benchmark calls it before it builds its page; a second call only
// empties the font cache again.
void UseDefaultSettings();
