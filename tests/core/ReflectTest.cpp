/*
 * Tests reflection over registered classes: making objects by dotted name, reading, writing and
 * calling members by name, and type tests. The classes in namespace test describe themselves to
 * core::ClassBuilder in registerClass, and the fixture runs those functions once before its first
 * test, since lookups by name depend on them. The tests then go in through the core functions with
 * core::Dynamic values and check the C++ members directly or read them back. Widget carries the
 * members; Shape, Circle and Other supply related and unrelated object types.
 */
#include <gtest/gtest.h>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/registerClasses.h"

namespace test {

class Shape : public core::Object {
  DD_OBJECT(Shape)
};
class Circle : public Shape {
  DD_OBJECT(Circle)
};
// Unrelated to Shape, so that a Shape field and a type test have something to refuse.
class Other : public core::Object {
  DD_OBJECT(Other)
};

// A small class with one member of every kind the registry knows.
class Widget : public core::Object {
  DD_OBJECT(Widget)
 public:
  Widget(int32_t id, std::string label) : id(id), label(std::move(label)) {}

  int32_t id = 0;
  double weight = 0;
  bool visible = false;
  std::string label;
  core::Ref<Shape> shapeField;
  core::Dynamic any;

  core::Ref<Shape> get_mask() const { return mask_; }
  // maskWrites shows whether a write went through the setter, since mask_ itself is private.
  core::Ref<Shape> set_mask(core::Ref<Shape> s) {
    ++maskWrites;
    return mask_ = std::move(s);
  }
  int maskWrites = 0;

  // resize defaults to true when the caller leaves it out.
  std::string resize(double w, double h, bool resizeFlag) {
    return core::Dynamic(w).toString() + "x" + core::Dynamic(h).toString() + (resizeFlag ? " resized" : " kept");
  }
  int32_t sum(int32_t a, int32_t b) const { return a + b; }

  static int32_t counter;
  static int32_t twice(int32_t v) { return 2 * v; }

 private:
  core::Ref<Shape> mask_;
};
int32_t Widget::counter = 0;

DD_DEFINE_CLASS(Shape, "test.geom.Shape")
DD_DEFINE_CLASS(Circle, "test.geom.Circle")
DD_DEFINE_CLASS(Other, "test.Other")
DD_DEFINE_CLASS(Widget, "test.ui.Widget")

void Shape::registerClass() { core::ClassBuilder<Shape>(staticClass()).ctor<>().implements("test.geom.Drawable"); }
// Naming the parent makes a Circle acceptable to a Shape field and passes on the interface Shape
// declares.
void Circle::registerClass() { core::ClassBuilder<Circle>(staticClass()).parent<Shape>().ctor<>(); }
void Other::registerClass() { core::ClassBuilder<Other>(staticClass()).ctor<>(); }
// Member names here are the strings the tests pass in, and their order is the order of fieldNames,
// methodNames and staticNames. The {true} default belongs to the last parameter of resize, so w
// and h have none. HIDDEN is listed by name only: it is tied to no variable, reads as null and
// refuses writes.
void Widget::registerClass() {
  core::ClassBuilder<Widget>(staticClass())
      .ctor<int32_t, std::string>()
      .field("id", &Widget::id)
      .field("weight", &Widget::weight)
      .field("visible", &Widget::visible)
      .field("label", &Widget::label)
      .field("shapeField", &Widget::shapeField)
      .field("any", &Widget::any)
      .property("mask", &Widget::get_mask, &Widget::set_mask)
      .method("resize", &Widget::resize, {true})
      .method("sum", &Widget::sum)
      .staticField("counter", &Widget::counter)
      .staticMethod("twice", &Widget::twice)
      .listedStatic("HIDDEN");
}

}  // namespace test

namespace {

class Reflect : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::registerClasses();
    test::Shape::registerClass();
    test::Circle::registerClass();
    test::Other::registerClass();
    test::Widget::registerClass();
  }
  // Builds through createInstance, so the two values also pass the argument conversion to int32_t
  // and std::string.
  core::Ref<test::Widget> makeWidget() {
    core::Dynamic args[] = {core::Dynamic(7), core::Dynamic("seven")};
    return core::cast<test::Widget>(core::createInstance("test.ui.Widget", args));
  }
};

TEST_F(Reflect, CreatesByDottedNameWithDynamicArguments) {
  auto w = makeWidget();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->id, 7);
  EXPECT_EQ(w->label, "seven");
  EXPECT_EQ(w->getClass().name(), "test.ui.Widget");
  EXPECT_EQ(w->getClass().shortName(), "Widget");

  // Missing arguments take 0 and "" by their declared kinds.
  auto bare = core::cast<test::Widget>(core::createInstance("test.ui.Widget"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->id, 0);
  EXPECT_EQ(bare->label, "");
  EXPECT_FALSE(core::createInstance("test.ui.Missing"));
}

TEST_F(Reflect, WritesConvertToTheFieldKind) {
  auto w = makeWidget();
  // Each row writes in to a field and expects stored back. An integer field cuts toward zero, so
  // 7.9 gives 7 and -7.9 gives -7, and text is not parsed, so "3" gives 0. For a boolean field 0.5
  // is false though it is not zero, while 2 is true.
  struct Case {
    const char* field;
    core::Dynamic in;
    core::Dynamic stored;
  } cases[] = {
      {"id", core::Dynamic(7.9), core::Dynamic(7)},
      {"id", core::Dynamic(-7.9), core::Dynamic(-7)},
      {"id", core::Dynamic(true), core::Dynamic(1)},
      {"id", core::Dynamic("3"), core::Dynamic(0)},
      {"weight", core::Dynamic(4), core::Dynamic(4.0)},
      {"weight", core::Dynamic(), core::Dynamic(0.0)},
      {"visible", core::Dynamic(0.5), core::Dynamic(false)},
      {"visible", core::Dynamic(2), core::Dynamic(true)},
      {"label", core::Dynamic(1.5), core::Dynamic("1.5")},
  };
  for (const Case& c : cases) {
    core::Dynamic stored = core::setField(*w, c.field, c.in);
    EXPECT_TRUE(stored == c.stored) << c.field << " <- " << c.in.toString() << " stored " << stored.toString();
    core::Dynamic read = core::getField(*w, c.field);
    EXPECT_TRUE(read == c.stored) << c.field << " reads " << read.toString();
    // The kind is compared as well: weight written as the integer 4 has to read back with the kind
    // of 4.0.
    EXPECT_EQ(read.kind(), c.stored.kind()) << c.field;
  }
}

TEST_F(Reflect, ObjectFieldsKeepTheirClassOrSubclassElseNull) {
  auto w = makeWidget();
  auto circle = core::make<test::Circle>();
  core::setField(*w, "shapeField", core::Dynamic(circle));
  EXPECT_EQ(w->shapeField.get(), circle.get());
  // A refused object does not leave the old one in place: the circle stored above is replaced by
  // null.
  core::setField(*w, "shapeField", core::Dynamic(core::make<test::Other>()));
  EXPECT_FALSE(w->shapeField);
  core::setField(*w, "shapeField", core::Dynamic(3));
  EXPECT_FALSE(w->shapeField);
  core::setField(*w, "any", core::Dynamic(core::make<test::Other>()));
  EXPECT_TRUE(w->any.isObject());
}

TEST_F(Reflect, PropertiesAreSeenOnlyWithPropertyAccess) {
  auto w = makeWidget();
  auto shape = core::make<test::Shape>();
  // Without the last argument the property counts as unknown: the write throws without running the
  // setter, the read gives null and hasField says no.
  EXPECT_THROW(core::setField(*w, "mask", core::Dynamic(shape)), core::ThrownString);
  EXPECT_EQ(w->maskWrites, 0);
  core::setField(*w, "mask", core::Dynamic(shape), true);
  EXPECT_EQ(w->maskWrites, 1);
  EXPECT_TRUE(core::getField(*w, "mask").isNull());
  EXPECT_EQ(core::getField(*w, "mask", true).asObject(), shape.get());
  EXPECT_FALSE(core::hasField(*w, "mask"));
  EXPECT_TRUE(core::hasField(*w, "mask", true));
}

TEST_F(Reflect, UnknownReadsGiveNullAndUnknownWritesFail) {
  auto w = makeWidget();
  EXPECT_TRUE(core::getField(*w, "nothing").isNull());
  EXPECT_TRUE(core::getField(core::Dynamic(), "id").isNull());
  try {
    core::setField(*w, "nothing", core::Dynamic(1));
    FAIL() << "an unknown write must fail";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid field:nothing");
  }
  try {
    // resize can be read by name as a bound function, but writing it fails like an unknown field.
    core::setField(*w, "resize", core::Dynamic(1));
    FAIL() << "a method name is not writable";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid field:resize");
  }
}

TEST_F(Reflect, MethodsCalledByNameTakeDefaultsForMissingArguments) {
  auto w = makeWidget();
  // Only w and h are passed, so resizeFlag takes its registered default. With no arguments at all,
  // w and h have no default and become 0 by their kind, giving 0x0.
  core::Dynamic both[] = {core::Dynamic(4), core::Dynamic(2.5)};
  EXPECT_EQ(core::callMethod(*w, "resize", both).toString(), "4x2.5 resized");
  core::Dynamic three[] = {core::Dynamic(1), core::Dynamic(2), core::Dynamic(false)};
  EXPECT_EQ(core::callMethod(*w, "resize", three).toString(), "1x2 kept");
  EXPECT_EQ(core::callMethod(*w, "resize", {}).toString(), "0x0 resized");
  // A null given for an int32_t becomes 0, so the sum is 0 + 3.
  core::Dynamic withNull[] = {core::Dynamic(), core::Dynamic(3)};
  EXPECT_EQ(core::callMethod(*w, "sum", withNull).toInt(), 3);
  EXPECT_THROW(core::callMethod(*w, "nothing", {}), core::ThrownString);
}

TEST_F(Reflect, AMethodReadByNameIsABoundFunctionWithStableIdentity) {
  auto w = makeWidget(), other = makeWidget();
  core::Dynamic f = core::getField(*w, "sum");
  auto* fn = f.as<core::Function>();
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ((*fn)(2, 3).toInt(), 5);
  // Bound functions compare by object and method: the same pair is equal, another widget or
  // another method is not.
  EXPECT_TRUE(f == core::getField(*w, "sum"));
  EXPECT_FALSE(f == core::getField(*other, "sum"));
  EXPECT_FALSE(f == core::getField(*w, "resize"));
  // toString is found though Widget does not register it, and gives the class's dotted name.
  EXPECT_EQ(core::getField(*w, "toString").as<core::Function>()->call({}).toString(), "test.ui.Widget");
}

TEST_F(Reflect, StaticsByName) {
  const core::Class* cls = core::Class::forName("test.ui.Widget");
  ASSERT_NE(cls, nullptr);
  // The static takes the same cut toward zero as an integer field, so 2.9 is stored as 2.
  EXPECT_TRUE(core::setStatic(*cls, "counter", core::Dynamic(2.9)));
  EXPECT_EQ(test::Widget::counter, 2);
  EXPECT_EQ(core::getStatic(*cls, "counter").toInt(), 2);
  core::Dynamic arg[] = {core::Dynamic(21)};
  EXPECT_EQ(core::callStatic(*cls, "twice", arg).toInt(), 42);
  EXPECT_TRUE(core::getStatic(*cls, "twice").as<core::Function>());
  EXPECT_TRUE(core::getStatic(*cls, "HIDDEN").isNull());
  EXPECT_FALSE(core::setStatic(*cls, "HIDDEN", core::Dynamic(1)));
  EXPECT_EQ(cls->staticNames(), (std::vector<std::string>{"counter", "twice", "HIDDEN"}));
}

TEST_F(Reflect, FieldNamesInDeclarationOrderAndSubclassChecks) {
  const core::Class& cls = test::Widget::staticClass();
  // mask is missing from the list because it is a property.
  EXPECT_EQ(cls.fieldNames(), (std::vector<std::string>{"id", "weight", "visible", "label", "shapeField", "any"}));
  EXPECT_EQ(cls.methodNames(), (std::vector<std::string>{"resize", "sum"}));
  EXPECT_TRUE(test::Circle::staticClass().isSubclassOf(test::Shape::staticClass()));
  EXPECT_FALSE(test::Shape::staticClass().isSubclassOf(test::Circle::staticClass()));
  EXPECT_TRUE(test::Circle::staticClass().isSubclassOf(core::Object::staticClass()));
}

}  // namespace

TEST_F(Reflect, TypeTestByClassPathSeesParentsAndDeclaredInterfaces) {
  // An interface is a class object of its own, found by its dotted name.
  static core::Class drawable("test.geom.Drawable");
  // The registry hands out this very object, as the comparison below shows, so drawable is static
  // to outlive the test.
  drawable.addToRegistry();
  const core::Class* iface = core::Class::forName("test.geom.Drawable");
  ASSERT_EQ(iface, &drawable);
  core::Dynamic circle(core::make<test::Circle>());
  core::Dynamic other(core::make<test::Other>());
  EXPECT_TRUE(test::Circle::staticClass().implements("test.geom.Drawable"));  // declared by the parent
  EXPECT_FALSE(test::Other::staticClass().implements("test.geom.Drawable"));
  EXPECT_TRUE(core::isOfType(circle, *iface));
  EXPECT_TRUE(core::isOfType(circle, test::Shape::staticClass()));
  EXPECT_FALSE(core::isOfType(other, *iface));
  EXPECT_FALSE(core::isOfType(core::Dynamic(3), *iface));
  EXPECT_FALSE(core::isOfType(core::Dynamic(), test::Shape::staticClass()));
}
