// The daily access report end to end: EveryDay in a World, a real HTTPS exchange with the
// local server, the preference store across runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "ReportFixture.h"
#include "platform/engine/Log.h"
#include "services/Accessor.h"
#include "services/Identifier.h"
#include "services/Referrer.h"

namespace servicestest {
namespace {

using testing::ElementsAre;
using testing::Pair;

// MD5 of "device-1" followed by 1615386225, the Unix seconds of 2021-03-10 14:23:45 UTC.
constexpr const char* kFirstCuid = "b9bf879c502f102ce606e33c5fdcc3d9";

using AccessReport = ReportFixture;

// The capture sink is made before start(), so the log check at the end covers the whole run,
// starting with the creation of EveryDay. The device id and the custom user id go out in the form
// but must not turn up in the log.
TEST_F(AccessReport, FirstRunSendsTheFieldsInOrderAndStoresTheDate) {
  eng::log::CaptureSink log;
  start();
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));

  const auto got = server.received();
  // Stops the test here if the count is wrong, because the lines below index got[0].
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].path, "/client/access");
  EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
  // No advertising id on this device: tracking is stored off and "idfa" left out; the SDK
  // named no install link, so no "network".
  EXPECT_THAT(parseForm(got[0].body),
              ElementsAre(Pair("cc", "JP"), Pair("platform", "android"), Pair("package_name", "com.vornel.lumenshot"),
                          Pair("cuid", kFirstCuid), Pair("idfv", "device-1")));
  EXPECT_EQ(store->getString(kLastAccess), "2021-03-10");
  EXPECT_EQ(store->getString("PREF_IDCU"), kFirstCuid);
  // The default of -1 tells a stored 0 (tracking off) from a key that was not written at all.
  EXPECT_EQ(store->getInt("PREF_TRACKING_ENABLED", -1), 0);

  // Runs on well past the one-second retry wait, so a repeated report would show in the count.
  step(3);  // one report per run
  EXPECT_EQ(server.requestCount(), 1u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("device-1"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kFirstCuid), std::string::npos) << line.text;
  }
}

// The day is the UTC date: a player east of UTC can report twice on one local day, one west of
// it never twice on one UTC date.
TEST_F(AccessReport, ReportsOncePerUtcDate) {
  using progresstest::civilMicros;
  // offsetSeconds is the player's distance from UTC, while both run times are given in UTC. The
  // offset must make no difference to the number of requests.
  struct Case {
    const char* name;
    int32_t offsetSeconds;
    int64_t firstRun, secondRun;
    size_t requests;
  };
  // East: 23:00 UTC on the 10th is 08:00 on the 11th at +9 h, and 01:00 UTC on the 11th is 10:00
  // that same local day, yet two reports go out. West: 03:00 UTC at -5 h is 22:00 on the 9th and
  // 06:00 UTC is 01:00 on the 10th, yet one report goes out.
  const Case cases[] = {
      {"same UTC date, later hour", 0, civilMicros(2021, 3, 10, 1), civilMicros(2021, 3, 10, 23, 59, 59), 1},
      {"next UTC date", 0, civilMicros(2021, 3, 10, 23, 59, 59), civilMicros(2021, 3, 11, 0, 0, 1), 2},
      {"east: one local day over a UTC change", 9 * 3600, civilMicros(2021, 3, 10, 23), civilMicros(2021, 3, 11, 1),
       2},
      {"west: two local days in one UTC date", -5 * 3600, civilMicros(2021, 3, 10, 3), civilMicros(2021, 3, 10, 6),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the store makes each case a first run. The server's count runs on across cases, so
    // it is compared with the value taken here.
    store->deleteAll();
    const size_t before = server.requestCount();
    clock.setOffsetSeconds(c.offsetSeconds);
    // The clock is set before the restart, so that the run which then begins already sees this
    // date.
    clock.setNowUtcMicros(c.firstRun);
    restart();
    ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
    clock.setNowUtcMicros(c.secondRun);
    restart();
    // The second run is given a fixed time instead of being waited for: in the one-request cases
    // nothing happens that a wait could end on.
    step(3);
    EXPECT_EQ(server.requestCount() - before, c.requests);
    if (c.requests == 1) {
      // The list of attempts begins empty at each restart, so this speaks for the second run
      // alone.
      EXPECT_TRUE(http.attemptTimes.empty()) << "a reported day makes no request at all";
    }
  }
}

// Covers the whole retry budget against a port that refuses connections: one first attempt and ten
// retries, then a single log line and no stored date.
TEST_F(AccessReport, ServerDownGivesElevenAttemptsOneSecondApartAndStoresNothing) {
  RefusingPort down;
  accessHost = down.host();
  eng::log::CaptureSink log;
  start();
  // Ten gaps of 1.0 to 1.1 s end after 11 s at the latest, so 20 leaves ample room for a twelfth
  // attempt, which must not come.
  step(20);

  ASSERT_EQ(http.attemptTimes.size(), 11u);
  for (size_t i = 1; i < http.attemptTimes.size(); ++i) {
    const double gap = http.attemptTimes[i] - http.attemptTimes[i - 1];
    // The small allowance absorbs rounding in the subtraction of two times. The printed number
    // counts from 1, so i = 1 names attempt 2, the one that ended the gap.
    EXPECT_GE(gap, 1.0 - 1e-6) << "attempt " << i + 1;
    EXPECT_LT(gap, 1.1) << "attempt " << i + 1;  // the wait plus the frame that saw the failure
  }
  for (const auto& r : http.results) EXPECT_EQ(r.kind, eng::HttpResult::Kind::NetworkError);
  EXPECT_FALSE(reported());
  EXPECT_EQ(log.count("access report not sent after 11 attempts"), 1u);

  restart();  // nothing was stored, so the next start tries again
  // Half a second is shorter than the wait between attempts, so exactly one fits in before the
  // count.
  step(0.5);
  EXPECT_EQ(http.attemptTimes.size(), 1u);
}

// One failed answer followed by a good one: the date may be stored after the second attempt, not
// after the first, and the retry keeps the same one-second distance as after a network failure.
TEST_F(AccessReport, ServerErrorThenSuccessStoresTheDate) {
  server.answerWith({500});
  start();
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
  EXPECT_EQ(server.requestCount(), 2u);
  // Two results must exist before both are indexed below.
  ASSERT_EQ(http.results.size(), 2u);
  EXPECT_EQ(http.results[0].kind, eng::HttpResult::Kind::HttpError);
  EXPECT_EQ(http.results[0].status, 500);
  EXPECT_TRUE(http.results[1].ok());
  EXPECT_GE(http.attemptTimes[1] - http.attemptTimes[0], 1.0 - 1e-6);
  EXPECT_EQ(server.received()[0].body, server.received()[1].body) << "a retry sends the same form";
}

// The form reached the server: a redirect is the server's business, not a failure to retry.
TEST_F(AccessReport, ARedirectAnswerIsDeliveredOnceAndStoresTheDate) {
  server.answerWith({302});
  eng::log::CaptureSink log;
  start();
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
  // Longer than the one-second wait, so a retry caused by the 302 would have reached the server by
  // now.
  step(3);
  EXPECT_EQ(server.requestCount(), 1u);
  ASSERT_EQ(http.results.size(), 1u);
  EXPECT_EQ(http.results[0].status, 302);
  EXPECT_EQ(log.count("the endpoint answered 302 (a redirect, not followed)"), 1u);
}

// A stored source of 1 adds the field. No stored value, 2 and 13 all leave it out, so an unknown
// source is dropped rather than sent under some default name.
TEST_F(AccessReport, NetworkFieldOnlyForStoredSourceOne) {
  struct Case {
    std::optional<int32_t> stored;
    std::optional<std::string> network;
  };
  const Case cases[] = {{std::nullopt, std::nullopt}, {1, "facebook"}, {2, std::nullopt}, {13, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
    store->deleteAll();
    // Written after the store is cleared and before the restart, so the new run finds it. In the
    // first case the key stays absent, which is not the same as a stored 0.
    if (c.stored) store->setInt("PREF_REFERRER", *c.stored);
    restart();
    ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
    const auto form = lastForm();
    ASSERT_FALSE(form.empty());
    if (c.network) {
      EXPECT_EQ(form.back(), std::make_pair(std::string("network"), *c.network));
    } else {
      // Looking at the last field is enough, because "network" comes at the end of the form when
      // it is sent.
      EXPECT_NE(form.back().first, "network");
    }
  }
}

// The advertising id may leave the device only with tracking allowed. In the middle case the
// device does answer with "ad-42", but tracking is limited, so the id must be missing from the
// form.
TEST_F(AccessReport, IdfaOnlyWhenTrackingIsAllowed) {
  struct Case {
    const char* name;
    bool hasAdvertisingId;
    bool tracking;
    const char* idfa;  // null: absent
  };
  const Case cases[] = {{"no advertising id", false, false, nullptr},
                        {"tracking limited", true, false, nullptr},
                        {"tracking allowed", true, true, "ad-42"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->deleteAll();
    device.hasAdvertisingId = c.hasAdvertisingId;
    restart();
    // A device with an advertising id answers later, and the report is held back until then.
    // Without one there is no answer to wait for, and the report goes out by itself.
    if (c.hasAdvertisingId) {
      step(1);
      EXPECT_EQ(http.attemptTimes.size(), 0u) << "the report waits for the identifier answer";
      device.answer("ad-42", c.tracking);
    }
    ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
    EXPECT_EQ(store->getInt("PREF_TRACKING_ENABLED", -1), c.tracking ? 1 : 0);
    const auto names = fieldNames(lastForm());
    if (c.idfa) {
      EXPECT_THAT(names, ElementsAre("cc", "platform", "package_name", "cuid", "idfv", "idfa"));
      // The id is the sixth and last field here, after the five that are sent in each case.
      EXPECT_EQ(lastForm().back().second, c.idfa);
    } else {
      EXPECT_THAT(names, ElementsAre("cc", "platform", "package_name", "cuid", "idfv"));
    }
  }
}

// The id is made from the device id and the second of its creation, then read back from the store
// on later runs. Clearing the store is what leads to a new one.
TEST_F(AccessReport, CustomUserIdIsMadeOnceAndKept) {
  start();
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
  EXPECT_EQ(Vornel::EveryDay::CustomUserID(*world), kFirstCuid);

  // A day and 17 seconds later a new report is due, and an id made afresh from this clock would
  // differ from the stored one.
  clock.advanceSeconds(24 * 3600 + 17);
  restart();
  ASSERT_TRUE(stepUntil([&] { return server.requestCount() == 2; }, 5));
  // Index 3 is the user id, after cc, platform and package_name.
  EXPECT_EQ(lastForm()[3], std::make_pair(std::string("cuid"), std::string(kFirstCuid)));

  store->deleteAll();  // a cleared store is a new installation
  clock.advanceSeconds(24 * 3600);
  restart();
  ASSERT_TRUE(stepUntil([&] { return server.requestCount() == 3; }, 5));
  const std::string fresh = lastForm()[3].second;
  EXPECT_NE(fresh, kFirstCuid);
  // Holds while the clock still stands in the second in which the id was made, so the expected
  // value can be worked out again here.
  EXPECT_EQ(fresh, Vornel::MakeCustomUserId("device-1", clock.nowUtcMicros()));
}

// A bad host setting is settled before any request: no attempt, no retry, no stored date, one line
// in the log. As no case stores a date, the store need not be cleared between them.
TEST_F(AccessReport, EndpointSettingProblemsSkipTheReportWithOneLine) {
  struct Case {
    const char* host;
    const char* line;
  };
  // An empty setting has a line of its own, which tells a host that was left out from one that was
  // refused.
  const Case cases[] = {{"", "access report skipped: no endpoint host set"},
                        {"reports.example.net/../x y", "access report skipped: endpoint refused"},
                        {"user@reports.example.net", "access report skipped: endpoint refused"},
                        // A host setting names a host: no path, query, fragment or port out of range.
                        {"host/steal?x=", "access report skipped: endpoint refused"},
                        {"reports.example.net#x", "access report skipped: endpoint refused"},
                        {"reports.example.net:99999", "access report skipped: endpoint refused"},
                        {"reports.example.net:0", "access report skipped: endpoint refused"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    eng::log::CaptureSink log;
    accessHost = c.host;
    restart();
    step(3);
    // Counts the prefix common to both messages, so a second line with the other reason would fail
    // the test too. The next check looks at the reason itself.
    EXPECT_EQ(log.count("access report skipped"), 1u);
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_TRUE(http.attemptTimes.empty());
    EXPECT_FALSE(reported());
  }
}

// Checks the host rule directly, without a world or a server. A port runs from 1 to 65535 without
// a leading zero ("x:08" fails), and a label may be neither empty nor begin or end with a hyphen.
TEST(AccessHost, OnlyAHostWithAnOptionalPortIsAHost) {
  const struct {
    const char* text;
    bool host;
  } cases[] = {{"reports.example.net", true}, {"127.0.0.1:8443", true},   {"a-b.c9.example:1", true},
               {"localhost:65535", true},     {"x:65536", false},         {"x:", false},
               {"x:08", false},               {"x:1:2", false},           {"-x.example", false},
               {"x-.example", false},         {"x..example", false},      {".example", false},
               {"host/path", false},          {"host?q", false},          {"user@host", false},
               {"[::1]:443", false},          {"h\tst", false},          {"", false}};
  for (const auto& c : cases) EXPECT_EQ(Vornel::Accessor::IsHostAndPort(c.text), c.host) << c.text;
  // DNS allows 63 characters in a label, so 64 is the first length to be refused.
  EXPECT_FALSE(Vornel::Accessor::IsHostAndPort(std::string(64, 'a') + ".example")) << "a label of 64";
}

// The client is given an authority that did not sign the server's certificate. The failure counts
// as one to retry, so all eleven attempts are made, but no form reaches the server.
TEST_F(AccessReport, AServerTheClientCannotVerifyGetsNothing) {
  eng::CurlHttpClient strangerTrust{clientOptions(server.strangerCaFile().string())};
  SettlingHttp stranger{strangerTrust};
  newWorld();
  // Set once newWorld() has made the world, and before EveryDay is placed and can send through
  // this client.
  stranger.world = world.get();
  host.http = &stranger;
  every = &scene::PlaceEveryDay(*world, host, accessHost);
  // Eleven attempts need at most 11 s, ten gaps of up to 1.1 s each.
  step(12);
  EXPECT_EQ(stranger.attemptTimes.size(), 11u);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_FALSE(reported());
}

// Several EveryDay in one scene: the first is used, the rest stay idle, one report goes out.
TEST_F(AccessReport, SecondEveryDayIsReportedAndStaysIdle) {
  eng::log::CaptureSink log;
  newWorld();
  // Filled in by hand, since this test adds the components itself instead of calling
  // PlaceEveryDay.
  host.accessUrl = Vornel::Accessor::AccessUrl(accessHost);
  Vornel::EveryDay* first = nullptr;
  // Both components are given their host inside the same Batch that creates them, before the world
  // is stepped.
  world->Batch([&] {
    for (const char* name : {"EveryDay A", "EveryDay B"}) {
      auto& e = world->CreateObject(name).AddComponent<Vornel::EveryDay>();
      e.host = &host;
      if (!first) first = &e;
    }
  });
  EXPECT_EQ(log.count("There is more than one EveryDay in the scene."), 1u);
  EXPECT_EQ(Vornel::EveryDay::Instance(*world), first);
  // A single Accessor shows that the second EveryDay did not set up a sender of its own.
  EXPECT_EQ(world->FindObjectsOfType<Vornel::Accessor>().size(), 1u);

  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
  step(2);
  EXPECT_EQ(server.requestCount(), 1u);
  // The warning belongs to the creation of the second component and must not come back with each
  // frame.
  EXPECT_EQ(log.count("There is more than one EveryDay in the scene."), 1u);
}

// Asking for the instance in an empty world creates it, and asking again gives the same one. After
// it is destroyed the next request must make a new one, not hand out the old pointer.
TEST_F(AccessReport, InstanceWithoutOneMakesItOnANamedObject) {
  eng::log::CaptureSink log;
  newWorld();
  Vornel::EveryDay* made = Vornel::EveryDay::Instance(*world);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Vornel.EveryDay");
  EXPECT_EQ(Vornel::EveryDay::Instance(*world), made);
  EXPECT_TRUE(log.contains("host must be set")) << "made without platform services, it says so";

  world->Destroy(&made->gameObject());
  // Lets the destruction take effect before the instance is asked for again.
  step(0.05);
  Vornel::EveryDay* again = Vornel::EveryDay::Instance(*world);
  // Compared with null and not with made, whose object is gone and whose address may be used
  // again.
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(world->FindObjectsOfType<Vornel::EveryDay>().size(), 1u);
}

TEST_F(AccessReport, EveryDayOutlivesASceneLoad) {
  newWorld();
  world->RegisterScene("start", [&](eng::World& w) { every = &scene::PlaceEveryDay(w, host, accessHost); });
  world->RegisterScene("game", [](eng::World& w) { w.CreateObject("Board"); });
  world->LoadSceneNow("start");
  step(0.1);
  world->LoadSceneNow("game");
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
  // The same pointer as was placed in the first scene: the component itself survived the load, and
  // Instance did not have to make another.
  EXPECT_EQ(Vornel::EveryDay::Instance(*world), every);
  EXPECT_NE(world->Find("Vornel.EveryDay"), nullptr);
}

// The desktop bundle as a front-end uses it: host and authority from settings.ini, region from
// the locale, the stored device id, no advertising id. Frames here follow the wall clock.
TEST_F(AccessReport, DesktopPublisherReportsWithItsSettings) {
  {
    // The inner block closes the stream, so the file is complete on disk before the publisher is
    // built and reads it.
    std::ofstream ini(store.dir() / "settings.ini");
    ini << "access_host = " << server.host() << "\naccess_ca_file = " << server.caFile().string() << "\n";
  }
  // Answers for LANG alone. Every other variable is unset, so the host and the authority have to
  // come from the file.
  const auto env = [](const char* name) -> const char* { return std::string(name) == "LANG" ? "de_DE.UTF-8" : nullptr; };
  scene::DesktopPublisher publisher(*store, clock, &sdk, store.dir(), env);
  EXPECT_EQ(publisher.accessHost(), server.host());
  newWorld();
  publisher.place(*world);
  // The sleeps alone give the exchange at least 2000 x 2 ms = 4 s of real time, and the loop ends
  // early once the date is stored.
  for (int i = 0; i < 2000 && !reported(); ++i) {
    world->tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(reported());
  const auto form = lastForm();
  // Five fields: cc, platform, package_name, cuid and idfv. An advertising id or a network would
  // make it longer.
  ASSERT_EQ(form.size(), 5u);
  // The region is the part of "de_DE.UTF-8" between the underscore and the dot.
  EXPECT_EQ(form[0].second, "DE");
  std::ifstream idFile(store.dir() / "device-id");
  std::string deviceId;
  std::getline(idFile, deviceId);
  EXPECT_EQ(form[4], std::make_pair(std::string("idfv"), deviceId));
  EXPECT_EQ(deviceId.size(), 32u);
}

}  // namespace
}  // namespace servicestest
