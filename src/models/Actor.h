#pragma once
// The run-time object of a scene: every placed actor, region and terrain
// piece, and the invisible carrier of a tile layer's collision grid. A display
// container that shows one animation of its sprite and moves in one of three
// physics modes: by a body in the physics world (normal), by its own speeds
// against simple masks (simple), or without collision (minimal). It keeps its
// listener lists, behaviours, tweens, contact tables and collision records.
//
// Owns its animations, masks, records, tweens, behaviours and its body (an
// actor freed without destroy destroys its body first); refers to its engine
// by a plain pointer. Its operations live in one Actor*.cpp per concern.

#include <cstdint>
#include <string>
#include <vector>

#include "box2D/collision/B2WorldManifold.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/ContactOwner.h"
#include "core/Maps.h"
#include "models/actor/ActorType.h"
#include "models/actor/Sprite.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "utils/PointObject.h"
#include "utils/motion/OwnerLink.h"

namespace box2D::collision::shapes {
class B2PolygonShape;
class B2Shape;
}  // namespace box2D::collision::shapes
namespace box2D::dynamics {
class B2Body;
class B2BodyDef;
class B2Fixture;
class B2World;
namespace contacts {
class B2Contact;
}
}  // namespace box2D::dynamics
namespace platform::display {
class BitmapData;
}
namespace com::tessary {
class Engine;
}
namespace com::tessary::behavior {
class Behavior;
class BehaviorManager;
}  // namespace com::tessary::behavior
namespace com::tessary::graphics {
class BitmapAnimation;
class G;
namespace fonts {
class Label;
}
}  // namespace com::tessary::graphics
namespace com::tessary::utils::motion {
class EasingFunction;
}
namespace com::tessary::models::actor {
class ActorTweenProperties;
class ActorType;
class Animation;
class Collision;
class Group;
class Sprite;
}  // namespace com::tessary::models::actor
namespace com::tessary::models::collision {
class Hitbox;
class Mask;
class Masklist;
}  // namespace com::tessary::models::collision
namespace com::tessary::models::scene {
class Layer;
}

namespace com::tessary::models {

class Actor : public platform::display::Sprite, public box2D::dynamics::ContactOwner {
  DD_OBJECT(Actor)

 public:
  using Dynamic = core::Dynamic;
  using Point = core::Ref<utils::PointObject>;
  using Kind = box2D::dynamics::ContactOwner::Kind;
  using B2Vec2 = box2D::common::math::B2Vec2;

  // The constructor's twenty arguments, with their defaults.
  struct Args {
    Engine* engine = nullptr;
    int32_t ID = 0;
    int32_t groupID = 0;
    double x = 0;
    double y = 0;
    int32_t layerID = -1;
    double width = 32;
    double height = 32;
    core::Ref<actor::Sprite> sprite;
    core::Ref<core::StringMap> behaviorValues;
    core::Ref<actor::ActorType> actorType;
    core::Ref<box2D::dynamics::B2BodyDef> bodyDef;
    bool isSensor = false;
    bool isStationary = false;
    bool isKinematic = false;
    bool canRotate = false;
    // A physics shape, an array of shapes or a Mask; anything else is absent.
    Dynamic shape;
    bool autoScale = true;
    bool ignoreGravity = false;
    int32_t physicsMode = 0;
  };

  // ---- statics ----
  static constexpr int32_t GROUP_OFFSET = 1000000;
  // The identifier of actors no scene placement names, and of the tile grid actor.
  static constexpr int32_t UNNAMED_ID = 100000000;
  static core::Ref<actor::Animation> recycledAnimation;
  static core::Ref<Actor> lastCollided;
  static core::Ref<box2D::common::ValueRef<box2D::collision::B2WorldManifold>> manifold;
  static void resetStatics();

  // Makes a plain actor: construction, then placement on its layer and the
  // attachment of its behaviours.
  static core::Ref<Actor> create(const Args& args);
  ~Actor() override;

  std::string toString() const override;

  // ---- identity and placement ----
  Engine* engine = nullptr;
  double createTime = 0;
  int32_t groupID = 0;
  core::Ref<scene::Layer> cachedLayer;
  core::Ref<scene::Layer> layer;
  int32_t typeID = -1;
  core::Ref<actor::ActorType> type;

  // ---- role and life ----
  bool paused = false;
  bool isRegion = false;
  bool isTerrainRegion = false;
  bool isTerrain = false;
  bool destroyed = false;
  bool drawActor = true;
  bool isHUD = false;
  bool alwaysSimulate = false;
  bool isCamera = false;
  bool killLeaveScreen = false;
  bool dead = false;
  bool dying = false;

  // ---- physics mode and settings ----
  int32_t physicsMode = 0;
  bool autoScale = true;
  bool fixedRotation = false;
  bool ignoreGravity = false;
  bool defaultGravity = false;
  bool collidable = true;
  bool solid = true;
  bool resetOrigin = true;

  // ---- position, angle, scale ----
  double realX = 0, realY = 0;
  double realAngle = 0;
  double realScaleX = 1, realScaleY = 1;
  double lastX = -1000, lastY = -1000, lastAngle = 0;
  Point lastScale;
  double colX = 0, colY = 0;
  double xSpeed = 0, ySpeed = 0, rSpeed = 0;
  bool continuousCollision = false;

  core::Ref<actor::ActorTweenProperties> tweenProps;

  // ---- size and animations ----
  double cacheWidth = 0, cacheHeight = 0;
  core::Ref<graphics::BitmapAnimation> currAnimation;
  std::string currAnimationName;
  // Animation name to BitmapAnimation.
  core::Ref<core::StringMap> animationMap;
  core::Ref<core::Array> bitmapFilters;
  core::Ref<actor::Sprite> sprite;
  // Animation name to the fixture definitions (normal mode) or a Masklist.
  core::Ref<core::StringMap> shapeMap;
  // Animation name to the origin (a PointObject).
  core::Ref<core::StringMap> originMap;
  // The default animation's name, or null.
  Dynamic defaultAnim;
  Point currOrigin;
  Point currOffset;
  Point cacheAnchor;

  // ---- drawing transform and smooth motion ----
  // The display object whose matrix is set: this actor once fetched.
  platform::display::DisplayObject* transformObj = nullptr;
  Point transformPoint;
  platform::geom::Matrix transformMatrix;
  bool updateMatrix = true;
  platform::geom::Matrix drawMatrix;
  core::Ref<graphics::fonts::Label> label;
  core::Ref<core::Array> attachedImages;
  bool smoothMove = false, firstMove = false, snapOnSet = false;
  double drawX = 0, drawY = 0;
  double moveMultiplier = 0.33, moveXDistance = 0, moveYDistance = 0, minMove = 3, maxMove = 99999;

  // ---- behaviours and listeners ----
  core::Ref<behavior::BehaviorManager> behaviors;
  core::Ref<core::StringMap> registry;
  // Index in allListenerReferences to the listeners this actor put there.
  core::Ref<core::IntMap> allListeners;
  core::Ref<core::Array> allListenerReferences;
  core::Ref<core::Array> whenCreatedListeners;
  core::Ref<core::Array> whenUpdatedListeners;
  core::Ref<core::Array> whenDrawingListeners;
  core::Ref<core::Array> whenKilledListeners;
  core::Ref<core::Array> mouseOverListeners;
  core::Ref<core::Array> positionListeners;
  core::Ref<core::Array> collisionListeners;
  int32_t positionListenerCount = 0;
  int32_t collisionListenerCount = 0;
  int32_t mouseState = 0;
  bool lastScreenState = false, lastSceneState = false, isOnScreenCache = false;

  // ---- physics body ----
  core::Ref<box2D::dynamics::B2Body> body;
  core::Ref<box2D::dynamics::B2BodyDef> bodyDef;
  // Mass and inertia restored after fixture changes; null without a body
  // definition.
  core::Ref<box2D::common::ValueRef<box2D::collision::shapes::B2MassData>> md;
  Point bodyScale;
  bool handlesCollisions = true;
  B2Vec2 dummy;
  B2Vec2 zero;

  // ---- simple collision ----
  core::Ref<collision::Hitbox> defaultHitbox;
  core::Ref<collision::Masklist> defaultMasklist;
  core::Ref<collision::Mask> HITBOX;
  core::Ref<collision::Mask> _mask;
  core::Ref<collision::Mask> colMask;
  double _x = 0, _y = 0, _moveX = 0, _moveY = 0;
  Point _point;
  core::Ref<core::IntMap> simpleCollisions;
  core::Ref<core::Array> collidedList;
  int32_t listChecked = 0;

  // ---- contact owner ----
  Kind contactOwnerKind() const override { return kind_; }

  // ---- body and shapes ----
  void initBody(int32_t groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                const Dynamic& shape);
  void initFromBody(const core::Ref<box2D::dynamics::B2BodyDef>& def);
  static core::Ref<box2D::collision::shapes::B2PolygonShape> createBox(double width, double height);
  void scaleBody(double scaleX, double scaleY);
  void updateBodyScale();
  bool defaultShapeChanged();
  void addRectangularShape(double x, double y, double width, double height);
  void addCircularShape(double x, double y, double radius);
  void addVertex(core::Array* vertices, double x, double y);
  void addPolygonalShape(core::Array* vertices);
  box2D::dynamics::B2Fixture* createFixture(const core::Ref<box2D::collision::shapes::B2Shape>& shape);
  box2D::dynamics::B2Fixture* getLastCreatedFixture();
  static void scaleShape(box2D::collision::shapes::B2Shape* shape, const B2Vec2& centre, double factor);
  collision::Mask* get_shape() const { return _mask.get(); }
  collision::Mask* set_shape(collision::Mask* mask);

  // ---- animations ----
  void addAnim(actor::Animation* model);
  void addAnimation(const std::string& name, const core::Ref<graphics::BitmapAnimation>& animation);
  void setAnimation(const std::string& name) { switchAnimation(name, false); }
  void switchAnimation(const std::string& name, bool shapeChanged = false);
  void switchToDefaultAnimation();
  std::string getAnimation() const { return currAnimationName; }
  bool isAnimationPlaying() const;
  int32_t getCurrentFrame() const;
  void setCurrentFrame(int32_t frame);
  int32_t getNumFrames() const;
  void reloadAnimationGraphics(int32_t animID);
  void updateChildrenPositions();

  // ---- the step ----
  void update(double elapsed) { innerUpdate(elapsed, true); }
  virtual void innerUpdate(double elapsed, bool hudCheck);
  void handleCollisions();
  void checkScreenState();
  void internalUpdate(bool updateAnimation, double elapsed);
  void moveActorBy(double dx, double dy, bool noCollision = true, bool alwaysStep = false);
  void handleCollisionsSimple();
  void disposeRemovedCollisionInfo();
  // Whether the actor's own, type or group collision listeners want records.
  bool listensForCollisions() const;
  bool listensForPosition() const;

  // ---- contact bookkeeping ----
  void addContact(box2D::dynamics::contacts::B2Contact* contact);
  void removeContact(box2D::dynamics::contacts::B2Contact* contact);
  void addRegionContact(box2D::dynamics::contacts::B2Contact* contact);
  void removeRegionContact(box2D::dynamics::contacts::B2Contact* contact);

  // ---- position, origin, angle, drawing transform ----
  double getX(bool round = true) const;
  double getY(bool round = true) const;
  void resetReal(double x, double y);
  void setXY(double x, double y, bool resetSpeed = false, bool noCollision = false);
  void setX(double x, bool resetSpeed = false, bool noCollision = false);
  void setY(double y, bool resetSpeed = false, bool noCollision = false);
  double getXCenter() const;
  double getYCenter() const;
  double getScreenX() const;
  double getScreenY() const;
  void setXCenter(double x);
  void setYCenter(double y);
  void setScreenX(double x);
  void setScreenY(double y);
  virtual void follow(Actor* other);
  void followWithOffset(Actor* other, int32_t offsetX, int32_t offsetY);
  void enableSmoothMotion() { smoothMove = true; }
  void setOriginPoint(int32_t x, int32_t y);
  void setAngle(double angle, bool inRadians = true);
  void updateTweenXY();
  void updateTweenAngle();
  void updateTweenAlpha();
  void updateTweenScaleXY();
  void updateDrawingMatrix(bool force = false);
  bool isOnScreen() const;
  bool isInScene() const;
  box2D::dynamics::B2Body* getBody() const { return body.get(); }
  virtual void setLocation(double x, double y);

  // ---- velocity, rotation, forces ----
  double getXVelocity() const;
  double getYVelocity() const;
  void setXVelocity(double v);
  void setYVelocity(double v);
  void setVelocity(double angle, double speed);
  void accelerateX(double a);
  void accelerateY(double a);
  void accelerate(double angle, double a);
  double getAngle() const;
  double getAngleInDegrees() const;
  void rotate(double angle, bool inRadians = true);
  double getAngularVelocity() const;
  void setAngularVelocity(double w);
  void changeAngularVelocity(double dw);
  void push(double dirX, double dirY, double magnitude);
  void pushInDirection(double angle, double speed);
  void applyImpulse(double dirX, double dirY, double magnitude);
  void applyImpulseInDirection(double angle, double speed);
  void applyTorque(double torque);

  // ---- size and physical properties ----
  virtual double getWidth() const { return cacheWidth; }
  virtual double getHeight() const { return cacheHeight; }
  double getPhysicsWidth() const;
  double getPhysicsHeight() const;
  void enableRotation();
  void disableRotation();
  void setIgnoreGravity(bool value = false);
  bool ignoresGravity() const;
  double getFriction() const;
  double getBounciness() const;
  void setFriction(double v);
  void setBounciness(double v);
  double getMass() const;
  double getAngularMass() const;
  void setMass(double v);
  void setAngularMass(double v);
  double getLinearDamping() const;
  double getAngularDamping() const;
  void setLinearDamping(double v);
  void setAngularDamping(double v);

  // ---- mouse and tweens ----
  virtual bool isMouseOver();
  bool isMouseHover();
  bool isMouseDown();
  bool isMousePressed();
  bool isMouseReleased();
  void cancelTweens();
  using Easing = core::Ref<utils::motion::EasingFunction>;
  void fadeTo(double value, double duration = 1, const Easing& easing = nullptr);
  void growTo(double scaleX = 1, double scaleY = 1, double duration = 1, const Easing& easing = nullptr);
  void spinTo(double angle, double duration = 1, const Easing& easing = nullptr);
  void moveTo(double x, double y, double duration = 1, const Easing& easing = nullptr);
  void spinBy(double angle, double duration = 1, const Easing& easing = nullptr);
  void moveBy(double dx, double dy, double duration = 1, const Easing& easing = nullptr);

  // ---- drawing ----
  void enableActorDrawing();
  void disableActorDrawing();
  bool drawsImage() const { return drawActor; }
  core::Ref<platform::display::BitmapData> getCurrentImage() const;
  void setFilter(core::Array* filters);
  void clearFilters();
  void setBlendMode(const Dynamic& mode);
  void resetBlendMode();
  // Paints the current frame into the context at its pen, scale and
  // opacity, turned by the actor's angle; null draws nothing.
  void drawImage(graphics::G* g);

  // ---- behaviours, values, messages, listeners ----
  void initScripts();
  void resetListeners();
  void removeAttachedImages();
  void destroy();
  void addBehavior(behavior::Behavior* b);
  bool hasBehavior(const std::string& name) const;
  void enableBehavior(const std::string& name);
  void disableBehavior(const std::string& name);
  bool isBehaviorEnabled(const std::string& name) const;
  void enableAllBehaviors();
  Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
  void setValue(const std::string& behaviorName, const std::string& attributeName, const Dynamic& value);
  Dynamic shout(const std::string& message, core::Array* args);
  Dynamic say(const std::string& behaviorName, const std::string& message, core::Array* args);
  void setActorValue(const std::string& name, const Dynamic& value);
  Dynamic getActorValue(const std::string& name) const;
  Dynamic hasActorValue(const std::string& name) const;
  void registerListener(core::Array* list, const Dynamic& listener);
  void removeAllListeners();

  // ---- identity, group, pause, layer order ----
  int32_t getID() const { return ID; }
  std::string getName() const { return name(); }
  int32_t getGroupID() const;
  int32_t getLayerID() const;
  scene::Layer* getLayer() const { return layer.get(); }
  std::string getLayerName() const;
  int32_t getLayerOrder() const;
  actor::ActorType* getType() const { return type.get(); }
  bool isPausable() const;
  bool isPaused() const { return paused; }
  actor::Group* getGroup() const;
  bool getIsRegion() const { return isRegion; }
  bool getIsTerrainRegion() const { return isTerrainRegion; }
  int32_t getZIndex() const;
  void pause();
  void unpause();
  void moveToLayer(const Dynamic& layer);
  void bringToFront();
  void bringForward();
  void sendToBack();
  void sendBackward();
  void moveToTop();
  void moveUp();
  void moveDown();
  void moveToBottom();
  void setZIndex(int32_t index);

  // ---- anchoring, simulation, removal ----
  void anchorToScreen();
  void unanchorFromScreen();
  bool isAnchoredToScreen() const { return isHUD; }
  void makeAlwaysSimulate(bool alsoBody = true);
  void makeSometimesSimulate(bool alsoBody = true);
  bool alwaysSimulates() const { return alwaysSimulate; }
  void killSelfAfterLeavingScreen() { killLeaveScreen = true; }
  void die();
  bool isDying() const { return dying; }
  bool isAlive() const { return !dead && !dying && !recycled; }
  Actor* getLastCollidedActor() const { return lastCollided.get(); }

  // ---- simple collision ----
  Actor* collide(int32_t groupID, double x, double y);
  void collideInto(int32_t groupID, double x, double y, core::Array* list);
  Actor* collideTypes(const std::vector<int32_t>& groupIDs, double x, double y);
  Actor* collideWith(Actor* other, double x, double y);
  actor::Collision* getAllCollisionInfo(double dx, double dy);
  void fillCollisionInfo(actor::Collision* record, Actor* other, double dx, double dy);
  actor::Collision* addCollision(actor::Collision* record);
  int32_t alreadyCollided(actor::Collision* record) const;
  void clearCollisionInfoList();
  void clearCollidedList();
  double adjustByWidth(bool forward = false) const;
  double adjustByHeight(bool forward = false) const;
  void moveActorTo(double x, double y, bool noCollision = true, bool alwaysStep = false);
  void moveActorTowards(double x, double y, double distance, bool noCollision = true, bool alwaysStep = false);
  void moveCollideX(actor::Collision* record, double amount) { (void)record, (void)amount; }
  void moveCollideY(actor::Collision* record, double amount) { (void)record, (void)amount; }

 protected:
  // The mouse-over states and their listeners; regions run them too.
  void mouseStateMachine();
  void callMouseListeners(int32_t state);
  // Everything of construction but placing for an actor of the kind; create
  // and the region and terrain factories place it once it is shared.
  Actor(Kind kind, const Args& args);
  // The layer, then the behaviours, attached unstarted.
  void place(const Args& args);

  // The collision box corner from the real position.
  void placeBox();

 private:
  friend class ActorReflection;
  int32_t halfWidth() const;
  int32_t halfHeight() const;
  // Contact bookkeeping and record handling of the physics step.
  void newContactTables();
  void makeRecord(box2D::dynamics::contacts::B2Contact* contact, int32_t key);
  void refreshRecord(actor::Collision& record, box2D::dynamics::contacts::B2Contact* contact);
  void dispatchRecords(core::IntMap& table, bool simple);
  // The engine's world, and whether the body is in its body list.
  box2D::dynamics::B2World* world() const;
  bool bodyInWorld() const;
  void bodyFromDefinition(const core::Ref<box2D::dynamics::B2BodyDef>& def);
  void rebuildFixtures(const std::string& name, const utils::PointObject* origin, double w, double h);
  bool shapesDiffer(const std::string& from, const std::string& to);
  box2D::dynamics::B2Fixture* makeFixture(const core::Ref<box2D::collision::shapes::B2Shape>& shape);
  // One axis of a simple move; true when it was made in one jump.
  bool moveAxis(bool horizontal, double d, bool alwaysStep);
  bool probeHit(Actor& candidate, collision::Mask*& hitMask);
  // The actors of a group the probes walk, or null.
  core::Array* probeGroup(int32_t group) const;
  double currentDegrees() const;
  void walkKilledListeners();
  void tweenCallbacks();
  // The real position of a simple actor read back as a body position would be.
  void applyOriginShift(double dx, double dy);

  Kind kind_;
  // The masks whose parent this actor is (kept by Mask::setParent), its own
  // or not: a mask a script keeps, or placed here by name, forgets the actor
  // when it goes instead of reading it freed.
  friend class collision::Mask;
  std::vector<collision::Mask*> maskChildren_;
  // Keeps transformObj alive when a script names another object there by
  // name and drops it; the actor itself is not held, which would keep it
  // forever.
  core::Ref<platform::display::DisplayObject> transformHold_;
  // What the tween callbacks hold of this actor: a script can keep one of
  // its tweens (by name, or after writing another tween set in tweenProps,
  // whose old tweens nothing cancels) and run it after the actor went.
  core::Ref<utils::motion::OwnerLink<Actor>> tweenLink_;
  // Keys of a table walked while its listeners may change it; a walk begun
  // inside another takes its own buffer.
  std::vector<int32_t> walkKeys_;
  bool walking_ = false;
};

}  // namespace com::tessary::models
