#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "runtime/backend/SdlRenderer.h"
#include "runtime/render/Texture.h"

using namespace Runtime;
using BackendTest::ListBuilder;
using BackendTest::Rgba;

namespace {

struct Fixture {
    BackendTest::SoftwareTarget target{16, 16};
    SdlRenderer renderer{target.Renderer()};
    std::shared_ptr<Texture> texture = Texture::Create("Card", 2, 2);

    Fixture() { texture->Fill(Color(1, 0, 0)); }

    // Draws one quad of the texture over the whole target, `frames` times.
    void Draw(const std::shared_ptr<const Texture>& t, int frames = 1) {
        ListBuilder b(16, 16);
        b.Quad({0, 0, 16, 16}, Color::White(), t);
        for (int i = 0; i < frames; ++i) renderer.Draw(b.list);
    }
    Rgba Centre() const { return Rgba::Of(target.PixelAt(8, 8)); }
};

}  // namespace

TEST(TextureUpload, AgainOnlyWhenTheVersionChanges) {
    Fixture f;
    f.Draw(f.texture, 3);
    EXPECT_EQ(f.renderer.GetStats().uploads, 1u);
    EXPECT_TRUE(f.Centre().Near({255, 0, 0, 255}));

    f.texture->Fill(Color(0, 0, 1));
    f.Draw(f.texture, 2);
    EXPECT_EQ(f.renderer.GetStats().uploads, 2u);
    EXPECT_TRUE(f.Centre().Near({0, 0, 255, 255})) << f.Centre();

    // A glyph atlas grows: a texture of the new size, once.
    f.texture->Resize(4, 4);
    f.texture->Fill(Color(0, 1, 0));
    f.Draw(f.texture, 2);
    EXPECT_EQ(f.renderer.GetStats().uploads, 3u);
    EXPECT_TRUE(f.Centre().Near({0, 255, 0, 255})) << f.Centre();
    EXPECT_EQ(f.renderer.GetStats().cachedTextures, 1);

    // A lost device: the same version is uploaded again.
    f.renderer.InvalidateTextures();
    f.Draw(f.texture);
    EXPECT_EQ(f.renderer.GetStats().uploads, 4u);
}

TEST(TextureUpload, ForgetsTexturesThatAreGoneOrLongUnused) {
    Fixture f;
    auto dropped = Texture::Create("Dropped", 1, 1);
    f.Draw(dropped);
    f.Draw(f.texture, 58);
    EXPECT_EQ(f.renderer.GetStats().cachedTextures, 2);
    dropped.reset();
    f.Draw(f.texture);  // the 60th frame looks
    EXPECT_EQ(f.renderer.GetStats().cachedTextures, 1);

    // Still alive but not drawn for a long while: released, and uploaded again when it comes back.
    auto idle = Texture::Create("Idle", 1, 1);
    f.Draw(idle);
    const auto uploads = f.renderer.GetStats().uploads;
    f.Draw(f.texture, static_cast<int>(SdlRenderer::ForgetAfterFrames) + 60);
    EXPECT_EQ(f.renderer.GetStats().cachedTextures, 1);
    f.Draw(idle);
    EXPECT_EQ(f.renderer.GetStats().uploads, uploads + 1);
}
