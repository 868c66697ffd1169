/*
 * Turns a command line into a folder of PNG images. BakerMain parses the arguments into a
 * BakerOptions, answers a usage error or a help request itself and otherwise hands over to
 * RunBaker. That gathers the texts, builds a small scene with one label on a frame loop of its
 * own, and drives the TextBaker's task until it ends or its frame budget runs out. During the bake
 * the screen size and the log sink belong to the tool; both are put back before RunBaker returns
 * its exit code.
 */
#include "devtools/baker/BakerProgram.h"

#include <charconv>
#include <fstream>
#include <ostream>

#include "devtools/baker/TextBaker.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades::Baker {

namespace {

constexpr int MaxSide = 8192;

// The whole text must be the number: "12px" stops at the p, short of the end, and fails. Leading
// spaces, a plus sign, an empty text and a value too large for an int fail as well.
bool ParseNumber(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The screen size for the run, put back afterwards.
class ScreenSize {
public:
    ScreenSize(int width, int height) : _width(Runtime::Screen::Width()), _height(Runtime::Screen::Height()) {
        Runtime::Screen::SetSize(width, height);
    }
    ~ScreenSize() { Runtime::Screen::SetSize(_width, _height); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    int _width;
    int _height;
};

}  // namespace

std::string BakerUsage() {
    return "usage: spades_baker --out FOLDER [--list FILE] [--width W] [--height H] [--font-size PX] [TEXT...]\n"
           "Renders each text (the lines of FILE, then the TEXTs) as one PNG in FOLDER, made when missing.\n"
           "File names come from the texts: characters other than letters, digits, space, '-', '_' and '.'\n"
           "become '_', and texts that come to the same name get '_2', '_3', ...\n";
}

bool ParseBakerArguments(const std::vector<std::string>& arguments, BakerOptions& options, std::string& error) {
    bool textsOnly = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" even "--help" is a text. Before it, an empty argument and a lone "-" count as
        // texts too.
        if (textsOnly || argument.empty() || argument[0] != '-' || argument == "-") {
            options.texts.push_back(argument);
            continue;
        }
        if (argument == "--") {
            textsOnly = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        const bool takesValue = argument == "--out" || argument == "--list" || argument == "--width" ||
                                argument == "--height" || argument == "--font-size";
        if (!takesValue) {
            error = "unknown option " + argument;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            error = argument + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like, so "--out --list" names a folder
        // "--list". The increment keeps the loop from reading it a second time.
        const std::string& value = arguments[++i];
        if (argument == "--out") {
            options.targetFolder = value;
        } else if (argument == "--list") {
            options.listFile = value;
        } else {
            int number = 0;
            // Width, height and font size share these bounds: 1 and 8192 pass, 0 and 8193 do not.
            if (!ParseNumber(value, number) || number < 1 || number > MaxSide) {
                error =
                    argument + " takes a whole number from 1 to " + std::to_string(MaxSide) + ", not '" + value + "'";
                return false;
            }
            if (argument == "--width")
                options.width = number;
            else if (argument == "--height")
                options.height = number;
            else
                options.fontSize = static_cast<float>(number);
        }
    }
    // Help needs no target folder, but a bad argument before or after it has already returned
    // false.
    if (options.help) return true;
    if (options.targetFolder.empty()) {
        error = "no target folder: give --out FOLDER";
        return false;
    }
    return true;
}

bool ReadTextList(const std::filesystem::path& file, std::vector<std::string>& texts, std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure)) {
        error = "cannot read the list " + file.string() +
                (std::filesystem::exists(file, failure) ? ": it is not a file" : ": no such file");
        return false;
    }
    // Binary mode leaves the line ends as they are on every platform, so a "\r\n" file reaches the
    // trimming below with its '\r' still there.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the list " + file.string();
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only spaces and tabs make a line blank; a line with anything else in it is kept together
        // with its outer spaces.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        texts.push_back(line);
    }
    // The loop stops the same way at the end of the file and on a read error; the bad bit tells
    // them apart. Lines read before the error stay in `texts`.
    if (in.bad()) {
        error = "cannot read the list " + file.string();
        return false;
    }
    return true;
}

int RunBaker(const BakerOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<std::string> texts;
    std::string error;
    if (options.listFile && !ReadTextList(*options.listFile, texts, error)) {
        err << "spades_baker: " << error << "\n";
        return BakeBadInput;
    }
    // This order also decides the file names: when a text of the list and one of the command line
    // come to the same name, the list's text keeps it and the other gets the suffix.
    texts.insert(texts.end(), options.texts.begin(), options.texts.end());

    // The engine's own lines (a font that is missing, say) are errors of the tool too.
    auto previousSink = Runtime::PlatformLog::SetSink([&err](Runtime::LogLevel level, std::string_view text) {
        if (level == Runtime::LogLevel::Error || level == Runtime::LogLevel::Warning) err << text << "\n";
    });
    int result = BakeSucceeded;
    {
        // Declared before the loop and so destroyed after it: the old size comes back only once
        // the loop is gone.
        ScreenSize screen(options.width, options.height);
        Runtime::FrameLoop loop;
        loop.Scenes().CreateScene("Baker");
        TextBaker* textBaker = nullptr;
        {
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& canvasObject = Runtime::GameObject::Create("Canvas");
            auto& canvas = canvasObject.AddComponent<Runtime::Canvas>();
            auto& labelObject = Runtime::GameObject::Create("Label", &canvasObject);
            labelObject.GetTransform().StretchToParent();
            labelObject.GetTransform().SetOffsetMin({8, 8});
            labelObject.GetTransform().SetOffsetMax({-8, -8});
            auto& label = labelObject.AddComponent<Runtime::Text>();
            label.SetFontSize(options.fontSize);
            label.SetFontStyle(Runtime::FontStyle::Bold);
            label.SetColor(Runtime::Color::White());
            label.SetAlignment(Runtime::TextAlignment::Center);
            label.SetWordWrapping(true);
            // A long text shrinks to fit rather than run off the image.
            label.SetAutoSize(true);
            label.SetFontSizeMin(8);
            label.SetFontSizeMax(options.fontSize);
            label.SetRaycastTarget(false);

            auto& bakerObject = Runtime::GameObject::Create("Baker");
            auto& baker = bakerObject.AddComponent<Baker>();
            baker._targetTexture = {options.width, options.height};
            baker._canvas = Runtime::Ref<Runtime::Canvas>(&canvas);
            textBaker = &bakerObject.AddComponent<TextBaker>();
            textBaker->_baker = Runtime::Ref<Baker>(&baker);
            textBaker->_targetTmp = Runtime::Ref<Runtime::Text>(&label);
            textBaker->_targetFolder = options.targetFolder;
            textBaker->_stringsToBake = texts;
            textBaker->report = [&out](const std::string& line) { out << line << "\n" << std::flush; };
            textBaker->reportError = [&err](const std::string& line) { err << line << "\n" << std::flush; };
        }
        auto bake = textBaker->StartBaking();
        // A frame per text and a few more; headless frames take no time of their own.
        const int frames = static_cast<int>(texts.size()) + 8;
        loop.RunUntil([&] { return bake.IsCompleted(); }, frames);
        if (!bake.IsCompleted()) {
            err << "spades_baker: the bake did not finish\n";
            result = BakeFailed;
        } else {
            bake.Result();
            // A completed task only means that the sequence has ended; it also completes after
            // stopping early on an error or skipping a text.
            if (!textBaker->Succeeded()) result = BakeFailed;
        }
    }
    // The tool's sink holds a reference to `err`, so it must not stay installed after the return.
    // It is replaced after the block above, so that lines logged while the loop is torn down still
    // reach `err`.
    Runtime::PlatformLog::SetSink(previousSink);
    return result;
}

int BakerMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    BakerOptions options;
    std::string error;
    if (!ParseBakerArguments(arguments, options, error)) {
        err << "spades_baker: " << error << "\n" << BakerUsage();
        return BakeBadInput;
    }
    if (options.help) {
        out << BakerUsage();
        return BakeSucceeded;
    }
    return RunBaker(options, out, err);
}

}  // namespace Tarnwick::Spades::Baker
