// Device facts on a desktop: region from the locale, a stored random device identifier, no
// advertising identifier; and the deployment settings the report's endpoint comes from.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TempFolder.h"
#include "platform/device/DeviceFactsDesktop.h"
#include "platform/device/Http.h"
#include "platform/device/Settings.h"
#include "platform/engine/Log.h"

namespace {

using devtest::TempFolder;

// The returned function shares ownership of the map, so the pointers it hands out stay valid as
// long as a copy of it lives, even though the argument was a temporary. An unlisted name gives
// null, a listed empty one gives "".
eng::EnvLookup envOf(std::map<std::string, std::string> vars) {
  auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
  return [shared](const char* name) -> const char* {
    auto it = shared->find(name);
    return it == shared->end() ? nullptr : it->second.c_str();
  };
}

TEST(DeviceFacts, RegionFromLocaleNames) {
  // The region is the part after the underscore, cut at "." or "@" and raised to upper case, so
  // "pt_br.utf8" gives "BR". It must be exactly two letters: "es_419", "en_USA" and "x_1Z" all
  // give an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "US"}, {"de_DE@euro", "DE"}, {"ja_JP", "JP"}, {"pt_br.utf8", "BR"}, {"sr_RS@latin", "RS"},
      {"C", ""},             {"POSIX", ""},        {"en", ""},      {"es_419", ""},       {"en_USA", ""},
      {"", ""},              {"_", ""},            {"x_1Z", ""},
  };
  for (const auto& [locale, region] : cases) EXPECT_EQ(eng::regionFromLocale(locale), region) << locale;
}

TEST(DeviceFacts, RegionTakesTheFirstSetLocaleVariable) {
  EXPECT_EQ(eng::regionFromEnvironment(envOf({{"LC_ALL", "fr_CA.UTF-8"}, {"LANG", "en_GB.UTF-8"}})), "CA");
  // An empty variable is passed over, so LC_MESSAGES decides here, ahead of LANG.
  EXPECT_EQ(eng::regionFromEnvironment(envOf({{"LC_ALL", ""}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "en_GB"}})), "KR");
  EXPECT_EQ(eng::regionFromEnvironment(envOf({{"LANG", "en_GB.UTF-8"}})), "GB");
  EXPECT_EQ(eng::regionFromEnvironment(envOf({})), "");
}

TEST(DeviceFacts, DesktopHasNoAdvertisingId) {
  eng::DesktopDeviceFacts facts({});
  bool answered = false;
  // The refusal is the false return value; the callback has not run, so a caller must check the
  // result instead of waiting for an answer.
  EXPECT_FALSE(facts.requestAdvertisingId([&](const std::string&, bool, const std::string&) { answered = true; }));
  EXPECT_FALSE(answered);
}

TEST(DeviceFacts, DeviceIdIsRandomMadeOnceAndKept) {
  TempFolder dir;
  std::string first;
  {
    // The inner scope destroys this object before nextRun is built, so the identifier can only
    // carry over through the file.
    eng::DesktopDeviceFacts facts({dir.path(), "com.example.app", envOf({})});
    first = facts.deviceUniqueIdentifier();
    EXPECT_EQ(facts.deviceUniqueIdentifier(), first);
    EXPECT_EQ(facts.applicationIdentifier(), "com.example.app");
  }
  // 32 lowercase hex digits, which is 128 bits.
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(devtest::readAll(dir / "device-id"), first + "\n");

  eng::DesktopDeviceFacts nextRun({dir.path(), "com.example.app", envOf({})});
  EXPECT_EQ(nextRun.deviceUniqueIdentifier(), first);

  // Same application identifier, different folder: the identifier belongs to the folder and is not
  // derived from the application's name.
  TempFolder otherInstall;
  eng::DesktopDeviceFacts other({otherInstall.path(), "com.example.app", envOf({})});
  EXPECT_NE(other.deviceUniqueIdentifier(), first);
}

TEST(DeviceFacts, DamagedOrUnstorableDeviceIdIsReportedAndReplaced) {
  TempFolder dir;
  devtest::writeAll(dir / "device-id", "not an id\n");
  eng::log::CaptureSink log;
  eng::DesktopDeviceFacts facts({dir.path(), "app", envOf({})});
  const std::string id = facts.deviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(log.contains("holds no identifier"));
  EXPECT_EQ(devtest::readAll(dir / "device-id"), id + "\n");

  // An endless file is read no further than an id could be.
  std::filesystem::resize_file(dir / "device-id", 1 << 30);
  // Growing the file to 1 << 30 bytes (1 GiB) kept the valid id at its front and padded the rest
  // with zero bytes. It still counts as damaged, which brings the reports to two, since the sink
  // is not cleared in between.
  eng::DesktopDeviceFacts huge({dir.path(), "app", envOf({})});
  EXPECT_EQ(huge.deviceUniqueIdentifier().size(), 32u);
  EXPECT_EQ(log.count("holds no identifier"), 2u);

  // With no folder to store it in, an identifier is still made, and the log says it will not
  // persist.
  eng::DesktopDeviceFacts noFolder({});
  EXPECT_EQ(noFolder.deviceUniqueIdentifier().size(), 32u);
  EXPECT_TRUE(log.contains("lasts for this run only"));
}

TEST(Settings, EnvironmentWinsOverTheSettingsFile) {
  TempFolder dir;
  // Covers section headers, both comment signs, and blanks or a carriage return around a value.
  // The commented access_host comes last on purpose: the last line for a key wins, so it would
  // replace the real value if it were not skipped.
  devtest::writeAll(dir / "settings.ini",
                    "# deployment\n[publisher]\n  access_host =  reports.example.net \r\nother = 1\n"
                    "; access_host = commented.example\n");
  EXPECT_EQ(eng::readSetting("access_host", "LUMEN_ACCESS_HOST", dir.path(), envOf({})), "reports.example.net");
  EXPECT_EQ(eng::readSetting("access_host", "LUMEN_ACCESS_HOST", dir.path(),
                             envOf({{"LUMEN_ACCESS_HOST", "env.example:8443"}})),
            "env.example:8443");
  // An empty variable counts as unset and the file's value is used.
  EXPECT_EQ(eng::readSetting("access_host", "LUMEN_ACCESS_HOST", dir.path(), envOf({{"LUMEN_ACCESS_HOST", ""}})),
            "reports.example.net");
  EXPECT_EQ(eng::readSetting("missing", "LUMEN_MISSING", dir.path(), envOf({})), "");
}

TEST(Settings, AbsentOrUnreadableFileGivesNothing) {
  TempFolder dir;
  eng::log::CaptureSink log;
  EXPECT_EQ(eng::readSetting("access_host", "LUMEN_ACCESS_HOST", dir.path(), envOf({})), "");
  EXPECT_EQ(eng::readSetting("access_host", "LUMEN_ACCESS_HOST", {}, envOf({})), "");
  EXPECT_TRUE(log.lines().empty()) << "no file is the normal case";
  // A folder under the file's name exists but cannot be read as text, so unlike a missing file it
  // is reported.
  std::filesystem::create_directory(dir / "settings.ini");
  EXPECT_EQ(eng::readSetting("access_host", "LUMEN_ACCESS_HOST", dir.path(), envOf({})), "");
  EXPECT_TRUE(log.contains("settings: cannot read"));
  // The folder has to go before a file can be written under the same name.
  std::filesystem::remove(dir / "settings.ini");
  devtest::writeAll(dir / "settings.ini", "access_host = a.example\n");
  std::filesystem::resize_file(dir / "settings.ini", 1 << 30);  // read no further than settings go
  // The valid line is still at the front of the file, yet nothing is returned: an oversized file
  // is ignored whole, not read in part.
  EXPECT_EQ(eng::readSetting("access_host", "LUMEN_ACCESS_HOST", dir.path(), envOf({})), "");
  EXPECT_TRUE(log.contains("larger than"));
}

TEST(Settings, LastLineForAKeyWins) {
  // The whole key must match, so "ab=3" does not count as a later line for "a".
  EXPECT_EQ(eng::settingFromText("a=1\na = 2\nab=3", "a"), "2");
  EXPECT_EQ(eng::settingFromText("a", "a"), "");
  // Only the first "=" separates key from value.
  EXPECT_EQ(eng::settingFromText("a=x=y", "a"), "x=y");
}

TEST(HttpForm, EncodesNamesAndValuesInOrder) {
  EXPECT_EQ(eng::encodeForm({}), "");
  // Pairs keep the order they were given in and are not sorted by name.
  EXPECT_EQ(eng::encodeForm({{"b", "2"}, {"a", "1"}}), "b=2&a=1");
  // A space becomes %20, not "+", and a literal "+" becomes %2B.
  EXPECT_EQ(eng::encodeForm({{"k y", "a+b c&d=e%f"}}), "k%20y=a%2Bb%20c%26d%3De%25f");
  // Encoding works byte by byte, so the two UTF-8 bytes C3 A9 give two escapes, while "-._~"
  // passes unchanged. An empty value keeps its "=".
  EXPECT_EQ(eng::encodeForm({{"u", "\xC3\xA9-._~"}, {"e", ""}}), "u=%C3%A9-._~&e=");
}

}  // namespace
