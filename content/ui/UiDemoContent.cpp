#include "content/ui/UiDemoContent.h"

#include <algorithm>

#include "content/boats/BoatCatalogue.h"
#include "content/ui/GameSprites.h"

namespace content {

engine::UiDemoContent MakeUiDemoContent() {
    AddGameSprites();
    engine::UiDemoContent out;
    out.icons = {"boat", "gear", "cart", "gift", "calendar", "clock", "video", "trophy"};
    out.buildModel = []() -> engine::GameObject* {
        const auto& boats = BoatTemplates();
        if (boats.empty()) return nullptr;
        // A speedboat shows the paint and the spin best; the first boat when there is none.
        auto it = std::find_if(boats.begin(), boats.end(),
                               [](const auto& t) { return t->data.kind == HullKind::Speedboat; });
        return (it != boats.end() ? *it : boats.front())->Instantiate();
    };
    return out;
}

}  // namespace content
