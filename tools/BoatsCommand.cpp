// "boats": lists the boat catalogue as the shop and the race see it, so a designer can check prices,
// unlocks, powers and drawing cost at a glance.

#include <cstdio>
#include <string>
#include <vector>

#include "boats/ShipSkin.h"
#include "content/boats/BoatCatalogue.h"
#include "core/ChallengeType.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "tools/ToolRegistry.h"

namespace {

// Adds up the meshes of the filters under root. A mesh shared by two filters counts twice, and a
// filter without a mesh adds nothing.
int Triangles(const engine::Transform* root) {
    if (!root) return 0;
    int n = 0;
    for (auto* f : root->gameObject()->GetComponentsInChildren<engine::MeshFilter>(true))
        if (f->sharedMesh) n += f->sharedMesh->triangleCount();
    return n;
}

int Run(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "boats: takes no arguments\n");
        return 2;
    }
    std::printf("%-22s %-18s %-28s %9s %9s %4s  %s\n", "name", "title", "unlock", "tris high", "tris low",
                "fans", "powers");
    for (const ShipSkinEntry& e : content::BoatCatalogue()) {
        const ShipSkin& rec = *e.skin;
        // The price text is only a default: a boat with both a price and a challenge shows the
        // challenge alone. A price of 0 or less reads as free.
        std::string unlock = rec.price > 0 ? std::to_string(rec.price) + " gems" : "free";
        if (rec.challengeType != ChallengeType::None)
            unlock = std::string(ChallengeTypeName(rec.challengeType)) + " " +
                     BoatPower::FormatValue(static_cast<float>(rec.challengeValue));
        if (rec.isSecret) unlock += " (secret)";
        // Triangles and fans are read from a built copy, while the title, unlock and powers come
        // from the catalogue record. If no copy is made, the three counts print as 0 and the row
        // still appears.
        ShipSkin* built = rec.Instantiate(nullptr);
        std::string powers;
        for (const BoatPower& p : rec.powers)
            powers += (powers.empty() ? "" : "; ") + p.GetDescription();
        std::printf("%-22s %-18s %-28s %9d %9d %4zu  %s\n", e.name.c_str(), rec.shipTitle.c_str(),
                    unlock.c_str(), built ? Triangles(built->highDetailGraphics) : 0,
                    built ? Triangles(built->lowDetailGraphics) : 0, built ? built->fans.size() : 0,
                    powers.c_str());
        // Must follow the printf, which still reads the copy's graphics and fans.
        if (built) engine::Object::Destroy(built->gameObject());
    }
    // Done after the loop, when no built copy is in use any more.
    engine::Engine::Get().Reset();
    return 0;
}

tools::ToolRegistrar reg{{"boats", "", "lists every boat model: unlock, powers, triangles, fans", &Run}};

}  // namespace
