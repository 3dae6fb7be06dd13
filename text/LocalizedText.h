#pragma once
// Fills a scene label from the packaged word list once the list has loaded. Code may also set a
// text by key at any time; before the list is ready the request is kept and applied when it is.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LocalizedText : public engine::Component {
  public:
    std::string key;  // set on the label in the scene

    void Awake() override;
    void Start() override;

    // Shows the value of inputText (a key) with its placeholders filled; at once when the list is
    // ready and the label known, else when the start sequence gets there.
    void SetText(const std::string& inputText, const std::vector<std::string>& vars = {});

    std::string targetText;

  private:
    engine::Ref<engine::Text> text;
    std::vector<std::string> targetVars;
};
