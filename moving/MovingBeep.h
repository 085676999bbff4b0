#pragma once
// The error beep of the movement dialogs (a good number or code that finds nothing, a search
// that fails). The sound can be replaced, so that a test can count the beeps.

#include <functional>

// Sounds the error beep.
void MovingBeep();

// Replaces the sound (an empty handler restores the system beep); returns the old handler.
std::function<void()> SetMovingBeepHandler(std::function<void()> handler);
