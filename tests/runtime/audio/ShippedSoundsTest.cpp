/*
 * Checks the sound files that ship with the game. The first test loads them through the audio
 * system and holds them to limits on format, length, loudness, clean edges and size, measuring the
 * effects' loudness against the music's peak. The second runs the Python generator for a few short
 * sounds in a temporary folder and compares its output with the shipped files byte by byte.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/core/LogCapture.h"
#include "runtime/io/TempFolder.h"
#include "tests/runtime/audio/AudioTestSupport.h"

// POSIX leaves it to the program to declare this variable. It stands outside the unnamed namespace
// because inside it would name a different variable.
extern char** environ;

namespace {

using namespace Runtime;
namespace fs = std::filesystem;
using AudioTest::AudioFixture;

const fs::path Resources = SPADES_RESOURCES_DIR;

// Resource names without folder or extension; the test adds "Audio/" for the loader and ".wav" for
// SDL. A name listed here without its file fails the test.
const char* const Effects[] = {
    "CardDeal",       "CardPlay",        "TrickGather",  "ButtonTap", "ScoreTick", "RoundComplete",
    "RoundExcellent", "RoundIncredible", "SpadesBroken", "Win",       "Lose",      "SetKnock",
    "Stamp",          "LevelUp",         "Trophy",       "Notification",
};

// Peak level relative to full scale: 32767 gives 0 dB and 16384 about -6 dB. Samples are widened
// to int first, since the absolute value of -32768 does not fit into 16 bits. A silent clip gives
// minus infinity, which fails the comparison with the music.
float PeakDecibels(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20.0f * std::log10(static_cast<float>(peak) / 32767.0f);
}

using ShippedSoundsTest = AudioFixture;

TEST_F(ShippedSoundsTest, EverySoundOfTheGameShipsSmallSoftAndInOneFormat) {
    RuntimeTest::LogCapture log;
    const auto music = audio.LoadClip(Resources, "Audio/MusicBed");
    ASSERT_NE(music, nullptr) << log.Dump();
    EXPECT_EQ(music->Channels(), 1);
    EXPECT_EQ(music->SampleRate(), 22050);
    EXPECT_GE(music->Length(), 20.0);
    EXPECT_LE(music->Length(), 40.0);
    // At 22050 Hz, mono and 16 bits, even the longest bed allowed takes 40 * 44100 = 1,764,000
    // bytes, which fits below 2 MiB.
    EXPECT_LT(fs::file_size(Resources / "Audio/MusicBed.wav"), 2u * 1024 * 1024);
    const float musicPeak = PeakDecibels(*music);

    // The bed loops without a click: the step from its last sample to its first is no larger than the
    // steps inside it.
    const auto& bed = music->Samples();
    int largestStep = 0;
    for (std::size_t i = 1; i < bed.size(); ++i) largestStep = std::max(largestStep, std::abs(bed[i] - bed[i - 1]));
    EXPECT_LE(std::abs(bed.front() - bed.back()), largestStep);

    for (const char* name : Effects) {
        const auto clip = audio.LoadClip(Resources, std::string("Audio/") + name);
        ASSERT_NE(clip, nullptr) << name << ": " << log.Dump();
        EXPECT_EQ(clip->Channels(), 1) << name;
        EXPECT_EQ(clip->SampleRate(), 22050) << name;
        EXPECT_GT(clip->Length(), 0.02) << name;
        EXPECT_LT(clip->Length(), 3.0) << name;
        // 6 dB below the music's peak is about half its amplitude: with a music peak of 16384, an
        // effect should peak near 8200. Changing the music's level therefore means changing all
        // the effects too.
        EXPECT_NEAR(PeakDecibels(*clip), musicPeak - 6.0f, 0.5f) << name;
        // The first and last samples are silent (faded), so no effect starts or stops with a click.
        EXPECT_LE(std::abs(clip->Samples().front()), 8) << name;
        EXPECT_LE(std::abs(clip->Samples().back()), 8) << name;

        // SDL's own reader agrees.
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        const std::string file = (Resources / "Audio" / (std::string(name) + ".wav")).string();
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &format, &buffer, &length), nullptr) << name << ": " << SDL_GetError();
        // SDL reports the length in bytes, and a 16-bit sample takes two. SDL allocates the
        // buffer, so it has to be given back with SDL_FreeWAV.
        EXPECT_EQ(length, clip->Samples().size() * 2) << name;
        SDL_FreeWAV(buffer);
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

    std::uintmax_t total = 0;
    // Every entry in the folder counts towards the limit, including files that the tests above do
    // not name.
    for (const auto& entry : fs::directory_iterator(Resources / "Audio")) total += entry.file_size();
    EXPECT_LT(total, 4u * 1024 * 1024);
}

// The generator makes the same bytes on every run, and the shipped files are what it makes. The short
// sounds are enough to show it and take well under a second; the rest are made by the same code.
TEST(SoundGeneratorTest, MakesTheShippedBytesAgain) {
    const fs::path script = Resources.parent_path() / "scripts/make_sounds.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    RuntimeTests::TempFolder out;
    const std::string outArg = out.Path().string();
    const std::string scriptArg = script.string();
    std::vector<std::string> args = {"python3", scriptArg, "--out", outArg, "--only",
                                     "ScoreTick", "ButtonTap", "CardDeal", "SetKnock"};
    std::vector<char*> argv;
    // The spawn call takes pointers to mutable characters. They point into the strings in args, so
    // args must not change or go away before the call; the list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is standard output, so the script's normal messages are dropped while its
    // errors still show up in the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not set errno. The test is skipped,
    // not failed, when the interpreter cannot be started.
    if (failed != 0) GTEST_SKIP() << "python3 is not installed";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Index 5 is the first sound name, after the interpreter, the script, "--out", its folder and
    // "--only". An option added to args before the names has to move this start.
    for (std::size_t i = 5; i < args.size(); ++i) {
        const std::string file = args[i] + ".wav";
        const std::string made = RuntimeTests::TempFolder::Read(out / file);
        // Checked first because two empty results would compare as equal.
        ASSERT_FALSE(made.empty()) << file;
        EXPECT_TRUE(made == RuntimeTests::TempFolder::Read(Resources / "Audio" / file))
            << file << " differs from what the generator makes; run scripts/make_sounds.py";
    }
}

}  // namespace
