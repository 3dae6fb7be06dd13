#pragma once
// Switches of the debug menu. They live for the whole process; nothing saves them.

struct Cheats {
    static inline bool alwaysPerfect = false;  // every landing counts as perfect
    static inline bool godmode = false;
    static inline bool noAds = false;  // rewards that wait on a video are granted at once
};
