#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Canvas;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades::Baker {

// Writes what the UI draws into an image file: the frame's draw list rendered by the software back
// end at the target's size, saved as PNG.
class Baker : public Runtime::Component {
public:
    // The image to save: its size in pixels (RGBA, 8 bits a channel).
    struct RenderTarget {
        int width = 512;
        int height = 128;
    };

    RenderTarget _targetTexture;
    // The canvas being rendered (set in the scene; not read by the code).
    Runtime::Ref<Runtime::Canvas> _canvas;

    enum class SaveResult { Written, NotRendered, NotWritten };

    // The current frame's picture to `filePath`, replacing a file there; the reason in `error` when it
    // could not be rendered (nothing is written) or not written.
    SaveResult SaveTextureToFile(const std::filesystem::path& filePath, std::string& error);
    // A snapshot named after the local time, "yy-MM-dd_HHmmss.png", in the working folder.
    SaveResult CaptureNow(std::string& error);
    static std::string CaptureFileName();
};

// What the bake did with one text.
struct BakedText {
    std::string text;
    std::string fileName;  // the name given, inside the target folder
    bool written = false;
    std::string error;  // why it was not
};

// The safe names of the files for `texts`, in order: a character other than a letter, a digit, a
// space, "-", "_" or "." becomes "_" (one for each character of the text, not for each byte); a run of
// dots, and a dot at either end, become "_", so no ".." survives and no name is hidden or "."; an
// empty name is "_"; a long one is cut. Two texts that come to the same name get "_2", "_3", ... in
// their order. Each name ends in ".png".
std::vector<std::string> SafeFileNames(const std::vector<std::string>& texts);
std::string SafeFileStem(std::string_view text);

// Bakes each text through a label into one PNG each under a target folder, on the frame loop.
class TextBaker : public Runtime::Component {
public:
    // How often a long bake says how far it has got.
    static constexpr std::size_t ProgressEvery = 25;

    Runtime::Ref<Baker> _baker;
    Runtime::Ref<Runtime::Text> _targetTmp;
    std::filesystem::path _targetFolder;
    std::vector<std::string> _stringsToBake;
    // Where the bake's lines go (the platform log unless set), and its errors.
    std::function<void(const std::string&)> report;
    std::function<void(const std::string&)> reportError;

    // Starts the sequence; it runs on the frame loop. The returned task ends when it has.
    Runtime::Task<> StartBaking();

    bool IsDone() const { return _done; }
    // False once something failed: the folder, a file (which stops the bake) or a picture that could
    // not be rendered (that text is skipped).
    bool Succeeded() const { return _succeeded; }
    const std::vector<BakedText>& Results() const { return _results; }

private:
    Runtime::Task<> Bake();
    void Report(const std::string& line) const;
    void ReportError(const std::string& line);

    std::vector<BakedText> _results;
    bool _done = false;
    bool _succeeded = true;
};

}  // namespace Tarnwick::Spades::Baker
