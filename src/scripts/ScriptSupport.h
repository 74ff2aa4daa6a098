#pragma once
// What the game's script classes share: the names their messages and actor
// values use, the readings of values ("true", numbers, game attributes), the
// creature key, the facing of a creature, the listener functions that keep
// their script alive, and one reused argument list per script for messages.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/Array.h"
#include "core/Dynamic.h"
#include "core/Function.h"
#include "core/Maps.h"

namespace com::tessary::models {
class Actor;
}
namespace com::tessary::behavior {
class Script;
class ActorScript;
}
namespace com::tessary::graphics {
class G;
}

namespace scripts {

// See ScriptFrame.h.
void requireActor(const com::tessary::behavior::ActorScript& script);

using core::Dynamic;
using Actor = com::tessary::models::Actor;
using Script = com::tessary::behavior::Script;

// Behaviour names, message names and actor values shared across classes.
namespace names {
inline const std::string animationManager = "Animation Manager";
inline const std::string walking = "Walking";
inline const std::string enemyShotedB = "enemyShotedB";
inline const std::string loopAnim = "_customBlock_LoopAnim";
inline const std::string clearAnimCat = "_customBlock_ClearAnimCat";
inline const std::string maxWalkSpeed = "_customBlock_MaxWalkSpeed";
inline const std::string preventWalk = "_customBlock_PreventWalk";
inline const std::string beccato = "_customEvent_beccato";
inline const std::string onGround = "On Ground?";
inline const std::string facingRight = "Facing Right?";
inline const std::string isJumping = "Is Jumping?";
inline const std::string isFalling = "Is Falling?";
inline const std::string isDucking = "Is Ducking?";
inline const std::string isSlopeSliding = "Is Slope Sliding?";
inline const std::string isWallSliding = "Is Wall Sliding?";
inline const std::string hitted = "hitted";
}  // namespace names

// True for the Boolean true and the text "true"; false for anything else.
bool isTrue(const Dynamic& value);
// An actor value read as true or false by the rule above.
bool actorFlag(const Actor& actor, const std::string& name);
// The control named by the value is down / went down in this step; a value
// that names no control reads as up.
bool keyDown(const Dynamic& control);
bool keyPressed(const Dynamic& control);
// The text a value holds, or its text form kept in storage.
const std::string& textOf(const Dynamic& value, std::string& storage);

// The script's behaviour is on; a script without behaviour counts as off.
bool enabled(const Script& script);

// The game attribute of that name, null when there is none.
Dynamic gameAttribute(const std::string& name);
// A game attribute read as a number: missing gives 0.
double gameNumber(const std::string& name);
// Replaces or adds the game attribute.
void storeGameAttribute(const std::string& name, Dynamic value);
// The list or text-keyed map a game attribute holds; null when it holds
// something else or nothing, which the scripts treat as empty.
core::Array* gameList(const std::string& name);
core::StringMap* gameMap(const std::string& name);

// A number written as the system writes numbers (12 as "12").
std::string numberText(double value);
// The creature key: the type's name, the actor's identifier as a number and
// the current scene's name, without separators ("Sandgrouse1003tut").
std::string creatureKey(Actor& actor);

// The identifier of entry k of the game model's scene list; k itself when the
// list has no such entry, which the engine's scene load then falls back from.
int32_t sceneIdOfEntry(int32_t k);

// The mute control: "SOUND" on (any non-zero value) turns it off with the
// master volume 0, otherwise on with the volume 1.
void toggleSound();

// The width of the text in the drawing context's current font, in scene
// pixels (the font's own letter spacing, divided by the asset scale); 0
// without a font.
double textWidth(const com::tessary::graphics::G& g, std::string_view text);
// Makes the font of that identifier current; a missing font changes nothing.
void useFont(com::tessary::graphics::G& g, int32_t fontID);

// Facing by mirroring at once: x scale -1 for left, 1 for right.
void faceLeft(Actor& actor);
void faceRight(Actor& actor);

// Walking creatures. The tile column and row of the actor's rounded top-left
// corner, as whole numbers.
double tileColumn(const Actor& actor);
double tileRow(const Actor& actor);
// The last live actor of the Players group; `current` when there is none.
Dynamic findPlayer(const Dynamic& current);
// Sets off a patrol: from the right half facing left and walking left, else
// walking right.
void patrolStart(Actor& creature, double speed, bool& goingDX);
// One patrol step: past the end of its stretch the creature turns, and the
// anchor moves to the end just reached.
void patrolStep(Actor& creature, double& startX, double& dist, double distance, bool& goingDX, double speed);
// Whether the live player stands within reach of the creature horizontally
// and with its feet at the creature's height. `xdist` takes the horizontal
// distance whenever it is measured; the horizontal test comes first or last.
bool playerInSight(const Actor& creature, const Actor& player, double reach, bool horizontalFirst, double& xdist);

// A listener function that holds its script and calls the member with the
// listener's arguments. The script lives while the function is registered;
// the scene's clean-up and the actor's removal let the functions go. The
// listener of an actor script refuses to run once the script's `actor` was
// written null by name: its members read through it.
template <class T>
core::Ref<core::Function> bindListener(T* script, void (T::*member)(core::Args)) {
  core::Ref<T> self(script);
  return core::Function::make([self, member](core::Args args) -> Dynamic {
    if constexpr (std::is_base_of_v<com::tessary::behavior::ActorScript, T>) requireActor(*self);
    (self.get()->*member)(args);
    return Dynamic();
  });
}

// One argument list a script reuses for the messages it sends, so sending
// one in every step allocates nothing once the list has its size.
class Arguments {
 public:
  Arguments() : list_(core::make<core::Array>()) {}
  template <class... A>
  core::Array* operator()(A&&... values) {
    list_->clear();
    (list_->push(Dynamic(std::forward<A>(values))), ...);
    return list_.get();
  }

 private:
  core::Ref<core::Array> list_;
};

}  // namespace scripts
