#include "text/LocalizedText.h"

#include "engine/sequence/Sequence.h"
#include "text/LocalizationManager.h"

namespace {

bool ManagerReady() {
    return LocalizationManager::instance && LocalizationManager::instance->IsReady();
}

engine::Sequence FillWhenReady(LocalizedText* self, engine::Ref<engine::Text>* label, std::string* target,
                               std::vector<std::string>* vars) {
    // The manager loads in its own Start, which may run after ours: wait for it frame by frame.
    while (!ManagerReady())
        co_await engine::NextFrame();
    if (!*label) co_return;
    (*label)->text = LocalizationManager::instance->GetLocalizedValue(self->key);
    if (!target->empty()) (*label)->text = LocalizationManager::instance->GetLocalizedValue(*target, *vars);
}

}  // namespace

void LocalizedText::Awake() {
    text = GetComponent<engine::Text>();
}

void LocalizedText::Start() {
    if (!text) text = GetComponent<engine::Text>();
    // The sequence belongs to this component and ends with it, so pointers to its members are safe.
    engine::StartSequence(this, FillWhenReady(this, &text, &targetText, &targetVars));
}

void LocalizedText::SetText(const std::string& inputText, const std::vector<std::string>& vars) {
    if (ManagerReady() && text) {
        text->text = LocalizationManager::instance->GetLocalizedValue(inputText, vars);
        return;
    }
    targetText = inputText;
    targetVars = vars;
}
