#pragma once
// Base of every scene transition, and itself the plain transition: it has a
// duration, draws nothing and never starts by itself. A duration of exactly 0
// makes it active and complete from construction; the engine uses such plain
// transitions for a switch without effects. Kinds override start, cleanup,
// update and draw, and own the display objects they put on the transition layer.

#include <cstdint>
#include <string>

#include "core/Dynamic.h"
#include "core/Function.h"
#include "core/Object.h"
#include "utils/motion/OwnerLink.h"

namespace platform::display {
class BitmapData;
class DisplayObject;
class Graphics;
class Shape;
}  // namespace platform::display
namespace com::tessary::utils::motion {
class TweenFloat;
class TweenObject;
}  // namespace com::tessary::utils::motion

namespace com::tessary::graphics::transitions {

class Transition : public core::Object {
  DD_OBJECT(Transition)
 public:
  explicit Transition(double duration);
  ~Transition() override;

  double duration = 0;
  core::Dynamic direction;  // IN, OUT or null
  bool active = false;
  bool complete = false;

  static inline const std::string IN = "in";
  static inline const std::string OUT = "out";
  static inline const std::string THROUGH = "through";

  virtual void start() {}
  virtual void cleanup() {}
  // elapsed: the engine's step length in milliseconds.
  virtual void update(double elapsed) { (void)elapsed; }
  // graphics: a drawing surface or null; the engine always passes null.
  virtual void draw(core::Object* graphics) { (void)graphics; }
  // Whether what it shows on the transition layer, as its last draw placed
  // it, covers every screen pixel opaquely: the engine then leaves the scene
  // layers under it out of the frame. Default: false.
  virtual bool coversScreen() const { return false; }

  void reset() { complete = false; }
  void stop() { complete = true; }
  void deactivate() { active = false; }
  bool isActive() const { return active; }
  bool isComplete() const { return complete; }
  double getDuration() const { return duration; }

 protected:
  Transition() = default;  // by-name empty instances

  // Whether the field direction is the text d.
  bool isDirection(const std::string& d) const { return direction.isString() && direction.asString() == d; }
  // What the kinds share. The screen in the transition layer's units: the
  // logical screen size times the asset scale.
  static double screenW();
  static double screenH();
  // A new image of the screen's size (truncated), opaque white.
  static core::Ref<platform::display::BitmapData> newScreenImage();
  // Draws the current scene's picture into the image: the background colour
  // layer, then the scene layers, untransformed and unsmoothed.
  static void drawScene(platform::display::BitmapData& image);
  // Fills the rectangle (0, 0, W, H) with the colour's red, green and blue.
  static void paintColorField(platform::display::Graphics& g, int32_t color);
  // The fades' start: a new cover on the transition layer, filled with the
  // colour from (0, 0) to 4 units past the right and bottom edges, and a new
  // tween of its alpha from `from` to `to` over the duration that stops this
  // transition at its end.
  void startCover(int32_t color, double from, double to, core::Ref<platform::display::Shape>& cover,
                  core::Ref<utils::motion::TweenFloat>& alpha);
  // Puts the object on the engine's transition layer.
  static void show(const core::Ref<platform::display::DisplayObject>& o);
  // Whether the object sits on the engine's transition layer and both are
  // drawn as they are: visible, opaque, in the normal blend mode, without
  // filters, colour transform or scroll rectangle, and moved at most (the
  // layer not even that); above the layer, only transforms. What such an
  // object draws opaquely lands opaque on the screen.
  static bool shownUnaltered(const platform::display::DisplayObject& o);
  // Takes the object off whatever holds it and drops the reference.
  template <class T>
  static void hide(core::Ref<T>& o) {
    if (o) unlink(*o);
    o = nullptr;
  }
  // The completion callback of a kind's last tween: stop(). It refers to this
  // transition through its link, so, kept by a script beyond the transition
  // (the tween or the callback itself), it does nothing; the kind still
  // cancels its tweens when it goes.
  core::Ref<core::Function> stopCallback();
  // Stops a running tween without completing it.
  static void cancel(utils::motion::TweenObject* tween);

 private:
  static void unlink(platform::display::DisplayObject& o);

  core::Ref<utils::motion::OwnerLink<Transition>> link_;  // made by the first stopCallback
};

}  // namespace com::tessary::graphics::transitions
