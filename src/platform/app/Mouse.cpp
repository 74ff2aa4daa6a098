/*
 * Shows or hides the pointer through SDL, which holds that state itself.
 */
#include "platform/app/Mouse.h"

#include <SDL.h>

namespace platform::app {

void Mouse::show() { SDL_ShowCursor(SDL_ENABLE); }
void Mouse::hide() { SDL_ShowCursor(SDL_DISABLE); }

}  // namespace platform::app
