#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/LogCapture.h"
#include "runtime/io/TempFolder.h"
#include "runtime/platform/Haptics.h"
#include "runtime/platform/UrlOpener.h"

namespace {

using namespace Runtime;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(HapticsTest, TheStandInRecordsTapsAndCanBeReplaced) {
    const auto original = Haptics::SetCurrent(nullptr);
    const auto recording = std::dynamic_pointer_cast<RecordingHaptics>(Haptics::Current());
    ASSERT_NE(recording, nullptr) << "a recording stand-in by default";
    Haptics::Play(HapticImpact::Light);
    Haptics::Play(HapticImpact::Heavy);
    Haptics::Current()->Play(HapticImpact::Medium);
    EXPECT_EQ(recording->Played(),
              (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy, HapticImpact::Medium}));

    const auto mine = std::make_shared<RecordingHaptics>();
    // SetCurrent returns the service it replaced. From here on taps reach only the new one, and
    // the old one stays at three.
    EXPECT_EQ(Haptics::SetCurrent(mine), recording);
    Haptics::Play(HapticImpact::Light);
    EXPECT_EQ(mine->Played().size(), 1u);
    EXPECT_EQ(recording->Played().size(), 3u);
    Haptics::SetCurrent(original);
}

TEST(UrlOpenerTest, TheStandInLogsAndRecordsWithoutOpeningAnything) {
    RuntimeTest::LogCapture log;
    const auto original = UrlOpener::SetCurrent(nullptr);
    const auto recording = std::dynamic_pointer_cast<RecordingUrlOpener>(UrlOpener::Current());
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(UrlOpener::Open("https://example.com/privacy"));
    EXPECT_EQ(recording->Opened(), (std::vector<std::string>{"https://example.com/privacy"}));
    EXPECT_TRUE(log.Contains("https://example.com/privacy")) << log.Dump();
    UrlOpener::SetCurrent(original);
}

TEST(UrlOpenerTest, OnlyWellFormedWebUrlsCount) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/a/b?c=d&e=f#g", true},
        {"HTTPS://Example.com/", true},
        {"https://example.com/?q=$(id);`id`|x'y\"z", true},  // no shell ever sees it
        {"", false},
        {"example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com", false},
        {" https://example.com", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(XdgUrlOpener::IsWebUrl(c.url), c.web) << c.url;
    EXPECT_FALSE(XdgUrlOpener::IsWebUrl("https://example.com/" + std::string(9000, 'a'))) << "too long";
}

// A program standing in for xdg-open: it writes how many arguments it got, the first one, and whether
// descriptor 57 (which the test holds open) reached it.
class FakeOpener {
public:
    // Writes the script that plays the opener and ends with the given exit status. It writes its
    // results to a temporary name and then renames the file, so a waiting test never sees a
    // half-written one. The descriptor check reads /proc and therefore needs Linux.
    explicit FakeOpener(int exitStatus = 0) {
        _program = _folder / "fake-open";
        std::ofstream script(_program);
        script << "#!/bin/sh\n"
               << "if [ -e /proc/$$/fd/57 ]; then fd=inherited; else fd=closed; fi\n"
               << "printf '%s\\n%s\\n%s\\n' \"$#\" \"$1\" \"$fd\" > '" << (_folder / "args.tmp").string() << "'\n"
               << "mv '" << (_folder / "args.tmp").string() << "' '" << Output().string() << "'\n"
               << "exit " << exitStatus << "\n";
        // The file has to be closed before it is run: that flushes the script, and Linux refuses
        // to execute a file that is still open for writing.
        script.close();
        // A stream creates files without the right to execute, so it is added here.
        fs::permissions(_program, fs::perms::owner_all);
    }
    std::string Program() const { return _program.string(); }
    fs::path Output() const { return _folder / "args.txt"; }
    // What the program wrote, once it has run (empty after a few seconds without it).
    std::vector<std::string> Wait() const {
        // Polls for at most 500 times 10 ms, about five seconds.
        for (int i = 0; i < 500 && !fs::exists(Output()); ++i) std::this_thread::sleep_for(10ms);
        std::vector<std::string> lines;
        std::ifstream in(Output());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    RuntimeTests::TempFolder _folder;
    fs::path _program;
};

TEST(UrlOpenerTest, TheDesktopOpenerPassesTheUrlAsOneArgumentWithoutAShellOrTheGamesFiles) {
    RuntimeTest::LogCapture log;
    FakeOpener fake;
    RuntimeTests::TempFolder cwd;
    const int file = ::open((cwd / "held").c_str(), O_WRONLY | O_CREAT, 0600);  // not close-on-exec
    ASSERT_GE(file, 0);
    // The number 57 matches the one the script looks for. A descriptor made by dup2 is not
    // close-on-exec, so it would reach the program unless the opener closes it.
    ASSERT_EQ(::dup2(file, 57), 57);
    // If a shell expanded this text, touch would create a file named pwned. Writing ${IFS} avoids
    // a literal space, which would make the opener refuse the URL before running anything.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&r=`touch${IFS}pwned`;x|y'z\"";
    XdgUrlOpener opener(fake.Program());
    EXPECT_TRUE(opener.Open(url)) << log.Dump();
    const auto lines = fake.Wait();
    ::close(57);
    ::close(file);
    ASSERT_EQ(lines.size(), 3u) << log.Dump();
    // An argument count of 1 shows that the semicolon, the bar and the quotes did not split the
    // URL.
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], url);
    EXPECT_EQ(lines[2], "closed");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST(UrlOpenerTest, TheDesktopOpenerRefusesWhatIsNotAWebUrlAndReportsFailures) {
    RuntimeTest::LogCapture log;
    FakeOpener fake;
    XdgUrlOpener opener(fake.Program());
    // The last entry would be taken as an option by a command line program, so it must be refused
    // as well.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "--help"}) {
        log.Clear();
        EXPECT_FALSE(opener.Open(url)) << url;
        EXPECT_EQ(log.ErrorCount(), 1) << url;
        EXPECT_TRUE(log.AnyErrorContains("only http and https")) << log.Dump();
    }
    // There is no event to wait for when nothing should happen, so a program started by mistake
    // gets 50 ms to leave its file.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(fs::exists(fake.Output())) << "the program never ran";

    log.Clear();
    XdgUrlOpener missing("/nonexistent/xdg-open");
    EXPECT_FALSE(missing.Open("https://example.com"));
    EXPECT_TRUE(log.AnyErrorContains("/nonexistent/xdg-open")) << log.Dump();

    log.Clear();
    FakeOpener failing(3);
    XdgUrlOpener refusing(failing.Program());
    // Open reports only whether the program could be started, so it returns true even though this
    // one goes on to fail with status 3.
    EXPECT_TRUE(refusing.Open("https://example.com"));
    ASSERT_EQ(failing.Wait().size(), 3u);
    // The exit status is logged some time after Open has returned, and the script's file appears
    // before it exits, so the log has to be polled separately.
    for (int i = 0; i < 500 && !log.Contains("exit status 3"); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(log.Contains("exit status 3")) << log.Dump();
}

}  // namespace
