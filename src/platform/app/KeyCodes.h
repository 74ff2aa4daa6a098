#pragma once
// The translation of SDL keys into the layer's key codes (letters 65-90,
// digits 48-57, arrows 37-40, ...; any other key 8000 + scancode, never 0).

#include <SDL.h>

namespace platform::app {

int keyCodeFor(SDL_Keycode sym, SDL_Scancode scancode);
// 0 standard, 1 left, 2 right, 3 keypad.
int keyLocationFor(SDL_Keycode sym);

}  // namespace platform::app
