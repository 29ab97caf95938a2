/*
 * Checks the way from messages posted by the native side to the object that receives them, and the
 * saving of preferences when the game leaves the foreground. A scripted layer stands in for the
 * phone: a test posts to it, runs a frame, and reads the probe's call log or the captured
 * warnings. The save tests build a harness per case and then reopen the preferences from disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/native_delivery.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

class NativeDeliveryTest : public testing::EngineTest {
 protected:
  NativeDeliveryTest() {
    auto scripted = std::make_unique<ScriptedNativeLayer>();
    // Kept before the move, as the services own the layer from then on. The layer is installed
    // first so that the delivery service finds it.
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
  // Leaves the per-frame calls out of the log, so the expected text holds just the messages and
  // the life cycle calls.
  probe->record_fixed = probe->record_frame = false;
  layer->Post("Say", "one");
  layer->Post("Ping");
  layer->Post("Say", "");
  // Posting only queues; nothing runs on the receiver until a frame begins.
  EXPECT_EQ(calls.Joined(), "");
  Frames(1);
  EXPECT_EQ(calls.Joined(), "p.Say:one p.Ping p.Say: p.start") << "before the start point of the frame";
}

// Three ways to lose a message: no such object, an inactive one, and an active one without the
// method. The log shows no p.Ping after the object is enabled, so a message that was lost is not
// kept for later.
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

// A move to the background saves what is pending: a kill right after keeps it. Each case
// writes a value, moves to the background one way, and kills the runtime at once.
TEST(BackgroundSave, PauseFocusLossAndTheBackgroundMessageEachSaveBeforeAKill) {
  struct Case {
    const char* name;
    std::function<void(testing::EngineHarness&, ScriptedNativeLayer&)> go;
    bool saved;
  };
  const Case cases[] = {
      {"pause", [](testing::EngineHarness& t, ScriptedNativeLayer&) { t.rt().SetPause(true); }, true},
      {"focus lost", [](testing::EngineHarness& t, ScriptedNativeLayer&) { t.rt().SetFocus(false); }, true},
      {"background message",
       [](testing::EngineHarness& t, ScriptedNativeLayer& layer) {
         layer.Post(std::string(native::kBackgroundMessage));
         // The message is only queued by Post, so it needs a frame to be delivered before the
         // kill.
         t.Frames(1);
       },
       true},
      {"resume", [](testing::EngineHarness& t, ScriptedNativeLayer&) { t.rt().SetPause(false); }, false},
      {"focus gained", [](testing::EngineHarness& t, ScriptedNativeLayer&) { t.rt().SetFocus(true); }, false},
  };
  for (const Case& c : cases) {
    testing::TempFolder data;
    {
      testing::EngineHarness t;
      auto scripted = std::make_unique<ScriptedNativeLayer>();
      ScriptedNativeLayer& layer = *scripted;
      t.rt().GetServices().Install<NativeLayer>(std::move(scripted));
      t.rt().Service<NativeDelivery>();
      t.rt().CreateObject(std::string(native::kReceiverObject));
      auto& prefs = t.rt().GetServices().Install(std::make_unique<Preferences>(data.Path()));
      // Stays pending in memory; only a save writes it to the folder.
      prefs.SetInt("hearts", 7);
      c.go(t, layer);
      t.rt().Kill();
    }
    Preferences reopened(data.Path());
    // Reads from disk with -1 as the fallback: 7 means the move saved it, -1 that nothing was
    // written. The resume and focus gained cases show that the kill itself does not save, so the
    // other cases prove something.
    EXPECT_EQ(reopened.GetInt("hearts", -1), c.saved ? 7 : -1) << c.name;
  }
}

}  // namespace
}  // namespace eng
