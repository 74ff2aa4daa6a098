#pragma once
// A text label: a display object showing a text in a bitmap font, broken into
// rows by newlines and (in a field of fixed width) by words or characters,
// optionally on a background fill, with an outline or a drop shadow. Every
// change of text or style lays it out again at once. Owns its three layer
// tile maps (outline, shadow, characters) and its display children; shares
// its fonts and its anchor point (Utils::zero unless an owner gives its own).
// Placed in game units: display position = position × Engine::SCALE − anchor.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/EngineScaleUpdateListener.h"
#include "graphics/fonts/BitmapFont.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "utils/PointObject.h"

namespace com::tessary::models {
class Font;
}

namespace com::tessary::graphics::fonts {

class Label : public platform::display::Sprite, public EngineScaleUpdateListener {
  DD_OBJECT(Label)
 public:
  // A null font takes the stored "default" font, generated first if needed.
  explicit Label(core::Ref<BitmapFont> font = nullptr);
  ~Label() override;

  core::Ref<models::Font> _tessaryFont;
  core::Ref<BitmapFont> _font;
  std::string _text;
  int32_t _color = 0;
  bool _useColor = true;
  bool _outline = false;
  int32_t _outlineColor = 0;
  bool _shadow = false;
  int32_t _shadowColor = 0;
  bool _background = false;
  int32_t _backgroundColor = 0xFFFFFF;
  int32_t _alignment = 1;
  int32_t _padding = 0;
  int32_t _lineSpacing = 0;
  int32_t _letterSpacing = 0;
  double _fontScale = 1.0;
  bool _autoUpperCase = false;
  bool _wordWrap = true;
  bool _fixedWidth = true;
  bool _pendingTextChange = false;
  int32_t _fieldWidth = 1;
  bool _multiLine = false;
  double _alpha = 1.0;
  double labelX = 0;
  double labelY = 0;
  core::Ref<platform::display::Tilemap> _shadowTilemap;
  core::Ref<platform::display::Tilemap> _outlineTilemap;
  core::Ref<platform::display::Tilemap> _characterTilemap;
  core::Ref<utils::PointObject> cacheParentAnchor;

  const std::string& get_text() const { return _text; }
  // "\n" written as backslash and n becomes a newline.
  std::string set_text(const std::string& value);
  bool get_background() const { return _background; }
  bool set_background(bool v);
  int32_t get_backgroundColor() const { return _backgroundColor; }
  int32_t set_backgroundColor(int32_t v);
  bool get_shadow() const { return _shadow; }
  bool set_shadow(bool v);
  int32_t get_shadowColor() const { return _shadowColor; }
  int32_t set_shadowColor(int32_t v);
  int32_t get_padding() const { return _padding; }
  int32_t set_padding(int32_t v);
  int32_t get_color() const { return _color; }
  int32_t set_color(int32_t v);
  bool get_useColor() const { return _useColor; }
  bool set_useColor(bool v);
  int32_t get_alignment() const { return _alignment; }
  int32_t set_alignment(int32_t v);
  bool get_multiLine() const { return _multiLine; }
  bool set_multiLine(bool v);
  bool get_outline() const { return _outline; }
  bool set_outline(bool v);
  int32_t get_outlineColor() const { return _outlineColor; }
  int32_t set_outlineColor(int32_t v);
  const core::Ref<BitmapFont>& get_font() const { return _font; }
  core::Ref<BitmapFont> set_font(core::Ref<BitmapFont> v);
  const core::Ref<models::Font>& get_tessaryFont() const { return _tessaryFont; }
  core::Ref<models::Font> set_tessaryFont(core::Ref<models::Font> v);
  int32_t get_lineSpacing() const { return _lineSpacing; }
  int32_t set_lineSpacing(int32_t v);
  double get_fontScale() const { return _fontScale; }
  double set_fontScale(double v);
  int32_t get_letterSpacing() const { return _letterSpacing; }
  int32_t set_letterSpacing(int32_t v);
  bool get_autoUpperCase() const { return _autoUpperCase; }
  bool set_autoUpperCase(bool v);
  bool get_wordWrap() const { return _wordWrap; }
  bool set_wordWrap(bool v);
  bool get_fixedWidth() const { return _fixedWidth; }
  bool set_fixedWidth(bool v);

  // The layout; without a font nothing changes and the change stays pending.
  void updateBitmapData();
  void update();
  void destroy();
  // The field width; 0 or less becomes 1. (The display width is the base's.)
  using Sprite::setWidth;
  int32_t setWidth(int32_t width);
  void setAlpha(double alpha);
  double getAlpha() const { return _alpha; }
  double set_labelX(double x);
  double set_labelY(double y);
  double get_labelX() const { return labelX; }
  double get_labelY() const { return labelY; }
  void updatePosition();
  void updateScale() override;

  static void tint(platform::display::Tilemap& tiles, int32_t color);
  static void updateGlyphs(bool a, bool b, bool c);

  // The rows of the last layout, for measuring and tests.
  const std::vector<std::string>& rows() const { return rows_; }

 private:
  void relayout();
  int32_t width(std::string_view s) const;
  core::Ref<platform::display::Tilemap> newLayer(int32_t w, int32_t h) const;
  std::vector<std::string> rows_;
};

}  // namespace com::tessary::graphics::fonts
