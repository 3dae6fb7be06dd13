#pragma once
// Switches of the debug menu that change the rules of play.

class Cheats {
  public:
    Cheats() = delete;
    static inline bool alwaysPerfect = false;  // every landing counts as perfect
    static inline bool godmode = false;
    static inline bool noAds = false;  // rewards that cost an ad are granted at once
};
