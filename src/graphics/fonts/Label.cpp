/*
 * Shows a text in a bitmap font as a sprite with up to three tile map layers (outline or shadow
 * below, letters on top) over an optional background rectangle. Setters store a changed value and
 * lay the whole label out again at once through relayout() and updateBitmapData(), which breaks
 * the text into rows_, sizes and rebuilds the layers and renders each row into them. Without a
 * font nothing is laid out and _pendingTextChange stays set, so that update() can try again.
 * Placement is separate from layout: it comes from labelX and labelY, Engine::SCALE and an anchor
 * point shared with the parent.
 */
#include "graphics/fonts/Label.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "graphics/fonts/TextAlign.h"
#include "models/Font.h"
#include "platform/display/ColorMatrixFilter.h"
#include "utils/ColorMatrix.h"
#include "utils/Utils.h"

namespace com::tessary::graphics::fonts {

DD_DEFINE_CLASS(Label, "com.tessary.graphics.fonts.Label")

namespace pd = platform::display;

namespace {
// Floors before converting, so negative values go down as well: -1.5 becomes -2, where plain
// truncation would give -1. Centred rows wider than their field need this.
int32_t floorInt(double v) { return core::truncToInt(std::floor(v)); }

// r less its final character; the empty text stays empty.
std::string withoutLast(const std::string& r) { return r.empty() ? r : r.substr(0, r.size() - 1); }
}  // namespace

// Without a font the label takes the stored "default" one and has it built if no one has done so
// yet. The anchor starts as the shared zero point, so placement has a point to read before a
// parent supplies its own.
Label::Label(core::Ref<BitmapFont> font) : cacheParentAnchor(utils::Utils::zero) {
  _font = std::move(font);
  if (!_font) {
    _font = BitmapFont::fetch("default");
    if (!_font) {
      DefaultFontGenerator::generateAndStoreDefaultFont();
      _font = BitmapFont::fetch("default");
    }
  }
  setCacheAsBitmap(true);
  _pendingTextChange = true;
  updateBitmapData();
}

Label::~Label() = default;

// The flag is set before the layout because updateBitmapData() clears it only when it runs to its
// end.
void Label::relayout() {
  _pendingTextChange = true;
  updateBitmapData();
}

// Measures with the same spacing and scale that render() is given, so wrapping and alignment agree
// with what is drawn. Reads _font without a test; callers must have one.
int32_t Label::width(std::string_view s) const { return _font->getTextWidth(s, _letterSpacing, _fontScale); }

// Turns a typed backslash followed by 'n' into one line break, so the four characters a,
// backslash, n, b become three; a backslash before anything else is kept. Returns the text as
// stored, which can differ from value.
std::string Label::set_text(const std::string& value) {
  std::string converted;
  converted.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      converted.push_back('\n');
      ++i;
    } else {
      converted.push_back(value[i]);
    }
  }
  // Compared before upper-casing: with _autoUpperCase on, "abc" differs from a stored "ABC" and is
  // laid out again with the same result.
  if (converted == _text) return _text;
  _text = std::move(converted);
  if (_autoUpperCase)
    for (char& c : _text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  relayout();
  return _text;
}

// Generates the setters whose value goes into the layout unchanged: an equal value costs nothing,
// another one is stored before relayout() reads it.
#define DD_LABEL_SETTER(Type, prop, field) \
  Type Label::set_##prop(Type v) {         \
    if (v != field) {                      \
      field = v;                           \
      relayout();                          \
    }                                      \
    return v;                              \
  }
DD_LABEL_SETTER(bool, background, _background)
DD_LABEL_SETTER(int32_t, shadowColor, _shadowColor)
DD_LABEL_SETTER(int32_t, padding, _padding)
DD_LABEL_SETTER(int32_t, color, _color)
DD_LABEL_SETTER(bool, useColor, _useColor)
DD_LABEL_SETTER(int32_t, alignment, _alignment)
DD_LABEL_SETTER(bool, multiLine, _multiLine)
DD_LABEL_SETTER(int32_t, outlineColor, _outlineColor)
DD_LABEL_SETTER(int32_t, letterSpacing, _letterSpacing)
DD_LABEL_SETTER(bool, wordWrap, _wordWrap)
DD_LABEL_SETTER(bool, fixedWidth, _fixedWidth)
#undef DD_LABEL_SETTER

int32_t Label::set_backgroundColor(int32_t v) {
  if (v != _backgroundColor) {
    _backgroundColor = v;
    // The colour is only seen in the background rectangle; while that is off the value just waits,
    // and set_background() lays out when it is turned on.
    if (_background) relayout();
  }
  return v;
}

// Shadow and outline exclude each other: a change to one clears the other. With the outline on,
// set_shadow(true) replaces it, while set_shadow(false) changes nothing and leaves the outline.
bool Label::set_shadow(bool v) {
  if (v != _shadow) {
    _shadow = v;
    _outline = false;
    relayout();
  }
  return v;
}

// The counterpart of set_shadow(); both flags are settled before the one layout that follows.
bool Label::set_outline(bool v) {
  if (v != _outline) {
    _outline = v;
    _shadow = false;
    relayout();
  }
  return v;
}

// Compares the font object, not its contents. A null font is stored too; the layers already built
// then stay as they are, since the layout returns at once.
core::Ref<BitmapFont> Label::set_font(core::Ref<BitmapFont> v) {
  if (v.get() != _font.get()) {
    _font = v;
    relayout();
  }
  return v;
}

// The resource is kept beside the bitmap font because updateScale() reads its font again later.
core::Ref<models::Font> Label::set_tessaryFont(core::Ref<models::Font> v) {
  if (v.get() != _tessaryFont.get()) {
    _tessaryFont = v;
    // A null resource is stored; the bitmap font stays.
    if (v) set_font(v->font);
  }
  return v;
}

// Stores the size without its sign but returns the argument: -3 is kept as 3 and -3 is returned.
int32_t Label::set_lineSpacing(int32_t v) {
  if (v != _lineSpacing) {
    _lineSpacing = std::abs(v);
    relayout();
  }
  return v;
}

// Here the sign is dropped before comparing, so -2 after 2 causes no new layout.
double Label::set_fontScale(double v) {
  const double a = std::abs(v);
  if (a != _fontScale) {
    _fontScale = a;
    relayout();
  }
  return v;
}

// Turning this on rewrites the stored text itself, so the former case is lost and turning it off
// does not bring it back. set_text() does the layout, and only if a letter changed.
bool Label::set_autoUpperCase(bool v) {
  if (v != _autoUpperCase) {
    _autoUpperCase = v;
    if (v) {
      std::string upper = _text;
      for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      set_text(upper);
    }
  }
  return _autoUpperCase;
}

// The width is at least 1. It is the wrapping or cutting limit with _fixedWidth and otherwise only
// the smallest width of the label. Returns the width in use.
int32_t Label::setWidth(int32_t w) {
  if (w <= 0) w = 1;
  if (w != _fieldWidth) {
    _fieldWidth = w;
    relayout();
  }
  return w;
}

// The opacity is written into the background fill and into each glyph tile during the layout, so a
// change needs a new one.
void Label::setAlpha(double a) {
  if (a != _alpha) {  // NaN always differs
    _alpha = a;
    relayout();
  }
}

// Places the label at once without taking the anchor off; updatePosition() does that. With a scale
// of 2, an x of 10 and an anchor x of 5 the label stands at 20 here and at 15 after
// updatePosition().
double Label::set_labelX(double x) {
  setX(x * Engine::SCALE);
  labelX = x;
  return x;
}

double Label::set_labelY(double y) {
  setY(y * Engine::SCALE);
  labelY = y;
  return y;
}

// The anchor is subtracted after scaling, so it is in scaled units. Nothing here notices when the
// parent moves the shared point; this must be called again to follow it.
void Label::updatePosition() {
  setX(labelX * Engine::SCALE - cacheParentAnchor->x);
  setY(labelY * Engine::SCALE - cacheParentAnchor->y);
}

// The resource may hold another bitmap font after a scale change; set_font() lays out again only
// if it does.
void Label::updateScale() {
  updatePosition();
  if (_tessaryFont) set_font(_tessaryFont->font);
}

// Setters lay out immediately, so there is work here only when a layout was left undone, as when
// the font was null, or when the flag was set directly.
void Label::update() {
  if (_pendingTextChange) updateBitmapData();
}

// The font is cleared directly rather than through set_font(), so no layout starts. Afterwards
// setters still store values, but updateBitmapData() returns at the null font.
void Label::destroy() {
  _font = nullptr;
  _tessaryFont = nullptr;
  removeChildren();
  _outlineTilemap = nullptr;
  _shadowTilemap = nullptr;
  _characterTilemap = nullptr;
}

// Colours a whole layer with a filter instead of changing glyph pixels, so layers drawn from the
// same tileset can have different colours. The filter list is replaced, not extended.
void Label::tint(pd::Tilemap& tiles, int32_t color) {
  auto matrix = core::make<utils::ColorMatrix>();
  matrix->colorize(color, 1);
  core::Ref<const pd::BitmapFilter> filter = matrix->getFilter();
  tiles.setFilters({filter});
}

void Label::updateGlyphs(bool, bool, bool) {}

// A layer is bound to the tileset of the font at this moment, one reason why a change of font has
// to rebuild the layers.
core::Ref<pd::Tilemap> Label::newLayer(int32_t w, int32_t h) const {
  return core::make<pd::Tilemap>(w, h, _font->getTileset(), true);
}

// Works in fixed steps: source lines, rows, total size, background, layers, then glyphs. M is the
// width of the widest row, starting at the field width; the layers can only be made once M and the
// number of rows are known.
void Label::updateBitmapData() {
  if (!_font) return;
  const int32_t F = _fieldWidth;
  int32_t M = F;
  const int32_t h = _font->getFontHeight();
  rows_.clear();

  // Source lines; without multi-line only the first.
  std::vector<std::string> lines;
  {
    // An empty text gives one empty line, and a line break at the end gives an empty last line.
    size_t start = 0;
    for (;;) {
      const size_t nl = _text.find('\n', start);
      lines.push_back(_text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      if (nl == std::string::npos || !_multiLine) break;
      start = nl + 1;
    }
  }

  for (const std::string& line : lines) {
    if (!_fixedWidth) {
      // A free-width label grows with its text: with a field of 50 and lines of 40 and 70 pixels,
      // M becomes 70.
      M = std::max(M, width(line));
      rows_.push_back(line);
      continue;
    }
    // Splitting at each single space turns double spaces into empty words; every word gets its
    // space back below, so "a  b" keeps both.
    std::vector<std::string> words;
    {
      size_t start = 0;
      for (;;) {
        const size_t sp = line.find(' ', start);
        words.push_back(line.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
        if (sp == std::string::npos) break;
        start = sp + 1;
      }
    }
    // r is the row being filled, with a space after each word, and j counts the words taken.
    // emitted tells whether the text gathered so far has already gone to rows_, so that the end of
    // the loop adds no extra row.
    std::string r;
    size_t j = 0;
    bool emitted = false;
    while (j < words.size()) {
      const std::string& w = words[j];
      std::string c = r + w + ' ';
      // The trailing space is measured too: with 6 pixels per character and a field of 30, "abcd"
      // fits, while "abcde" does not, though it is 30 wide by itself.
      if (width(c) <= F) {
        r = std::move(c);
        ++j;
        emitted = false;
      } else if (_wordWrap) {
        // A word that does not fit on an empty row is dropped.
        if (!r.empty())
          rows_.push_back(withoutLast(r));
        else
          words.erase(words.begin());
        // Starts the next row from the words not yet placed. With 6 pixels per character and a
        // field of 60, "one two three" reaches 84, so "one two" is emitted, two words are erased
        // and "three" begins again at j = 0. Without multi-line the other words are dropped.
        r.clear();
        if (_multiLine)
          words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(j, words.size())));
        else
          words.clear();
        j = 0;
        emitted = true;
      } else {
        // Cut at the field's edge: the row keeps every character that fitted
        // and the rest of the line is dropped.
        bool cut = false;
        // With 6 pixels per character and a field of 30, "ab cdef" takes c and d up to 30, stops
        // at e and leaves the row "ab cd".
        for (char ch : w) {
          if (width(r + ch) <= F) {
            r.push_back(ch);
          } else {
            cut = true;
            break;
          }
        }
        // When no character of the word fitted, the row still ends in the space of the word
        // before.
        if (!r.empty() && r.back() == ' ') r.pop_back();
        rows_.push_back(r);
        r.clear();
        emitted = true;
        // Leaves only this source line; the next one is still laid out.
        if (cut) break;
        // Every character fitted though the word with its space did not:
        // the row ends after the word and the next word starts a new one.
        ++j;
      }
    }
    // Adds the unfinished last row. An empty source line arrives here as a single space, if that
    // fits the field, and so keeps an empty row.
    if (!emitted) {
      std::string last = withoutLast(r);
      M = std::max(M, width(last));
      rows_.push_back(std::move(last));
    }
  }

  const int32_t n = static_cast<int32_t>(rows_.size());
  // Moves the letters to the middle of the outline, which reaches one pixel further on each side;
  // W and H therefore grow by 2.
  const int32_t e = _outline ? 1 : 0;
  const int32_t W = M + 2 * _padding + (_outline ? 2 : 0);
  // Two rows of a font 7 high at scale 1.5, with line spacing 3, padding 4 and a shadow, give 3 +
  // floor(21 + 1 + 8) = 33. Wrapping can leave no row at all; the spacing term is then 0 and the
  // text part at least 1.
  const int32_t H =
      (n > 0 ? (n - 1) * _lineSpacing : 0) +
      floorInt(std::max(1.0, (n * h) * _fontScale + (_shadow ? 1 : 0) + (_outline ? 2 : 0)) + 2 * _padding);

  // Cleared even without a background, or the rectangle of the previous layout would remain when
  // it is turned off.
  graphics().clear();
  if (_background) {
    // The mask drops the top byte of the colour; opacity comes from _alpha alone.
    graphics().beginFill(static_cast<uint32_t>(_backgroundColor) & 0xFFFFFF, _alpha);
    graphics().drawRect(0, 0, W, H);
    graphics().endFill();
  }

  // Removes every child, including any added from outside. Later children are drawn over earlier
  // ones, so the letters must be added last.
  removeChildren();
  if (_outline) {
    _outlineTilemap = newLayer(W, H);
    tint(*_outlineTilemap, _outlineColor);
    addChild(_outlineTilemap);
  }
  if (_shadow) {
    _shadowTilemap = newLayer(W, H);
    tint(*_shadowTilemap, _shadowColor);
    addChild(_shadowTilemap);
  }
  _characterTilemap = newLayer(W, H);
  // Without a tint the letters keep the colours of the font image.
  if (_useColor) tint(*_characterTilemap, _color);
  addChild(_characterTilemap);

  // The scaled height is floored for each row, while H floors the sum: at 7 × 1.5 = 10.5 the rows
  // are 10 pixels plus the line spacing apart.
  const int32_t rowStep = floorInt(_fontScale * h) + _lineSpacing;
  for (int32_t k = 0; k < n; ++k) {
    const std::string& t = rows_[static_cast<size_t>(k)];
    int32_t o = 0;
    // The free-width field measures M; W adds the padding and the outline.
    const int32_t span = _fixedWidth ? F : M;
    // With a span of 100 and a row of 63 pixels, right alignment starts at 37 and centring at
    // floor(18.5) = 18. Any other value leaves the row at the left edge.
    if (_alignment == TextAlign::RIGHT)
      o = span - width(t);
    else if (_alignment == TextAlign::CENTER)
      o = floorInt((span - width(t)) * 0.5);
    const int32_t yk = rowStep * k + _padding;
    // Nine copies shifted by 0 to 2 pixels both ways form the outline; the letters, drawn at shift
    // 1, cover its centre.
    if (_outline)
      for (int32_t dy = 0; dy <= 2; ++dy)
        for (int32_t dx = 0; dx <= 2; ++dx)
          _font->render(*_outlineTilemap, t, _alpha, _padding + o + dx, yk + dy, _letterSpacing, _fontScale);
    // The shadow lies one pixel right of and below the letters.
    if (_shadow)
      _font->render(*_shadowTilemap, t, _alpha, _padding + o + e + 1, yk + e + 1, _letterSpacing, _fontScale);
    _font->render(*_characterTilemap, t, _alpha, _padding + o + e, yk + e, _letterSpacing, _fontScale);
  }
  _pendingTextChange = false;
}

// The field entries bind the members themselves, so writing one by name skips the setter and
// starts no layout, whereas the property entries go through the accessors. After direct writes,
// updateBitmapData() has to be called, or _pendingTextChange set before update().
void Label::registerClass() {
  using L = Label;
  core::ClassBuilder<Label>(staticClass())
      .parent<pd::Sprite>()
      .implements(EngineScaleUpdateListener::CLASS_PATH)
      .constructor([](core::Args a) -> core::Ref<core::Object> {
        return core::make<Label>(core::arg(a, 0).asRef<BitmapFont>());
      })
      .field("_tessaryFont", &L::_tessaryFont)
      .field("_font", &L::_font)
      .field("_text", &L::_text)
      .field("_color", &L::_color)
      .field("_useColor", &L::_useColor)
      .field("_outline", &L::_outline)
      .field("_outlineColor", &L::_outlineColor)
      .field("_shadow", &L::_shadow)
      .field("_shadowColor", &L::_shadowColor)
      .field("_background", &L::_background)
      .field("_backgroundColor", &L::_backgroundColor)
      .field("_alignment", &L::_alignment)
      .field("_padding", &L::_padding)
      .field("_lineSpacing", &L::_lineSpacing)
      .field("_letterSpacing", &L::_letterSpacing)
      .field("_fontScale", &L::_fontScale)
      .field("_autoUpperCase", &L::_autoUpperCase)
      .field("_wordWrap", &L::_wordWrap)
      .field("_fixedWidth", &L::_fixedWidth)
      .field("_pendingTextChange", &L::_pendingTextChange)
      .field("_fieldWidth", &L::_fieldWidth)
      .field("_multiLine", &L::_multiLine)
      .field("_alpha", &L::_alpha)
      .field("labelX", &L::labelX)
      .field("labelY", &L::labelY)
      .field("_shadowTilemap", &L::_shadowTilemap)
      .field("_outlineTilemap", &L::_outlineTilemap)
      .field("_characterTilemap", &L::_characterTilemap)
      // Shared with the parent, so a point object is kept as it is; a
      // platform point is taken by its value, and anything else (null
      // included) leaves the anchor as it was: every placement reads it.
      .computed(
          "cacheParentAnchor", [](const L& o) { return core::Dynamic(o.cacheParentAnchor); },
          [](L& o, const core::Dynamic& v) {
            if (auto anchor = utils::PointObject::from(v)) o.cacheParentAnchor = std::move(anchor);
          })
      .property("text", &L::get_text, &L::set_text)
      .property("background", &L::get_background, &L::set_background)
      .property("backgroundColor", &L::get_backgroundColor, &L::set_backgroundColor)
      .property("shadow", &L::get_shadow, &L::set_shadow)
      .property("shadowColor", &L::get_shadowColor, &L::set_shadowColor)
      .property("padding", &L::get_padding, &L::set_padding)
      .property("color", &L::get_color, &L::set_color)
      .property("useColor", &L::get_useColor, &L::set_useColor)
      .property("alignment", &L::get_alignment, &L::set_alignment)
      .property("multiLine", &L::get_multiLine, &L::set_multiLine)
      .property("outline", &L::get_outline, &L::set_outline)
      .property("outlineColor", &L::get_outlineColor, &L::set_outlineColor)
      .property("font", &L::get_font, &L::set_font)
      .property("tessaryFont", &L::get_tessaryFont, &L::set_tessaryFont)
      .property("lineSpacing", &L::get_lineSpacing, &L::set_lineSpacing)
      .property("fontScale", &L::get_fontScale, &L::set_fontScale)
      .property("letterSpacing", &L::get_letterSpacing, &L::set_letterSpacing)
      .property("autoUpperCase", &L::get_autoUpperCase, &L::set_autoUpperCase)
      .property("wordWrap", &L::get_wordWrap, &L::set_wordWrap)
      .property("fixedWidth", &L::get_fixedWidth, &L::set_fixedWidth)
      .method("get_text", &L::get_text)
      .method("set_text", &L::set_text)
      .method("get_background", &L::get_background)
      .method("set_background", &L::set_background)
      .method("get_backgroundColor", &L::get_backgroundColor)
      .method("set_backgroundColor", &L::set_backgroundColor)
      .method("get_shadow", &L::get_shadow)
      .method("set_shadow", &L::set_shadow)
      .method("get_shadowColor", &L::get_shadowColor)
      .method("set_shadowColor", &L::set_shadowColor)
      .method("get_padding", &L::get_padding)
      .method("set_padding", &L::set_padding)
      .method("get_color", &L::get_color)
      .method("set_color", &L::set_color)
      .method("get_useColor", &L::get_useColor)
      .method("set_useColor", &L::set_useColor)
      .method("get_alignment", &L::get_alignment)
      .method("set_alignment", &L::set_alignment)
      .method("get_multiLine", &L::get_multiLine)
      .method("set_multiLine", &L::set_multiLine)
      .method("get_outline", &L::get_outline)
      .method("set_outline", &L::set_outline)
      .method("get_outlineColor", &L::get_outlineColor)
      .method("set_outlineColor", &L::set_outlineColor)
      .method("get_font", &L::get_font)
      .method("set_font", &L::set_font)
      .method("get_tessaryFont", &L::get_tessaryFont)
      .method("set_tessaryFont", &L::set_tessaryFont)
      .method("get_lineSpacing", &L::get_lineSpacing)
      .method("set_lineSpacing", &L::set_lineSpacing)
      .method("get_fontScale", &L::get_fontScale)
      .method("set_fontScale", &L::set_fontScale)
      .method("get_letterSpacing", &L::get_letterSpacing)
      .method("set_letterSpacing", &L::set_letterSpacing)
      .method("get_autoUpperCase", &L::get_autoUpperCase)
      .method("set_autoUpperCase", &L::set_autoUpperCase)
      .method("get_wordWrap", &L::get_wordWrap)
      .method("set_wordWrap", &L::set_wordWrap)
      .method("get_fixedWidth", &L::get_fixedWidth)
      .method("set_fixedWidth", &L::set_fixedWidth)
      .method("updateBitmapData", &L::updateBitmapData)
      .method("update", &L::update)
      .method("destroy", &L::destroy)
      .method("setWidth", static_cast<int32_t (L::*)(int32_t)>(&L::setWidth))
      .method("setAlpha", static_cast<void (L::*)(double)>(&L::setAlpha))
      .method("getAlpha", &L::getAlpha)
      .method("set_labelX", &L::set_labelX)
      .method("set_labelY", &L::set_labelY)
      .method("get_labelX", &L::get_labelX)
      .method("get_labelY", &L::get_labelY)
      .method("updatePosition", &L::updatePosition)
      .method("updateScale", &L::updateScale)
      .staticFunction("tint",
                      [](core::Args a) {
                        // An object that is not a tile map is ignored.
                        if (auto* tiles = core::arg(a, 0).as<pd::Tilemap>()) tint(*tiles, core::arg(a, 1).toInt());
                        return core::Dynamic();
                      })
      .staticMethod("updateGlyphs", &L::updateGlyphs);
}

}  // namespace com::tessary::graphics::fonts
