#pragma once
// The old screen's picture slides out while the current scene slides in from
// the side the direction names, the two edge to edge. The picture of the old
// screen is taken in start (for an entering slide: the old scene) and shown
// by a shape; the current scene is drawn straight into each frame beside it.
// The pictures of the current scene (newBitmap) and of the composed frame
// (drawBitmap) are painted only for a script that reads them by name. Owns
// its pictures, matrices, tweens, the shape and the scene's view; refers to
// the scene's display objects it was given until cleanup.

#include "graphics/transitions/SceneView.h"
#include "graphics/transitions/Transition.h"
#include "platform/geom/Matrix.h"

namespace platform::display {
class BitmapData;
class Shape;
class Sprite;
}  // namespace platform::display
namespace com::tessary::utils::motion {
class TweenFloat2;
}

namespace com::tessary::graphics::transitions {

class SlideTransition : public Transition {
  DD_OBJECT(SlideTransition)
 public:
  // direction: one of the SLIDE_ constants; any other value (null included)
  // is traced and makes the slide complete from construction.
  SlideTransition(core::Ref<platform::display::Sprite> sceneSpr, core::Ref<platform::display::Shape> sceneCol,
                  double duration, const core::Dynamic& direction);
  ~SlideTransition() override;

  static inline const std::string SLIDE_UP = "up";
  static inline const std::string SLIDE_DOWN = "down";
  static inline const std::string SLIDE_LEFT = "left";
  static inline const std::string SLIDE_RIGHT = "right";

  core::Ref<platform::display::Sprite> sceneSpr;
  core::Ref<platform::display::Shape> sceneCol;
  core::Ref<platform::display::BitmapData> oldBitmap;
  // Screen-sized images of each run, made at a script's first read or write
  // of one by name, or at cleanup, and painted with what the draws showed
  // then (picture): a frame does not pay for pictures nothing looks at.
  core::Ref<platform::display::BitmapData> newBitmap;
  core::Ref<platform::display::BitmapData> drawBitmap;
  platform::geom::Matrix oldSceneMatrix;
  platform::geom::Matrix newSceneMatrix;
  core::Ref<utils::motion::TweenFloat2> osm_xy;
  core::Ref<utils::motion::TweenFloat2> nsm_xy;
  double tx = 0;
  double ty = 0;
  core::Ref<platform::display::Shape> rect;

  void start() override;
  void cleanup() override;
  void update(double elapsed) override;
  void draw(core::Object* graphics) override;
  // While it is shown: whether the scene's view and the old picture, where
  // they were last placed, leave no part of the screen uncovered.
  bool coversScreen() const override;

 private:
  SlideTransition() = default;  // by-name empty instances
  // Puts the current scene and the old picture where the matrices say.
  void place();
  // Makes newBitmap and drawBitmap for the run (null before its start).
  void makePictures();
  // Brings both up to date with the draws since they were last painted: the
  // scene into newBitmap, then newBitmap and the old picture through the
  // matrices of the last draw into drawBitmap, each over what it held.
  void paintPictures();
  // The field as a script reads it: made and painted.
  core::Ref<platform::display::BitmapData> picture(
      core::Ref<platform::display::BitmapData> SlideTransition::*field);
  void setPicture(core::Ref<platform::display::BitmapData> SlideTransition::*field,
                  core::Ref<platform::display::BitmapData> image);
  core::Ref<SceneView> view_;
  bool started_ = false;
  bool picturesMade_ = false;
  bool drawnSincePainted_ = false;
  platform::geom::Matrix drawnOld_;
  platform::geom::Matrix drawnNew_;
};

}  // namespace com::tessary::graphics::transitions
