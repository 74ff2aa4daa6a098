/*
 * Translates SDL key symbols into the numeric key codes and key locations that keyboard events
 * carry. Both functions are pure lookups with no state, and they treat left and right modifiers
 * differently: the code is the same for both sides, and only the location tells them apart.
 */
#include "platform/app/KeyCodes.h"

namespace platform::app {

int keyCodeFor(SDL_Keycode sym, SDL_Scancode scancode) {
  // Runs of consecutive SDL symbols are mapped by offset, so the 'c' key gives 65 + 2 = 67. Letter
  // symbols are lower case whatever the Shift state.
  if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
  // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 97 + (sym - SDLK_KP_1);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
  // SDL's F13 does not follow directly on F12, hence a second range that continues the codes at
  // 124.
  if (sym >= SDLK_F13 && sym <= SDLK_F15) return 124 + (sym - SDLK_F13);
  switch (sym) {
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_ENTER: return 108;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    case SDLK_LGUI:
    case SDLK_RGUI: return 15;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    // Unlisted keys still get distinct codes, well above the listed ones: scancode 70 gives 8070.
    default: return 8000 + static_cast<int>(scancode);
  }
}

// Returns 1 for a left modifier, 2 for a right one, 3 for the keypad and 0 for everything else.
int keyLocationFor(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_LCTRL:
    case SDLK_LALT:
    case SDLK_LGUI: return 1;
    case SDLK_RSHIFT:
    case SDLK_RCTRL:
    case SDLK_RALT:
    case SDLK_RGUI: return 2;
    default: break;
  }
  // SDL numbers the keypad from divide to period without gaps, so one range covers the digits and
  // operators. Keypad equals lies outside it and is tested separately.
  if ((sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD) || sym == SDLK_KP_EQUALS) return 3;
  return 0;
}

}  // namespace platform::app
