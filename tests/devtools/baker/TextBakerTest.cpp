/*
 * Tests the text baker from its file names up to the finished program: the naming alone, RunBaker
 * called in process, the Baker component's snapshots under a manual clock, and the program started
 * through a shell. The bakes write into temporary folders whose whole contents are compared, so a
 * stray or missing file shows as well as a wrong name. The result codes are kept apart: BakeFailed
 * for trouble with the file system, BakeBadInput for arguments or lists that are refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/baker/BakerProgram.h"
#include "devtools/baker/TextBaker.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/Canvas.h"
#include "tests/runtime/io/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Tarnwick::Spades::Baker;

// Every path under `root`, relative to it.
std::set<std::string> Tree(const fs::path& root) {
    // A set, because the order in which a folder is walked is not fixed. Folders are listed as
    // well as files, and a root that does not exist throws instead of giving an empty set.
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(fs::relative(entry.path(), root).string());
    return paths;
}

// How many pixels of the image are bright (drawn text on the black ground).
int BrightPixels(const Runtime::Texture& image) {
    int bright = 0;
    // Only the lowest byte of the packed pixel, one channel, is looked at; the comparison adds 1
    // from 129 upwards.
    for (auto pixel : image.Pixels()) bright += (pixel & 0xFF) > 128;
    return bright;
}

TEST(BakedFileNames, KeepOnlySafeCharactersNoDoubleDotsAndOneNamePerText) {
    // A run of two or more dots becomes one "_", and so does each character outside the kept set.
    // "../../etc/passwd" is thus "_" four times for the two dot pairs and two slashes, then "etc",
    // "_", "passwd". A single dot is kept inside a name but not at its start or end, and the
    // length is cut to 120 before ".png" is added.
    const std::vector<std::pair<std::string, std::string>> single{
        {"Hello World", "Hello World.png"},
        {"Nil-bid_bonus.v2", "Nil-bid_bonus.v2.png"},
        {"a/b\\c", "a_b_c.png"},
        {"../../etc/passwd", "____etc_passwd.png"},
        {"..", "_.png"},
        {".hidden", "_hidden.png"},
        {"ends with a dot.", "ends with a dot_.png"},
        {"a...b", "a_b.png"},
        {"", "_.png"},
        {"100%: <tab>\t*?\"|", "100__ _tab______.png"},
        {"Spade \xE2\x99\xA0 caf\xC3\xA9", "Spade _ caf_.png"},  // one "_" a character, not a byte
        {std::string(300, 'x'), std::string(120, 'x') + ".png"},
    };
    // Each text is passed alone, so no numbering for repeated names can mix in.
    for (const auto& [text, name] : single) EXPECT_EQ(SafeFileNames({text}), std::vector<std::string>{name}) << text;

    // Texts that come to one name: numbered in order, never onto a name another text has.
    EXPECT_EQ(SafeFileNames({"Win!", "Win?", "Win_", "Win_2", "Win!"}),
              (std::vector<std::string>{"Win_.png", "Win__2.png", "Win__3.png", "Win_2.png", "Win__4.png"}));
    // Here the number meets a later text's own name: the second "Same" takes "Same_2", so the text
    // "Same_2" finds its name used and is numbered in turn, as "Same_2_2".
    EXPECT_EQ(SafeFileNames({"Same", "Same", "Same_2"}),
              (std::vector<std::string>{"Same.png", "Same_2.png", "Same_2_2.png"}));
}

// Bakes in process into a fresh folder and keeps what the latest run printed. Each Run replaces
// both texts, so they must be checked before the next one.
class TextBake : public ::testing::Test {
protected:
    int Run(BakerOptions options) {
        std::ostringstream outText, errText;
        const int code = RunBaker(options, outText, errText);
        out = outText.str();
        err = errText.str();
        return code;
    }
    bool Said(const std::string& text) const { return out.find(text) != std::string::npos; }

    RuntimeTests::TempFolder folder;
    std::string out, err;
};

TEST_F(TextBake, WritesOnePictureOfEachTextInsideTheTargetFolderOnlyAndSaysWhichFileItGot) {
    BakerOptions options;
    options.targetFolder = folder / "out" / "deeper";  // made with its parents
    options.texts = {"Spades", "../escape", "sub/folder", "Spades", ""};
    ASSERT_EQ(Run(options), BakeSucceeded) << err;

    // The tree is taken from above the target folder: had "../escape" been followed,
    // "out/escape.png" would appear here.
    EXPECT_EQ(Tree(folder.Path()),
              (std::set<std::string>{"out", "out/deeper", "out/deeper/Spades.png", "out/deeper/__escape.png",
                                     "out/deeper/sub_folder.png", "out/deeper/Spades_2.png", "out/deeper/_.png"}));
    EXPECT_TRUE(Said("Starting to bake...\n"));
    // The message gives the text as it was written and then the path it got, the only way to tell
    // which file belongs to a renamed text.
    EXPECT_TRUE(Said("Baking ../escape\n  -> " + (options.targetFolder / "__escape.png").string() + "\n"));
    EXPECT_TRUE(Said("Baking sub/folder\n  -> " + (options.targetFolder / "sub_folder.png").string() + "\n"));
    EXPECT_TRUE(Said("Done baking!\n"));

    // Each picture is the image's size and shows its own text.
    const auto spades = Runtime::Texture::LoadPng(options.targetFolder / "Spades.png");
    const auto again = Runtime::Texture::LoadPng(options.targetFolder / "Spades_2.png");
    const auto escape = Runtime::Texture::LoadPng(options.targetFolder / "__escape.png");
    const auto empty = Runtime::Texture::LoadPng(options.targetFolder / "_.png");
    // Stops here if a picture could not be loaded, since the checks below dereference all four.
    ASSERT_TRUE(spades && again && escape && empty);
    EXPECT_EQ(spades->Width(), options.width);
    EXPECT_EQ(spades->Height(), options.height);
    EXPECT_GT(BrightPixels(*spades), 200);
    EXPECT_EQ(spades->Pixels(), again->Pixels()) << "the same text, the same picture";
    EXPECT_NE(spades->Pixels(), escape->Pixels());
    // An empty text still gets its picture, with nothing drawn on it.
    EXPECT_EQ(BrightPixels(*empty), 0);
}

TEST_F(TextBake, ALongListSaysHowFarItHasGotAndAnEmptyOneWritesNothing) {
    BakerOptions options;
    options.targetFolder = folder / "many";
    for (int i = 0; i < 30; ++i) options.texts.push_back("Text " + std::to_string(i));
    options.width = 128;
    options.height = 32;
    options.fontSize = 20;
    ASSERT_EQ(Run(options), BakeSucceeded) << err;
    EXPECT_TRUE(Said("Baked 25 of 30\n"));
    EXPECT_EQ(Tree(options.targetFolder).size(), 30u);

    options.targetFolder = folder / "none";
    options.texts.clear();
    ASSERT_EQ(Run(options), BakeSucceeded) << err;
    // The comparison is exact, so a progress line for an empty list would fail it.
    EXPECT_EQ(out, "Starting to bake...\nDone baking!\n");
    // Walking a missing folder would throw, so this also shows that the folder is made when there
    // are no texts.
    EXPECT_TRUE(Tree(options.targetFolder).empty());
}

TEST_F(TextBake, RefusesAFolderItCannotMakeAndALinkLeftWhereAPictureGoes) {
    // A plain file already has the target's name, so no folder can be made there.
    folder.Write("taken", "a file where the folder should be");
    BakerOptions options;
    options.targetFolder = folder / "taken";
    options.texts = {"x"};
    EXPECT_EQ(Run(options), BakeFailed);
    EXPECT_NE(err.find("Cannot make the target folder"), std::string::npos) << err;

    // A link named like a text's picture, pointing out of the folder: nothing goes through it.
    const fs::path outside = folder.Write("outside.png", "keep");
    fs::create_directories(folder / "links");
    fs::create_symlink(outside, folder / "links" / "Linked.png");
    options.targetFolder = folder / "links";
    options.texts = {"First", "Linked", "Last"};
    EXPECT_EQ(Run(options), BakeFailed);
    EXPECT_NE(err.find("is a link"), std::string::npos) << err;
    // The four bytes of "keep" are still all there is; a picture written through the link would
    // have changed the size.
    EXPECT_EQ(fs::file_size(outside), 4u);
    // Pictures finished before the failure stay; the bake does not take them back.
    EXPECT_TRUE(fs::exists(folder / "links" / "First.png"));
    EXPECT_FALSE(fs::exists(folder / "links" / "Last.png")) << "a file-system failure stops the bake";
}

TEST(BakerCapture, NamesTheSnapshotAfterTheLocalSecondSoTwoInOneSecondShareAFile) {
    RuntimeTests::TempFolder folder;
    // The snapshot goes to the current folder, which belongs to the whole process, as does the
    // wall clock. Both are replaced for this test and put back at its end, after the loop is gone.
    const fs::path previousFolder = fs::current_path();
    fs::current_path(folder.Path());
    // Local 2026-03-07 09:05:04, whatever the machine's zone.
    const auto local = Runtime::DateTime(2026, 3, 7, 9, 5, 4, Runtime::DateTimeKind::Local);
    auto clock = std::make_shared<Runtime::ManualWallClock>(local);
    auto previousClock = Runtime::WallClock::SetCurrent(clock);
    {
        Runtime::FrameLoop loop;
        loop.Scenes().CreateScene("Capture");
        auto& canvasObject = Runtime::GameObject::Create("Canvas");
        canvasObject.AddComponent<Runtime::Canvas>();
        auto& baker = Runtime::GameObject::Create("Baker").AddComponent<Baker>();
        baker._targetTexture = {64, 32};
        loop.RunFrame();

        EXPECT_EQ(Baker::CaptureFileName(), "26-03-07_090504.png");
        std::string error;
        EXPECT_EQ(baker.CaptureNow(error), Baker::SaveResult::Written) << error;
        // 09:05:04.4 is still the same second, so the second capture writes over the first and one
        // file remains.
        clock->Advance(Runtime::TimeSpan::FromMilliseconds(400));
        EXPECT_EQ(baker.CaptureNow(error), Baker::SaveResult::Written) << error;
        EXPECT_EQ(Tree(folder.Path()), std::set<std::string>{"26-03-07_090504.png"});
        // Now 09:05:05.4, and the name moves on by one.
        clock->Advance(Runtime::TimeSpan::FromSeconds(1));
        EXPECT_EQ(Baker::CaptureFileName(), "26-03-07_090505.png");
    }
    Runtime::WallClock::SetCurrent(previousClock);
    fs::current_path(previousFolder);
}

// The program itself, as a developer runs it.
struct Ran {
    // Stays -1 when the program could not be started through the pipe; a program ended by a signal
    // gives -1 too.
    int code = -1;
    std::string output;
};

// The line is read by a shell, so callers put paths in single quotes, and a path holding such a
// quote would break it. Error output is joined to the normal output, so messages of both kinds are
// found in one string.
Ran RunProgram(const std::string& arguments) {
    Ran ran;
    const std::string command = std::string(SPADES_BAKER_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) ran.output += buffer.data();
    // Reading to the end comes first: closing the pipe early would lose output and could end the
    // program while it still writes.
    const int status = ::pclose(pipe);
    // The exit code may be taken from the status only when the program exited by itself.
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(BakerProgram, BakesTheTextsOfAListAndTellsBadInputApart) {
    RuntimeTests::TempFolder folder;
    // Four lines make three pictures: the blank one is skipped, and the carriage return is
    // dropped, as otherwise the first name would end in "_".
    const fs::path list = folder.Write("texts.txt", "Round Complete\r\n\n../../Incredible\nNil/Bust\n");
    const fs::path target = folder / "baked";
    const Ran ran =
        RunProgram("--out '" + target.string() + "' --list '" + list.string() + "' --width 256 --height 64");
    ASSERT_EQ(ran.code, BakeSucceeded) << ran.output;
    EXPECT_EQ(Tree(target), (std::set<std::string>{"Round Complete.png", "____Incredible.png", "Nil_Bust.png"}));
    EXPECT_NE(ran.output.find("  -> " + (target / "Nil_Bust.png").string()), std::string::npos) << ran.output;
    const auto picture = Runtime::Texture::LoadPng(target / "Round Complete.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 256);
    EXPECT_EQ(picture->Height(), 64);

    const Ran missingList =
        RunProgram("--out '" + target.string() + "' --list '" + (folder / "nope.txt").string() + "'");
    EXPECT_EQ(missingList.code, BakeBadInput);
    EXPECT_NE(missingList.output.find("cannot read the list"), std::string::npos) << missingList.output;
    // A folder exists and yet is no list, so it gets a message of its own, unlike the missing path
    // above.
    const Ran listIsAFolder = RunProgram("--out '" + target.string() + "' --list '" + folder.Path().string() + "'");
    EXPECT_EQ(listIsAFolder.code, BakeBadInput);
    EXPECT_NE(listIsAFolder.output.find("it is not a file"), std::string::npos) << listIsAFolder.output;
    const Ran noFolder = RunProgram("Hello");
    EXPECT_EQ(noFolder.code, BakeBadInput);
    EXPECT_NE(noFolder.output.find("no target folder"), std::string::npos) << noFolder.output;
    const Ran badSize = RunProgram("--out x --width 0 Hello");
    EXPECT_EQ(badSize.code, BakeBadInput);
    EXPECT_NE(badSize.output.find("--width takes a whole number"), std::string::npos) << badSize.output;
    // "x" is relative to the folder the tests run in, which the program shares; an "x" already
    // lying there would fail this check.
    EXPECT_FALSE(fs::exists("x")) << "nothing is made for refused arguments";
}

}  // namespace
