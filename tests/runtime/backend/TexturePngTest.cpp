#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"
#include "tests/runtime/io/TempFolder.h"

using namespace Runtime;

namespace {
struct CapturedErrors {
    std::vector<std::string> lines;
    PlatformLog::Sink previous;
    CapturedErrors() {
        previous = PlatformLog::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~CapturedErrors() { PlatformLog::SetSink(std::move(previous)); }
};
}  // namespace

TEST(TexturePng, KeepsEveryPixelAndItsAlphaThroughAFile) {
    RuntimeTests::TempFolder folder;
    auto texture = Texture::Create("Art", 3, 2);
    texture->SetPixel(0, 0, 0xFF0000FFu);  // opaque red, top-left
    texture->SetPixel(2, 0, 0x80FF0000u);  // half-transparent blue
    texture->SetPixel(1, 1, 0x00000000u);
    texture->SetPixel(2, 1, 0xFF10E020u);
    const auto path = folder.Path() / "art.png";
    ASSERT_TRUE(texture->SavePng(path));
    const auto loaded = Texture::LoadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_EQ(loaded->Pixels(), texture->Pixels());
    EXPECT_EQ(loaded->Name(), "art.png");
}

TEST(TexturePng, MissingOrBrokenFilesAreNullWithTheFileNamed) {
    RuntimeTests::TempFolder folder;
    const auto broken = folder.Path() / "broken.png";
    std::ofstream(broken) << "not a picture";
    for (const auto& path : {folder.Path() / "missing.png", broken}) {
        CapturedErrors errors;
        EXPECT_EQ(Texture::LoadPng(path), nullptr);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(path.string()), std::string::npos) << errors.lines[0];
    }
    CapturedErrors errors;
    EXPECT_FALSE(Texture::Create("Art", 1, 1)->SavePng(folder.Path() / "no-such-folder" / "art.png"));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("no-such-folder"), std::string::npos) << errors.lines[0];
}
