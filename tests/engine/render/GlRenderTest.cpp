#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

std::shared_ptr<Material> Unlit(const Color& c) {
    // Opaque queue, so it neither blends nor depends on the light.
    auto m = Material::Create("Wakeflip/Arrow", c);
    return m;
}

TEST_F(GlTest, ForwardIsIntoTheScreenAndPlusXIsOnTheRight) {
    MakeCamera({0, 0, 0}, Color::black());
    MakeBox({0, 0, 5}, Unlit(Color::red()));
    MakeBox({0, 0, -5}, Unlit(Color::green()), 3.0f);  // behind: must not show
    MakeBox({1.2f, 0, 5}, Unlit(Color::blue()), 0.5f);
    Step();
    EXPECT_TRUE(Near(Center(), Color::red()));
    EXPECT_TRUE(Near(Pixel(kW / 2 + 20, kH / 2), Color::blue()));
    EXPECT_TRUE(Near(Pixel(kW / 2 - 20, kH / 2), Color::black()));
    EXPECT_TRUE(Near(Pixel(2, 2), Color::black()));
}

}  // namespace
}  // namespace render_test
