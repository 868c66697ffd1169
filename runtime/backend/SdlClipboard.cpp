/*
 * Keeps a mutex-guarded copy of the last text read or written, so that other threads get an answer
 * without calling SDL.
 */
#include "runtime/backend/SdlClipboard.h"

#include <memory>

#include <SDL2/SDL.h>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {
// Without a loop there is no other thread the window could belong to.
bool OnWindowThread() { return FrameLoop::TryCurrent() == nullptr || FrameLoop::IsMainThread(); }

void WriteToSystem(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        PlatformLog::Warning(std::string("Cannot write to the system clipboard: ") + SDL_GetError());
}
}  // namespace

std::string SdlClipboard::GetText() const {
    if (!OnWindowThread()) {
        std::lock_guard lock(_mutex);
        return _lastSeen;
    }
    // SDL hands over a buffer the caller must free, so it is copied first. The lock is taken only
    // after the SDL call, so a slow system clipboard does not hold up other threads.
    char* raw = SDL_GetClipboardText();
    std::string text = raw ? raw : "";
    SDL_free(raw);
    std::lock_guard lock(_mutex);
    _lastSeen = text;
    return text;
}

// The copy is updated before the write, so other threads read the new text even while a posted
// write is waiting.
void SdlClipboard::SetText(std::string text) {
    {
        std::lock_guard lock(_mutex);
        _lastSeen = text;
    }
    if (OnWindowThread()) {
        WriteToSystem(text);
        return;
    }
    auto shared = std::make_shared<std::string>(std::move(text));
    FrameLoop::PostToMainThread([shared] { WriteToSystem(*shared); });
}

}  // namespace Runtime
