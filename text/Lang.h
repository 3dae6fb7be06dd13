#pragma once
// The built-in word table. Interface code asks for an English key ("FLIP BOOST") and shows what the
// table returns; the Chinese column is the one in use. Keys are case-sensitive.

#include <memory>
#include <string>
#include <unordered_map>

class Lang {
  public:
    // The one process-wide table, made on first use.
    static Lang& Instance();

    // The text of `key` in the selected column, or "404Nofund" for a key the table does not hold
    // (a visible marker, so a missing word is noticed on screen rather than shown blank).
    const std::string& getWord(const std::string& key) const;

    std::unordered_map<std::string, std::string> cn;
    std::unordered_map<std::string, std::string> eng;
    // Selects the Chinese column; nothing in the game changes it.
    bool isCn = true;

  private:
    Lang() { init(); }
    void init();
    static inline std::unique_ptr<Lang> _instance;
};
