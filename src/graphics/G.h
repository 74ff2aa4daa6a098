#pragma once
// The drawing context every drawing listener receives: lines, rectangles,
// circles, polygons, pixels, images and text given in game units become
// commands on a vector surface (the Graphics of a Sprite or Shape), with the
// asset scale, the camera and the actor drawn for taken care of. Texts are
// rendered once into images kept in a process-wide cache while they are drawn
// at least once every 5 frames. The engine makes one and keeps it; it owns its
// scratch geometry and refers to its surface owner, fonts and actor.
//
// Pen (x, y) is in surface units (game units × scaleX/scaleY). For an actor
// not on the HUD the pen holds its scene position and the camera offset is
// taken off during each operation.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Array.h"
#include "core/Maps.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models {
class Actor;
class Font;
}  // namespace com::tessary::models

namespace com::tessary::graphics {

namespace _G {
// One entry of the text cache: the rendered text and the frames it still
// lives.
class TemporaryImage : public core::Object {
  DD_OBJECT(TemporaryImage)
 public:
  TemporaryImage() = default;
  int32_t lifetime = 0;
  core::Ref<platform::display::BitmapData> img;
};
}  // namespace _G

class G : public core::Object {
  DD_OBJECT(G)
 public:
  G();
  ~G() override;

  core::Ref<models::Font> defaultFont;
  // The Sprite or Shape whose vector graphics every operation draws on.
  core::Ref<platform::display::DisplayObject> graphics;
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double alpha = 1.0;
  int32_t blendMode = 10;
  int32_t strokeSize = 0;
  int32_t fillColor = 0;
  int32_t strokeColor = 0;
  core::Ref<models::Font> font;
  core::Dynamic fontData;
  platform::geom::Matrix mtx;
  platform::geom::Rectangle rect;
  platform::geom::Rectangle rect2;
  platform::geom::Point point;
  platform::geom::Point point2;
  core::Ref<core::Array> data;
  bool drawPoly = false;
  int32_t pointCounter = 0;
  double firstX = 0, firstY = 0;
  bool drawActor = false;
  core::Ref<models::Actor> actor;

  static core::Dynamic fontCache;
  // Cache key to _G::TemporaryImage, and the keys in the order they came.
  static core::Ref<core::StringMap> drawnStringCache;
  static core::Ref<core::Array> drawnStringCacheKeys;

  // The surface of `graphics`, or null.
  platform::display::Graphics* surface() const;
  // True while drawing for an actor not on the HUD (or for no actor with
  // drawActor set): the camera offset applies.
  bool followsCamera() const;

  void resetGraphicsSettings();
  void setFont(const core::Ref<models::Font>& f);
  void resetFont();
  void translate(double dx, double dy);
  void moveTo(double mx, double my);
  void translateToScreen();
  void translateToActor(const core::Ref<models::Actor>& a);
  void startGraphics();
  void endGraphics();

  void drawLine(double x1, double y1, double x2, double y2);
  void drawRect(double rx, double ry, double w, double h);
  void fillRect(double rx, double ry, double w, double h);
  void drawRoundRect(double rx, double ry, double w, double h, double arc);
  void fillRoundRect(double rx, double ry, double w, double h, double arc);
  void drawCircle(double cx, double cy, double radius);
  void fillCircle(double cx, double cy, double radius);
  void fillPixel(double px, double py);
  void beginDrawPolygon();
  void beginFillPolygon();
  void addPointToPolygon(double px, double py);
  void endDrawingPolygon();
  void drawString(std::string_view text, double tx, double ty);
  // angle in radians; null means 0.
  void drawImage(const core::Ref<platform::display::BitmapData>& image, double ix, double iy,
                 const core::Dynamic& angle = core::Dynamic());

  std::string getCacheKey(std::string_view text, const models::Font* f, double a) const;
  static int32_t toARGB(int32_t rgb, int32_t alpha);
  static void visitStringCache();
  static void resetStatics();

 private:
  // The actor's drawing origin in game units.
  static platform::geom::Point actorOrigin(const models::Actor& a);
  // The text position P of drawString and drawImage.
  platform::geom::Point textPosition(double px, double py) const;
  void beginPolygon(bool outlined);
  // Builds the cache key into the reused buffer.
  const std::string& buildKey(std::string_view text, const models::Font& f, double a);
  std::string keyBuffer_;
};

}  // namespace com::tessary::graphics
