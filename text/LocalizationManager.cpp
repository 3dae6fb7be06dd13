/*
 * Keeps one manager alive across scenes and turns a JSON word list into the dictionary that label
 * look-ups read. Awake settles which instance stays, then Start reads the list through AssetFolder
 * and passes its text to LoadFromJson, which builds a fresh dictionary and sets isReady. Keys go
 * through Lower both when stored and when looked up, so the two sides must keep using the same
 * folding.
 */
#include "text/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "text/detail/AssetFolder.h"

namespace {

std::string Lower(std::string s) {
    // Keys are English; bytes of other scripts pass through unchanged.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not expanded again and the loop ends.
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

}  // namespace

void LocalizationManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
}

void LocalizationManager::Start() {
    LoadLocalizedText(fileName);
}

void LocalizationManager::LoadLocalizedText(const std::string& name) {
    const std::string resource = "Localization/" + name;
    std::optional<std::string> text = text::detail::AssetFolder::ReadText(resource);
    if (!text) {
        engine::Log::Error("Localization: cannot load \"", resource, "\"; labels show \"", missingTextString,
                           "\"");
        // An empty dictionary is not the same as none: GetLocalizedValue answers missingTextString
        // for the first and the lower-cased key for the second.
        localizedText.emplace();
        isReady = true;
        return;
    }
    LoadFromJson(*text, resource);
}

void LocalizationManager::LoadFromJson(const std::string& json, const std::string& sourceName) {
    std::unordered_map<std::string, std::string> dict;
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // catches before a member is read.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        engine::Log::Error("Localization: \"", sourceName, "\" is not a word list ({\"items\": [...]})");
    } else {
        size_t index = 0;
        for (const auto& item : doc["items"]) {
            if (!item.is_object() || !item.contains("key") || !item.contains("value") ||
                !item["key"].is_string() || !item["value"].is_string()) {
                engine::Log::Warning("Localization: \"", sourceName, "\" item ", index,
                                     " needs string members key and value; skipped");
            } else {
                std::string key = Lower(item["key"].get<std::string>());
                // "Play" and "PLAY" both become "play"; emplace leaves the stored entry alone and
                // returns false for the second.
                if (!dict.emplace(key, item["value"].get<std::string>()).second)
                    engine::Log::Warning("Localization: \"", sourceName, "\" repeats the key \"", key,
                                         "\" (keys ignore case); the first one is kept");
            }
            // Skipped items count too, so the index in a warning is the zero-based place in the
            // array.
            ++index;
        }
    }
    engine::Log::Info("Data loaded, dictionary contains : ", dict.size(), " entries");
    // The old dictionary is replaced whole, even after a failed parse, so words of an earlier list
    // do not linger.
    localizedText = std::move(dict);
    isReady = true;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key,
                                                   const std::vector<std::string>& vars) const {
    std::string k = Lower(key);
    if (!localizedText) return k;
    auto it = localizedText->find(k);
    if (it == localizedText->end()) return missingTextString;
    std::string value = it->second;
    // Filled in index order over the growing text, so a "{1}" inside vars[0] is itself filled on
    // the next pass. A placeholder without an entry in vars stays as written.
    for (size_t i = 0; i < vars.size(); ++i)
        ReplaceAll(value, "{" + std::to_string(i) + "}", vars[i]);
    return value;
}
