/*
 * Gives the event type strings one shared spelling for registering and dispatching.
 * EventDispatcher compares types by their characters, not by pointer, so an equal string from
 * elsewhere matches too. The comparison is exact, including case, so changing a value here cuts
 * off listeners registered with the old literal.
 */
#pragma once
// The exact event type names the layer dispatches.

namespace platform::events::names {

inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* RESIZE = "resize";
inline constexpr const char* FULL_SCREEN = "fullScreen";
// Types match as whole strings: a listener for "added" is not called for "addedToStage".
inline constexpr const char* ADDED = "added";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* KEY_UP = "keyUp";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_WHEEL = "mouseWheel";
// A "mouseDown" listener does not receive this one; each button's name needs its own registration.
inline constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
inline constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
inline constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
inline constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
inline constexpr const char* TOUCH_BEGIN = "touchBegin";
inline constexpr const char* TOUCH_MOVE = "touchMove";
inline constexpr const char* TOUCH_END = "touchEnd";
inline constexpr const char* SOUND_COMPLETE = "soundComplete";
inline constexpr const char* OPEN = "open";
inline constexpr const char* PROGRESS = "progress";
inline constexpr const char* HTTP_STATUS = "httpStatus";
inline constexpr const char* COMPLETE = "complete";
// Delivery follows this string, not the C++ event type, so an IOErrorEvent built with another name
// misses these listeners.
inline constexpr const char* IO_ERROR = "ioError";
inline constexpr const char* UNCAUGHT_ERROR = "uncaughtError";
inline constexpr const char* SWIPE = "swipe";

}  // namespace platform::events::names
