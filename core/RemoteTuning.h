#pragma once
// Remote tuning: once per launch Var::GetRemoteSettings waits briefly for the remote configuration
// and copies every key it knows into its Var field (the sequence itself is defined in
// RemoteTuning.cpp, beside this). A key that is absent, or whose value does not fit the field's
// type, leaves the field as it was; a value outside the key's range is taken at the nearest end.

class RemoteTuning {
  public:
    RemoteTuning() = delete;

    // Tells the remote configuration which keys the game reads, their kinds and ranges (the table
    // in RemoteTuning.cpp). Call before it fetches, so a reply is judged before it replaces the cache.
    static void InstallRules();

    // The version of the tuning set, shown by the debug menu's version panel; remote key
    // "settings_version". Kept here because the debug menu sits above the game core.
    static inline int settingsVersion = 1;
};
