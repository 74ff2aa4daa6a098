/*
 * Checks how events queued in an EventMaster reach the listeners that poll it. A listener is built
 * for one type and one event name, and checkEvents calls its function for the queued events that
 * match. Polling removes nothing, so events stay until clear() is called.
 */
#include <gtest/gtest.h>

#include "core/Function.h"
#include "engine/event/EventMaster.h"
#include "engine/event/NativeListener.h"
#include "engine/event/TessaryEvent.h"

using namespace com::tessary::event;

TEST(EventQueue, ListenersSeeTheirMatchingEvents) {
  auto queue = core::make<EventMaster>();
  queue->addAdEvent(core::make<TessaryEvent>(TessaryEvent::AD_LOADED));
  queue->addAdEvent(core::make<TessaryEvent>(TessaryEvent::AD_FAILED));
  queue->addAdEvent(core::make<TessaryEvent>(TessaryEvent::AD_LOADED, core::Dynamic("x")));
  queue->addKeyboardEvent(core::make<TessaryEvent>(TessaryEvent::KEYBOARD_DONE, core::Dynamic("hello")));
  queue->addKeyboardEvent(core::make<TessaryEvent>(TessaryEvent::KEYBOARD_DONE));

  std::vector<std::string> seen;
  auto record = core::Function::make([&](core::Args a) {
    seen.push_back(a.empty() ? "()" : a[0].toString());
    return core::Dynamic();
  });
  NativeListener ads(EventMaster::TYPE_ADS, TessaryEvent::AD_LOADED, record);
  ads.checkEvents(queue.get());
  // Two of the three ad events are AD_LOADED. The second carries data, yet the function is called
  // without arguments for both.
  EXPECT_EQ(seen, (std::vector<std::string>{"()", "()"}));
  ads.checkEvents(queue.get());  // the events stay queued
  EXPECT_EQ(seen.size(), 4u);

  seen.clear();
  NativeListener keys(EventMaster::TYPE_KEYBOARD, TessaryEvent::KEYBOARD_DONE, record);
  keys.checkEvents(queue.get());
  // Keyboard listeners do get the event's data; an event made without any still passes one
  // argument, whose text is empty.
  EXPECT_EQ(seen, (std::vector<std::string>{"hello", ""}));

  seen.clear();
  NativeListener unknown(2, TessaryEvent::AD_LOADED, record);
  unknown.checkEvents(queue.get());
  queue->clear();
  // This listener matched two events on each earlier poll, so its silence now shows that clear()
  // emptied the queue.
  ads.checkEvents(queue.get());
  EXPECT_TRUE(seen.empty());
}

// The table is a field by name: a queue whose table a script wrote null takes
// and clears nothing, and its listeners see nothing.
TEST(EventQueue, AQueueWithoutItsTableTakesNothing) {
  auto queue = core::make<EventMaster>();
  queue->eventTable = nullptr;
  queue->addAdEvent(core::make<TessaryEvent>(TessaryEvent::AD_LOADED));
  queue->addKeyboardEvent(core::make<TessaryEvent>(TessaryEvent::KEYBOARD_DONE));
  queue->clear();
  int seen = 0;
  NativeListener ads(EventMaster::TYPE_ADS, TessaryEvent::AD_LOADED, core::Function::make([&](core::Args) {
    ++seen;
    return core::Dynamic();
  }));
  ads.checkEvents(queue.get());
  EXPECT_EQ(seen, 0);
}
