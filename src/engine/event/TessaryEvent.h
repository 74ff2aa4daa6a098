/*
 * Pairs a numeric type with a text payload so that one class can carry the events of several
 * services. The numbers fall into separate ranges: 100 to 109 for ads, 300 to 307 for the game
 * centre and 400 to 403 for the keyboard. Listeners compare type for equality, so each number must
 * stay unique.
 */
#pragma once
// One event posted by an outside service (advertising, game centre, on-screen
// keyboard): its type constant and its payload text.

#include <cstdint>
#include <string>

#include "core/Dynamic.h"
#include "core/Object.h"

namespace com::tessary::event {

class TessaryEvent : public core::Object {
  DD_OBJECT(TessaryEvent)
 public:
  // data1 null gives the empty string.
  TessaryEvent(int32_t type, const core::Dynamic& data1 = core::Dynamic());

  int32_t type = 0;
  std::string data1;

  // Each FULL_AD constant is its AD counterpart plus 5: AD_LOADED is 102 and FULL_AD_LOADED is
  // 107.
  static constexpr int32_t AD_USER_OPEN = 100;
  static constexpr int32_t AD_USER_CLOSE = 101;
  static constexpr int32_t AD_LOADED = 102;
  static constexpr int32_t AD_FAILED = 103;
  static constexpr int32_t AD_CLICKED = 104;
  static constexpr int32_t FULL_AD_USER_OPEN = 105;
  static constexpr int32_t FULL_AD_USER_CLOSE = 106;
  static constexpr int32_t FULL_AD_LOADED = 107;
  static constexpr int32_t FULL_AD_FAILED = 108;
  static constexpr int32_t FULL_AD_CLICKED = 109;
  // Each failure is its success constant plus 4: GAME_CENTER_SCORE is 301 and
  // GAME_CENTER_SCORE_FAIL is 305.
  static constexpr int32_t GAME_CENTER_READY = 300;
  static constexpr int32_t GAME_CENTER_SCORE = 301;
  static constexpr int32_t GAME_CENTER_ACHIEVEMENT = 302;
  static constexpr int32_t GAME_CENTER_ACHIEVEMENT_RESET = 303;
  static constexpr int32_t GAME_CENTER_READY_FAIL = 304;
  static constexpr int32_t GAME_CENTER_SCORE_FAIL = 305;
  static constexpr int32_t GAME_CENTER_ACHIEVEMENT_FAIL = 306;
  static constexpr int32_t GAME_CENTER_ACHIEVEMENT_RESET_FAIL = 307;
  static constexpr int32_t KEYBOARD_EVENT = 400;
  static constexpr int32_t KEYBOARD_DONE = 401;
  static constexpr int32_t KEYBOARD_SHOW = 402;
  static constexpr int32_t KEYBOARD_HIDE = 403;
};

}  // namespace com::tessary::event
