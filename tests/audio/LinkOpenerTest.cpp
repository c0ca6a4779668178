// LinkOpener: only plain https links reach the system opener, which gets the link as one
// argument and no shell.
#include "platform/device/LinkOpener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/Log.h"

namespace {

// One row of the table: a link and whether open must take it.
struct LinkCase {
  const char* url;
  bool accepted;
};

// The accepted rows cover an upper-case scheme, a port, a fragment and a complete percent escape.
// The last two refused rows are broken escapes: %zz has no hex digits and %4 has one digit instead
// of two.
const LinkCase kLinks[] = {
    // accepted
    {"https://apps.example.com/app/id1234567890", true},
    {"https://play.example.com/store/apps/details?id=com.maker.game&hl=en", true},
    {"HTTPS://Example.com/Path", true},
    {"https://example.com", true},
    {"https://example.com:8443/a/b#top", true},
    {"https://example.com/caf%C3%A9?q=a+b", true},
    {"https://sub-domain.example.co/x_y.z~w", true},
    // other schemes
    {"http://example.com/", false},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://example.com/x", false},
    {"mailto:someone@example.com", false},
    {"https:example.com", false},
    {"https:/example.com", false},
    {" https://example.com/", false},
    {"", false},
    // host
    {"https://", false},
    {"https:///path", false},
    {"https://user@example.com/", false},
    {"https://user:pw@example.com/", false},
    {"https://-example.com/", false},
    {"https://example..com/", false},
    {"https://exa_mple.com/", false},
    {"https://example.com:/", false},
    {"https://example.com:80a/", false},
    {"https://[::1]/", false},
    // spaces, quotes, shell metacharacters, control and non-ASCII bytes
    {"https://example.com/a b", false},
    {"https://example.com/$(reboot)", false},
    {"https://example.com/`id`", false},
    {"https://example.com/;rm -rf ~", false},
    {"https://example.com/a|b", false},
    {"https://example.com/a>b", false},
    {"https://example.com/a<b", false},
    {"https://example.com/\"q\"", false},
    {"https://example.com/'q'", false},
    {"https://example.com/a\\b", false},
    {"https://example.com/*", false},
    {"https://example.com/a\nb", false},
    {"https://example.com/a\tb", false},
    {"https://example.com/caf\xc3\xa9", false},
    {"https://example.com/%zz", false},
    {"https://example.com/%4", false},
};

TEST(LinkOpener, OnlyPlainHttpsLinksPass) {
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.url);
    // A new opener and log for each row keep the counts below free of earlier rows.
    eng::RecordingLinkOpener opener;
    eng::log::CaptureSink log;
    EXPECT_EQ(opener.open(c.url), c.accepted);
    EXPECT_EQ(opener.opened.size(), c.accepted ? 1u : 0u);
    // Checked in both directions: a refused link must leave the message, and an accepted one must
    // not.
    EXPECT_EQ(log.contains("link refused"), !c.accepted);
  }
}

TEST(LinkOpener, OverlongLinkIsRefused) {
  eng::RecordingLinkOpener opener;
  eng::log::CaptureSink log;
  // The link is 20 + 3000 characters long and otherwise well formed, so length is the only ground
  // for refusal.
  EXPECT_FALSE(opener.open("https://example.com/" + std::string(3000, 'a')));
  EXPECT_TRUE(log.contains("too long"));
  EXPECT_TRUE(opener.opened.empty());
}

TEST(LinkOpener, RefusalLogLineIsPrintable) {
  eng::RecordingLinkOpener opener;
  eng::log::CaptureSink log;
  // The link carries an escape byte and a newline. Copied raw into the log, the newline would make
  // one refusal look like two entries, and the escape sequence could act on a terminal showing it.
  opener.open("javascript:\x1b[2J\nFAKE LINE");
  // An assertion that stops the test, because the next lines read entry 0.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  EXPECT_EQ(log.lines()[0].text.find('\x1b'), std::string::npos);
}

// A stand-in opener program that writes its argument count and arguments to a file.
class FakeOpener : public testing::Test {
 protected:
  // The directory name joins the process id and the test name, so test processes running side by
  // side do not share files.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("lumen-link-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    script_ = dir_ / "fake-open";
    record_ = dir_ / "args.txt";
    // The script prints the argument count, then each argument on its own line. It writes to a
    // .tmp file and renames it when done, so a reader that waits for the record to exist does not
    // find it half written.
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string() << ".tmp'\nmv '"
                           << record_.string() << ".tmp' '" << record_.string() << "'\n";
    // The script needs the execute bit to be started as a program.
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The opener program runs as a separate process, so the record may appear some time after open
  // returns. This polls up to 500 times at 10 ms, about 5 s in all; if no record comes, the file
  // does not open and the result is an empty string, which fails the caller's comparison.
  std::string waitForRecord() {
    for (int i = 0; i < 500 && !std::filesystem::exists(record_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir_, script_, record_;
};

TEST_F(FakeOpener, LinkArrivesAsOneUntouchedArgument) {
  eng::SystemLinkOpener opener(script_.string());
  // A shell would treat the & as the end of a command. A count of 1 followed by the whole link
  // shows that nothing split or changed it.
  const std::string url = "https://play.example.com/store/apps/details?id=com.maker.game&hl=en#x";
  ASSERT_TRUE(opener.open(url));
  EXPECT_EQ(waitForRecord(), "1\n" + url + "\n");
}

TEST_F(FakeOpener, RefusedLinkStartsNothing) {
  eng::SystemLinkOpener opener(script_.string());
  eng::log::CaptureSink log;
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // There is no event to wait for when nothing should happen, so a wrongly started script gets 100
  // ms to leave its record.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST(SystemLinkOpener, MissingProgramFailsWithAnError) {
  eng::SystemLinkOpener opener("lumen-no-such-opener-program");
  eng::log::CaptureSink log;
  // The link has an accepted form, so the failure has to come from starting the program.
  EXPECT_FALSE(opener.open("https://example.com/"));
  EXPECT_TRUE(log.contains("cannot start lumen-no-such-opener-program"));
}

}  // namespace
