// The web image: one fetch per new address, the cache first, three attempts 0.5 s apart, the
// 64-pixel limit, no network, and the margin around the picture.

#include <gtest/gtest.h>

#include "engine/platform/http_client.h"
#include "engine/platform/http_fake_transport.h"
#include "engine/render/texture.h"
#include "services/more_game/web_image.h"
#include "services/net/common_requests.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

constexpr const char* kUrl = "https://promo.example/icon.png";

class WebImageTest : public more_game_test::MoreGameTest {
 protected:
  // The raw pointer to the fake transport is taken before ownership moves to the HTTP client. It
  // stays usable as long as the client is installed, and lets tests set replies and count
  // requests.
  WebImageTest() {
    auto transport = std::make_unique<eng::FakeHttpTransport>();
    fake = transport.get();
    client = &rt().GetServices().Install(std::make_unique<eng::HttpClient>(std::move(transport)));
    eng::Object* o = rt().CreateObject("picture", &canvas->GetObject());
    o->AddComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(100, 80));
    image = o->AddComponent<WebImage>();
    image->cacheImageAction = [this](eng::Texture2D* t, const std::string& url, bool dispose) {
      cached.push_back(std::to_string(t->Width()) + " " + url + (dispose ? " dispose" : " keep"));
    };
  }
  // Encodes a real picture, so the image has to decode the reply. The height is fixed at 16
  // because the limit under test concerns the width alone.
  std::string Png(int width) {
    eng::Texture2D* t = eng::Texture2D::Create(rt(), width, 16);
    const auto bytes = t->EncodeToPng();
    return std::string(bytes->begin(), bytes->end());
  }
  int Requests() { return static_cast<int>(fake->Records().size()); }
  int ShownWidth() { return image->Texture().width; }

  eng::FakeHttpTransport* fake = nullptr;
  eng::HttpClient* client = nullptr;
  WebImage* image = nullptr;
  std::vector<std::string> cached;
};

TEST_F(WebImageTest, ANewAddressIsFetchedOnceAndAPictureOf64PixelsIsShownAndCached) {
  fake->SetReply(eng::HttpMethod::Get, kUrl, {.body = Png(64)});
  image->url = kUrl;
  Advance(0.1f);
  // The same address is set again after the fetch. The wait that follows is far longer than the
  // 0.5 s between attempts, so a repeated or surplus request would have been sent by the time they
  // are counted.
  image->url = kUrl;
  Advance(2.0f);
  EXPECT_EQ(Requests(), 1) << "the same address is not fetched again, and a success ends the attempts";
  EXPECT_EQ(ShownWidth(), 64);
  EXPECT_EQ(cached, std::vector<std::string>{"64 https://promo.example/icon.png keep"});
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, std::string("Fetching: ") + kUrl));
}

TEST_F(WebImageTest, AReplyPastTheIconCapAndALocalFileAddressShowNothing) {
  const std::size_t cap = VENKO::CommonRequests::kMaxReplyBytes;
  // The body begins with a valid picture 80 pixels wide, which would be accepted on its own; the
  // padding pushes the reply over the cap, so size is the sole reason for refusing it.
  fake->SetReply(eng::HttpMethod::Get, kUrl, {.body = Png(80) + std::string(cap, ' ')});
  image->url = kUrl;
  Advance(2.0f);
  EXPECT_EQ(ShownWidth(), 0);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "reply larger than " + std::to_string(cap) + " bytes"));

  // The refused reply has already caused requests, so the local address is judged by whether the
  // number grows, not by its being zero.
  const int sent = Requests();
  image->url = "file:///data/preferences.db";
  Advance(2.0f);
  EXPECT_EQ(Requests(), sent) << "a local file is never read for a picture";
  EXPECT_EQ(ShownWidth(), 0);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "only http and https are fetched"));
  EXPECT_TRUE(cached.empty());
}

TEST_F(WebImageTest, FailuresAndNarrowPicturesAreTriedThreeTimesHalfASecondApartAndKeepThePicture) {
  struct Case {
    const char* name;
    eng::FakeHttpReply reply;
    bool logged;  // "failed to fetch: " + address + "\n" + the error
  };
  // The first two cases fail as requests and are logged with their address. In the last two the
  // request succeeds and the content is rejected, at 63 pixels just one below the limit; these are
  // retried as well, but without that message.
  const Case cases[] = {
      {"network error", {.network_error = "connection refused"}, true},
      {"HTTP error", {.status = 404}, true},
      {"63 pixels wide", {.body = Png(63)}, false},
      {"not a picture", {.body = "<html>"}, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    // Each case gets an address of its own, ending in ?1, ?2 and so on, because an address that
    // was already tried would not be fetched again.
    const std::string url = std::string(kUrl) + "?" + std::to_string(++round);
    fake->ClearRecords();
    fake->SetReply(eng::HttpMethod::Get, url, c.reply);
    image->url = url;
    Advance(0.05f);
    EXPECT_EQ(Requests(), 1) << c.name;
    Advance(0.6f);
    EXPECT_EQ(Requests(), 2) << c.name << ": the next attempt after 0.5 s";
    // By now 2.65 s have passed since the address was set, enough for several more attempts at 0.5
    // s each, so a count of three shows that the image gave up.
    Advance(2.0f);
    EXPECT_EQ(Requests(), 3) << c.name << ": three attempts in all";
    EXPECT_EQ(ShownWidth(), 0) << c.name;
    EXPECT_EQ(log().Contains(eng::LogLevel::Error, "failed to fetch: " + url + "\n"), c.logged) << c.name;
  }
  EXPECT_TRUE(cached.empty());
}

TEST_F(WebImageTest, ACachedPictureIsShownAtOnceWithoutARequestAndNoNetworkSendsNothing) {
  eng::Texture2D* held = eng::Texture2D::Create(rt(), 128, 128);
  // Answers for one address and returns null for others. Null means the picture is not cached, so
  // the second address below goes on to the network check.
  image->fetchImageAction = [&](const std::string& url) { return url == kUrl ? held : nullptr; };
  image->url = kUrl;
  Frames(2);
  EXPECT_EQ(ShownWidth(), 128);
  EXPECT_EQ(Requests(), 0);

  client->SetReachability(eng::NetworkReachability::None);
  // The address is remembered although nothing was sent for it, so waiting longer does not lead to
  // a request either.
  image->url = "https://promo.example/other.png";
  Advance(2.0f);
  EXPECT_EQ(Requests(), 0);
  EXPECT_EQ(image->CachedUrl(), "https://promo.example/other.png") << "not asked again while offline";
}

TEST_F(WebImageTest, TheMarginDrawsThePictureSmallerAndTheNativeSizeAddsIt) {
  image->Radius = 0;
  // The margin is the total for both sides: 20 across leaves 10 left and 10 right. The 100 by 80
  // rectangle thus holds a picture of 80 by 72, and the mesh, centred on the origin, reaches 40
  // and 36.
  image->SetExtend(eng::Vec2(20, 8));
  image->Rebuild();
  float right = 0, top = 0;
  for (const eng::UiVertex& v : image->Mesh().vertices) {
    right = std::max(right, v.position.x);
    top = std::max(top, v.position.y);
  }
  EXPECT_FLOAT_EQ(right, 40.0f) << "(100 - 20) / 2";
  EXPECT_FLOAT_EQ(top, 36.0f) << "(80 - 8) / 2";
  const int rebuilds = image->RebuildCount();
  image->SetExtend(eng::Vec2(20, 8));
  EXPECT_FALSE(image->VerticesDirty()) << "the same margin changes nothing";
  EXPECT_EQ(image->RebuildCount(), rebuilds);
  eng::Texture2D* t = eng::Texture2D::Create(rt(), 64, 32);
  image->SetTexture(eng::TextureRef{eng::Ref<eng::Entity>(t), 64, 32});
  // The native size is that of the texture plus the margin, 64 + 20 by 32 + 8, so that the picture
  // inside the margin is drawn at its own size.
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->SizeDelta(), eng::Vec2(84, 40));
}

}  // namespace
