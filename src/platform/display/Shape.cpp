/*
 * Registers Shape and Sprite with the class system and answers bounds queries for both from the
 * Graphics each one owns.
 */
#include "platform/display/Shape.h"

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/display/Sprite.h"

namespace platform::display {

DD_DEFINE_CLASS(Shape, "platform.display.Shape")
void Shape::registerClass() { core::ClassBuilder<Shape>(staticClass()).parent<DisplayObject>().ctor<>(); }

// With nothing to measure, returns false and leaves out untouched, so read it only after true.
bool Shape::contentBounds(bool includeStrokes, geom::Rectangle& out) const {
  if (!graphics_.hasBounds()) return false;
  out = graphics_.bounds(includeStrokes);
  return true;
}

DD_DEFINE_CLASS(Sprite, "platform.display.Sprite")
void Sprite::registerClass() { core::ClassBuilder<Sprite>(staticClass()).parent<DisplayObjectContainer>().ctor<>(); }

// Covers the sprite's own drawing only; its children are not consulted here.
bool Sprite::contentBounds(bool includeStrokes, geom::Rectangle& out) const {
  if (!graphics_.hasBounds()) return false;
  out = graphics_.bounds(includeStrokes);
  return true;
}

}  // namespace platform::display
