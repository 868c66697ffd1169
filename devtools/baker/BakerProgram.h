#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Spades::Baker {

// The text-baking tool's command line:
//   spades_baker --out FOLDER [--list FILE] [--width W] [--height H] [--font-size PX] [TEXT...]
// Each text (those of the list file, one a line, blank lines skipped, then those on the line) becomes
// one PNG in FOLDER, made when missing.
struct BakerOptions {
    std::filesystem::path targetFolder;
    std::optional<std::filesystem::path> listFile;
    std::vector<std::string> texts;
    int width = 512;
    int height = 128;
    float fontSize = 64;
    bool help = false;
};

// False, with the reason in `error`, for arguments that do not make a bake.
bool ParseBakerArguments(const std::vector<std::string>& arguments, BakerOptions& options, std::string& error);
// The texts of a list file, appended in order. False, with the reason, when it cannot be read.
bool ReadTextList(const std::filesystem::path& file, std::vector<std::string>& texts, std::string& error);
std::string BakerUsage();

// The exit codes of the tool.
inline constexpr int BakeSucceeded = 0;
inline constexpr int BakeFailed = 1;  // the folder or a file could not be written, or a text not rendered
inline constexpr int BakeBadInput = 2;

// Bakes on a headless frame loop of its own (so not while another loop exists): a canvas of the
// image's size holding one centred label in the game's font. Progress and the file of each text go to
// `out`, errors to `err`. Returns one of the exit codes.
int RunBaker(const BakerOptions& options, std::ostream& out, std::ostream& err);
// The whole program: arguments (without the program's name) to an exit code.
int BakerMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace Tarnwick::Spades::Baker
