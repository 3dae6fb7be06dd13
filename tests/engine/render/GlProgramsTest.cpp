#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

// Each program the backend builds keeps its share of the driver's memory for good, so only what a
// frame draws with is built, and a program met for the first time mid-frame still draws right.
TEST_F(GlTest, ProgramsAreBuiltAtTheirFirstDrawAndDrawRightThen) {
    const int atStart = gl->programsBuilt();  // the few nearly every frame draws with
    EXPECT_GE(atStart, 1);
    EXPECT_LE(atStart, 4);
    MakeCamera({0, 0, 0}, Color::black());
    MakeBox({-0.8f, 0, 5}, Material::Create("Wakeflip/Arrow", Color::red()), 0.6f);
    Step();
    EXPECT_EQ(gl->programsBuilt(), atStart + 1);
    EXPECT_TRUE(Near(Pixel(kW / 2 - 13, kH / 2), Color::red()));
    // The same kind again builds nothing; another kind in the same frame builds its own.
    MakeBox({0.8f, 0, 5}, Material::Create("Wakeflip/Arrow", Color::blue()), 0.6f);
    MakeBox({0, 1.2f, 5}, Material::Create("Wakeflip/Unlit", Color::green()), 0.6f);
    Step();
    EXPECT_EQ(gl->programsBuilt(), atStart + 2);
    EXPECT_TRUE(Near(Pixel(kW / 2 - 13, kH / 2), Color::red()));
    EXPECT_TRUE(Near(Pixel(kW / 2 + 13, kH / 2), Color::blue()));
    EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2 + 20), Color::green()));
    Step();
    EXPECT_EQ(gl->programsBuilt(), atStart + 2);
}

}  // namespace
}  // namespace render_test
