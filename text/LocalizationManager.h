#pragma once
// Loads the key-value word list "Localization/<fileName>" from the packaged resources and answers
// look-ups for scene labels. One instance survives scene loads; a second one destroys its object.
//
// Word list: {"items": [{"key": "...", "value": "..."}, ...]}. Keys are matched without regard to
// case (lower-cased on both sides), unlike the built-in word table.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

class LocalizationManager : public engine::Component {
  public:
    static inline engine::Ref<LocalizationManager> instance;

    void Awake() override;
    void Start() override;

    // Replaces the dictionary with the list in "Localization/" + fileName. A missing or damaged list
    // is logged and leaves an empty dictionary, so labels show missingTextString instead of waiting.
    void LoadLocalizedText(const std::string& fileName);
    // Parses a word list already read; exposed so the same rules apply to any source of the text.
    void LoadFromJson(const std::string& json, const std::string& sourceName);
    bool IsReady() const { return isReady; }
    // The value of `key` with "{0}", "{1}", ... replaced by vars in order. Before any list is loaded,
    // the lower-cased key itself; for an unknown key, missingTextString.
    std::string GetLocalizedValue(const std::string& key, const std::vector<std::string>& vars = {}) const;

    bool isReady = false;
    std::optional<std::unordered_map<std::string, std::string>> localizedText;
    std::string missingTextString = "Localized text not found";
    std::string fileName = "enUS.json";
};
