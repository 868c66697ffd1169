/*
 * Bakes a list of texts into PNG files, one text a frame. StartBaking clears what an earlier run
 * left and returns the Bake coroutine, which makes the folder, settles all the file names, then
 * for each text sets the label, waits for the end of the frame and has the Baker save that frame's
 * draw list. Progress and errors go to two callbacks or, where these are unset, to the platform
 * log, and an error also marks the whole run as failed. The file name functions work on strings
 * alone and do not look at the disk.
 */
#include "devtools/baker/TextBaker.h"

#include <set>
#include <system_error>

#include <fmt/format.h>

#include "runtime/backend/Screenshot.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"

namespace Tarnwick::Spades::Baker {

namespace {

// Long enough for any caption, well under the file systems' 255 bytes with a suffix and ".png".
constexpr std::size_t MaxStemLength = 120;

bool KeptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

// --- Baker ---

Baker::SaveResult Baker::SaveTextureToFile(const std::filesystem::path& filePath, std::string& error) {
    const auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList(), _targetTexture.width,
                                                   _targetTexture.height);
    if (!image) {
        error = "the frame could not be rendered";
        return SaveResult::NotRendered;
    }
    if (!image->SavePng(filePath)) {
        error = "cannot write " + filePath.string();
        return SaveResult::NotWritten;
    }
    return SaveResult::Written;
}

std::string Baker::CaptureFileName() {
    // The clock is read once, so all parts of the name belong to the same moment. Names differ by
    // the second: another capture within the same second gets the same name and replaces the
    // first.
    const Runtime::DateTime now = Runtime::WallClock::Current()->Now();
    return fmt::format("{:02}-{:02}-{:02}_{:02}{:02}{:02}.png", now.Year() % 100, now.Month(), now.Day(), now.Hour(),
                       now.Minute(), now.Second());
}

Baker::SaveResult Baker::CaptureNow(std::string& error) { return SaveTextureToFile(CaptureFileName(), error); }

// --- File names ---

std::string SafeFileStem(std::string_view text) {
    std::string stem;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (KeptAsIs(c)) {
            stem += static_cast<char>(c);
            continue;
        }
        // An "é" (bytes C3 A9) gives one "_", as its second byte is skipped below; a stray
        // continuation byte, being under C0, gets a "_" of its own.
        stem += '_';
        // One "_" for a whole character: the continuation bytes of a UTF-8 sequence go with its lead.
        if (c >= 0xC0)
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
    // The stem is plain ASCII by now, so a cut at any byte splits no character. The cut comes
    // before the dot pass because it may leave a dot at the end; that pass never makes the name
    // longer.
    if (stem.size() > MaxStemLength) stem.resize(MaxStemLength);
    // No run of dots, and no dot at either end: nothing reads as "..", ".", a hidden name, or ends up
    // as "..png".
    std::string safe;
    for (std::size_t i = 0; i < stem.size();) {
        if (stem[i] != '.') {
            safe += stem[i++];
            continue;
        }
        std::size_t run = 1;
        while (i + run < stem.size() && stem[i + run] == '.') ++run;
        const bool atEdge = i == 0 || i + run == stem.size();
        // With one character written for each run, "..a.b." becomes "_a.b_".
        safe += run > 1 || atEdge ? '_' : '.';
        i += run;
    }
    return safe.empty() ? "_" : safe;
}

std::vector<std::string> SafeFileNames(const std::vector<std::string>& texts) {
    std::vector<std::string> names;
    std::set<std::string> used;
    for (const auto& text : texts) {
        const std::string stem = SafeFileStem(text);
        std::string name = stem;
        // Each candidate is checked against all the names given so far, not just against equal
        // stems: "Ace_2", "Ace", "Ace" become "Ace_2", "Ace" and "Ace_3".
        for (int suffix = 2; used.count(name) != 0; ++suffix) name = stem + "_" + std::to_string(suffix);
        used.insert(name);
        names.push_back(name + ".png");
    }
    return names;
}

// --- TextBaker ---

void TextBaker::Report(const std::string& line) const {
    if (report)
        report(line);
    else
        Runtime::PlatformLog::Info(line);
}

void TextBaker::ReportError(const std::string& line) {
    _succeeded = false;
    if (reportError)
        reportError(line);
    else
        Runtime::PlatformLog::Error(line);
}

Runtime::Task<> TextBaker::StartBaking() {
    _done = false;
    _succeeded = true;
    _results.clear();
    return Bake();
}

Runtime::Task<> TextBaker::Bake() {
    Report("Starting to bake...");
    for (int i = 0; i < 2; ++i) {
        auto frame = Runtime::EndOfFrame();
        co_await frame;
    }

    std::error_code failure;
    std::filesystem::create_directories(_targetFolder, failure);
    // A folder that is already there counts as success. When no error is reported, the path is
    // still checked to be a folder.
    if (failure || !std::filesystem::is_directory(_targetFolder)) {
        ReportError("Cannot make the target folder " + _targetFolder.string() + ": " +
                    (failure ? failure.message() : std::string("a file of that name is in the way")));
        _done = true;
        co_return;
    }

    // Settled for the whole list before the first file is written, so names[i] belongs to text i
    // and depends on the texts alone, not on what the folder holds.
    const std::vector<std::string> names = SafeFileNames(_stringsToBake);
    const std::size_t total = _stringsToBake.size();
    for (std::size_t i = 0; i < total; ++i) {
        const std::string& text = _stringsToBake[i];
        Report("Baking " + text);
        if (Runtime::Text* label = _targetTmp.Get()) label->SetText(text);
        // The label is drawn with its new text at the end of this frame.
        auto drawn = Runtime::EndOfFrame();
        co_await drawn;

        BakedText result;
        result.text = text;
        result.fileName = names[i];
        const std::filesystem::path path = _targetFolder / names[i];
        // A link left in the folder would carry the write somewhere else.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, failure))) {
            result.error = path.string() + " is a link; nothing is written through it";
            _results.push_back(result);
            ReportError("Stopped: " + result.error);
            _done = true;
            co_return;
        }
        Baker* baker = _baker.Get();
        if (!baker) {
            result.error = "no baker to render with";
            _results.push_back(result);
            ReportError("Stopped: " + result.error);
            _done = true;
            co_return;
        }
        std::string error;
        const Baker::SaveResult saved = baker->SaveTextureToFile(path, error);
        result.written = saved == Baker::SaveResult::Written;
        result.error = error;
        // Recorded before the outcome is judged, so the results also hold a text that was skipped
        // or that stopped the bake. Texts after a stop have no entry.
        _results.push_back(result);
        if (saved == Baker::SaveResult::Written) {
            Report("  -> " + path.string());
        } else if (saved == Baker::SaveResult::NotRendered) {
            // A frame that cannot be rendered costs only its own text and the loop goes on, though
            // the run counts as failed; a failed write ends the loop.
            ReportError("Skipped \"" + text + "\": " + error);
        } else {
            ReportError("Stopped at \"" + text + "\": " + error);
            _done = true;
            co_return;
        }
        // With 60 texts this speaks after 25 and 50. With 50 it speaks only after 25, since the
        // last text is left to the closing line, and with 25 or fewer not at all.
        if (total > ProgressEvery && (i + 1) % ProgressEvery == 0 && i + 1 < total)
            Report("Baked " + std::to_string(i + 1) + " of " + std::to_string(total));
    }
    Report("Done baking!");
    _done = true;
}

}  // namespace Tarnwick::Spades::Baker
