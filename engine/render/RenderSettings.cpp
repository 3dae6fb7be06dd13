/*
 * Holds the scene's fog and ambient values as statics; Reset repeats the initialisers below, so a
 * default has to be changed in both places.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
Color RenderSettings::ambientLight{0.35f, 0.35f, 0.4f, 1.0f};

void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.35f, 0.35f, 0.4f, 1.0f};
}

}  // namespace engine
