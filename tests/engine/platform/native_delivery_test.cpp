#include <gtest/gtest.h>

#include "engine/platform/native_delivery.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/testing/engine_test.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

class NativeDeliveryTest : public testing::EngineTest {
 protected:
  NativeDeliveryTest() {
    auto scripted = std::make_unique<ScriptedNativeLayer>();
    layer = scripted.get();
    rt().GetServices().Install<NativeLayer>(std::move(scripted));
    rt().Service<NativeDelivery>();
  }
  ScriptedNativeLayer* layer = nullptr;
};

TEST_F(NativeDeliveryTest, MessagesReachTheReceiverInOrderAtTheStartOfTheNextFrame) {
  Object* receiver = rt().CreateObject(std::string(native::kReceiverObject));
  Probe* probe = receiver->AddComponent<Probe>();
  probe->log = &calls;
  probe->record_fixed = probe->record_frame = false;
  layer->Post("Say", "one");
  layer->Post("Ping");
  layer->Post("Say", "");
  EXPECT_EQ(calls.Joined(), "");
  Frames(1);
  EXPECT_EQ(calls.Joined(), "p.Say:one p.Ping p.Say: p.start") << "before the start point of the frame";
}

TEST_F(NativeDeliveryTest, AMessageWithoutAnActiveReceiverIsLostWithAWarning) {
  layer->Post("Ping");
  Frames(1);
  Object* receiver = rt().CreateObject(std::string(native::kReceiverObject));
  Probe* probe = receiver->AddComponent<Probe>();
  probe->log = &calls;
  probe->record_fixed = probe->record_frame = false;
  receiver->SetActive(false);
  layer->Post("Ping");
  Frames(1);
  receiver->SetActive(true);
  layer->Post("Unknown");
  Frames(1);
  EXPECT_EQ(calls.Joined(), "p.disable p.enable p.start");
  EXPECT_EQ(log().Count(LogLevel::Warning), 3u);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "Native message Ping lost: no active object named _VnLibraryCore_"));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "Native message Unknown has no receiver on _VnLibraryCore_"));
}

}  // namespace
}  // namespace eng
