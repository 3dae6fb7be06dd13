/*
 * Creates a hidden window under each of two GL profiles, picked through an environment variable,
 * and draws one empty pass to prove that the backend works in both. The pass only clears to green,
 * so the first pixel read back tells whether drawing and reading reached the same target.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

TEST(Window, DesktopCoreFallbackDrawsToo) {
    for (bool core : {false, true}) {
        SCOPED_TRACE(core ? "GL 3.3 core" : "GLES 3.0");
        // Set before Window::Create, so that each round creates its window under the profile it
        // names.
        if (core)
            setenv("WAKEFLIP_GL", "core", 1);
        else
            unsetenv("WAKEFLIP_GL");
        WindowOptions o;
        o.hidden = true;
        o.width = o.height = 64;
        auto w = Window::Create(o);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->isGles(), !core);
        // Declared after the window it refers to, so it is destroyed first.
        GlRenderBackend gl(*w, 16, 16);
        ASSERT_TRUE(gl.ok());  // every built-in shader compiles under this profile
        CameraPass pass;
        pass.clearColor = Color(0, 1, 0);
        pass.viewportWidth = pass.viewportHeight = 16;
        gl.BeginFrame({});
        gl.DrawPass(pass);
        gl.EndFrame();
        std::vector<uint8_t> px;
        int pw, ph;
        ASSERT_TRUE(gl.ReadPixels(px, pw, ph));
        // Bytes 0 and 1 are the red and green of the first pixel; pure green gives 0 and 255.
        EXPECT_EQ(px[1], 255);
        EXPECT_EQ(px[0], 0);
    }
    // The environment belongs to the whole process, so the setting must not leak into later tests.
    unsetenv("WAKEFLIP_GL");
}

}  // namespace
