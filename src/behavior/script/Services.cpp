// Web game portals, phone game services and phone features: the desktop has
// none of them, so each call accepts its arguments, does nothing and answers
// with its fixed result, and behaviours that use them run unchanged.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"

namespace com::tessary::behavior {

// Parameters are left unnamed in these functions because nothing reads them. Their types and order
// still matter, since the member pointers registered below carry the full signature.
void Script::newgroundsShowAd() {}
void Script::newgroundsSetMedalPosition(int32_t, int32_t) {}
void Script::newgroundsUnlockMedal(const std::string&) {}
// The name comes before the number here and in kongregateSubmitStat, while gameCenterSubmitScore
// takes the number first.
void Script::newgroundsSubmitScore(const std::string&, double) {}
void Script::newgroundsShowScore(const std::string&) {}
// Takes a Dynamic, so a script value of whatever kind is accepted and ignored.
void Script::newgroundsHelper(const Dynamic&) {}
void Script::kongregateInitAPI() {}
void Script::kongregateSubmitStat(const std::string&, double) {}
// Agrees with the two answers below: a guest, named "Guest", with user ID 0. Change one and the
// other two must still fit, or a script sees a player who is half logged in.
bool Script::kongregateIsGuest() { return true; }
std::string Script::kongregateGetUsername() { return "Guest"; }
int32_t Script::kongregateGetUserID() { return 0; }
void Script::initGooglePlayGames() {}
void Script::stopGooglePlayGames() {}
// False for every argument, so a script that waits for a connection before using the service keeps
// to its offline branch.
bool Script::getGPGConnectionInfo(int32_t) { return false; }
void Script::showGPGAchievements() {}
void Script::showGPGLeaderboards() {}
void Script::showGPGLeaderboard(const std::string&) {}
void Script::showGPGQuests() {}
void Script::unlockGPGAchievement(const std::string&) {}
void Script::incrementGPGAchievement(const std::string&, int32_t) {}
// The score is a 32-bit integer here, while the other score calls take a double.
void Script::submitGPGScore(const std::string&, int32_t) {}
void Script::updateGPGEvent(const std::string&, int32_t) {}
// A new empty array on each call, never null: a script can loop over it or ask its length without
// a test, and whatever it adds does not show up in the next call's result.
core::Ref<core::Array> Script::getCompletedGPGQuests() { return core::make<core::Array>(); }
void Script::gameCenterInitialize() {}
// Stays false even after gameCenterInitialize, as no state is kept between these calls.
bool Script::gameCenterIsAuthenticated() { return false; }
// The name and the ID are the text "None", not an empty string. A script that tests for an empty
// name would take it for a player, so gameCenterIsAuthenticated is the call to ask.
std::string Script::gameCenterGetPlayerName() { return "None"; }
std::string Script::gameCenterGetPlayerID() { return "None"; }
void Script::gameCenterShowLeaderboard(const std::string&) {}
void Script::gameCenterShowAchievements() {}
void Script::gameCenterSubmitScore(double, const std::string&) {}
// The achievement's name comes first and the number second, the reverse of gameCenterSubmitScore.
void Script::gameCenterSubmitAchievement(const std::string&, double) {}
void Script::gameCenterResetAchievements() {}
void Script::gameCenterShowBanner(const std::string&, const std::string&) {}
// Returns at once and shows nothing, so a script gets no sign that the player has read the
// message.
void Script::showAlert(const std::string&, const std::string&) {}
void Script::vibrate(double) {}
void Script::showKeyboard() {}
void Script::hideKeyboard() {}
// The text is dropped, not kept for a later showKeyboard.
void Script::setKeyboardText(const std::string&) {}
void Script::setIconBadgeNumber(int32_t) {}

// Registers the calls on the same Script class as the other script files do, so their names share
// one set and must not clash with those of scenes, sounds or tiles.
void script::registerServices(core::ClassBuilder<Script>& b) {
  using S = Script;
  // Each call is listed by hand, so a function added above also needs a line here before it can be
  // reached by name. The string is the name scripts use and stays the same when the C++ function
  // is renamed.
  b.staticMethod("newgroundsShowAd", &S::newgroundsShowAd)
      .staticMethod("newgroundsSetMedalPosition", &S::newgroundsSetMedalPosition)
      .staticMethod("newgroundsUnlockMedal", &S::newgroundsUnlockMedal)
      .staticMethod("newgroundsSubmitScore", &S::newgroundsSubmitScore)
      .staticMethod("newgroundsShowScore", &S::newgroundsShowScore)
      .staticMethod("newgroundsHelper", &S::newgroundsHelper)
      .staticMethod("kongregateInitAPI", &S::kongregateInitAPI)
      .staticMethod("kongregateSubmitStat", &S::kongregateSubmitStat)
      .staticMethod("kongregateIsGuest", &S::kongregateIsGuest)
      .staticMethod("kongregateGetUsername", &S::kongregateGetUsername)
      .staticMethod("kongregateGetUserID", &S::kongregateGetUserID)
      .staticMethod("initGooglePlayGames", &S::initGooglePlayGames)
      .staticMethod("stopGooglePlayGames", &S::stopGooglePlayGames)
      .staticMethod("getGPGConnectionInfo", &S::getGPGConnectionInfo)
      .staticMethod("showGPGAchievements", &S::showGPGAchievements)
      .staticMethod("showGPGLeaderboards", &S::showGPGLeaderboards)
      .staticMethod("showGPGLeaderboard", &S::showGPGLeaderboard)
      .staticMethod("showGPGQuests", &S::showGPGQuests)
      .staticMethod("unlockGPGAchievement", &S::unlockGPGAchievement)
      .staticMethod("incrementGPGAchievement", &S::incrementGPGAchievement)
      .staticMethod("submitGPGScore", &S::submitGPGScore)
      .staticMethod("updateGPGEvent", &S::updateGPGEvent)
      .staticMethod("getCompletedGPGQuests", &S::getCompletedGPGQuests)
      .staticMethod("gameCenterInitialize", &S::gameCenterInitialize)
      .staticMethod("gameCenterIsAuthenticated", &S::gameCenterIsAuthenticated)
      .staticMethod("gameCenterGetPlayerName", &S::gameCenterGetPlayerName)
      .staticMethod("gameCenterGetPlayerID", &S::gameCenterGetPlayerID)
      .staticMethod("gameCenterShowLeaderboard", &S::gameCenterShowLeaderboard)
      .staticMethod("gameCenterShowAchievements", &S::gameCenterShowAchievements)
      .staticMethod("gameCenterSubmitScore", &S::gameCenterSubmitScore)
      .staticMethod("gameCenterSubmitAchievement", &S::gameCenterSubmitAchievement)
      .staticMethod("gameCenterResetAchievements", &S::gameCenterResetAchievements)
      .staticMethod("gameCenterShowBanner", &S::gameCenterShowBanner)
      .staticMethod("showAlert", &S::showAlert)
      .staticMethod("vibrate", &S::vibrate)
      .staticMethod("showKeyboard", &S::showKeyboard)
      .staticMethod("hideKeyboard", &S::hideKeyboard)
      .staticMethod("setKeyboardText", &S::setKeyboardText)
      .staticMethod("setIconBadgeNumber", &S::setIconBadgeNumber);
}

}  // namespace com::tessary::behavior
