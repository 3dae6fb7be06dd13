/*
 * Fills one boat card and keeps its look in step with the player's boats and gems. Setup stores
 * the boat, and its Refresh builds the model copy once; later refreshes reuse that copy and redo
 * the texts, background and texture. LateUpdate then fades the copy's materials with the card and
 * its parent panel.
 */
#include "economy/UIShipSkin.h"

#include "boats/ShipSkin.h"
#include "core/Var.h"
#include "economy/ShopMenu.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void UIShipSkin::Awake() {
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
}

// The second shader is the one that stays, and the queue is set after both so that it is the final
// value. Inactive children are included, so parts switched on later look the same.
void UIShipSkin::PrepareModel(engine::GameObject* model, const std::string& firstShader, const std::string& lastShader) {
    if (!model) return;
    auto first = engine::Shader::Find(firstShader);
    auto last = engine::Shader::Find(lastShader);
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
        for (engine::Material* m : r->materials()) {
            if (!m) continue;
            m->setShader(first);
            m->setShader(last);
            m->setRenderQueue(engine::RenderQueue::Geometry);
        }
}

// Meant for one call per card: a second one would keep the first model, because Refresh builds
// only while graphics_ is empty, and would add its power lines to the old ones.
void UIShipSkin::Setup(ShipSkin* newSkin) {
    skin = newSkin;
    Refresh();
    if (!skin || !powerDescTemplate || !powerDescriptionHolder) return;
    for (const BoatPower& power : skin->powers)
        if (power.type != BoatPower::Type::None) powerDescTemplate(powerDescriptionHolder->gameObject(), power);
}

void UIShipSkin::Refresh() {
    if (!skin) return;
    // graphics_ is set only after a copy was made, so a failed Instantiate is tried again on the
    // next Refresh.
    if (!graphics_ && graphicsHolder) {
        if (ShipSkin* copy = skin->Instantiate(nullptr)) {
            engine::GameObject* model = copy->gameObject();
            model->transform().setLocalScale(engine::Vector3::one() * skin->uiScale);
            PrepareModel(model, skinModelShader, unlitShader);
            engine::ModelView* view = graphicsHolder->GetComponent<engine::ModelView>();
            if (!view) view = graphicsHolder->AddComponent<engine::ModelView>();
            view_ = view;
            view->SetModel(model);
            graphics_ = model;
        }
        if (shine) shine->SetActive(true);
    }
    if (boatTitle) boatTitle->text = skin->shipTitle;
    if (boatDesc) boatDesc->text = skin->shipDescription;

    const bool owned = ShopMenu::IsOwned(skin->ModelName());
    // Gems equal to the price are enough: a boat for 300 is affordable with 300 and too dear with
    // 299.
    const bool affordable = ShopMenu::SoldForGems(*skin) && Var::secondCurrency >= skin->price;
    for (auto* bg : {&normalBg, &lockedBg, &specialBg})
        if (*bg) (*bg)->SetActive(false);
    // Powers are tested first, so a special boat keeps its background whether owned or not.
    if (skin->HasPowers()) {
        look_ = Look::Special;
        if (specialBg) specialBg->SetActive(true);
    } else if (owned) {
        look_ = Look::Owned;
        if (normalBg) normalBg->SetActive(true);
    } else {
        look_ = affordable ? Look::Affordable : Look::TooDear;
        if (lockedBg) lockedBg->SetActive(true);
        if (lockedFrame) lockedFrame->SetSprite(affordable ? affordableLockedFrame : expensiveLockedFrame);
        if (lockedBgObj) lockedBgObj->color = affordable ? affordableBgColor : expensiveBgColor;
    }

    // A boat the player can neither use nor buy yet is shown dimmed.
    if (engine::GameObject* model = graphics_.get()) {
        const bool dimmed = !owned && !skin->HasPowers() && !affordable;
        const auto& texture = dimmed ? skin->disabledTexture : skin->activeTexture;
        for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
            for (engine::Material* m : r->materials())
                if (m) m->setMainTexture(texture);
    }
}

// Switching the effect off and on restarts it even if it was still active. Ownership must be
// recorded before this call, since Refresh asks ShopMenu for it.
void UIShipSkin::Unlock() {
    if (engine::GameObject* effect = buyEffect.get()) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
    Refresh();
}

void UIShipSkin::SetOnScreen(bool on) {
    onScreen_ = on;
    if (graphicsHolder && graphicsHolder->activeSelf() != on) graphicsHolder->SetActive(on);
}

void UIShipSkin::LateUpdate() {
    engine::GameObject* model = graphics_.get();
    if (!model || !parentCanvas) return;
    const float own = canvasGroup_ ? canvasGroup_->alpha : 1.0f;
    // The alphas multiply: 0.5 on the card and 0.8 on the parent give 0.4. A card without its own
    // group counts as 1.
    const float visibility = own * parentCanvas->alpha;
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
        for (engine::Material* m : r->materials())
            if (m) m->SetFloat("_Visibility", visibility);
}
