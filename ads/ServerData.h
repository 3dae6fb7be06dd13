#pragma once
// The publisher's switch service reply. Its body is a JSON string literal whose text is the JSON
// object below, so it is decoded twice. Every value is a string; status values hold integers.

#include <map>
#include <optional>
#include <string>
#include <string_view>

struct PlatData {
    std::string status;  // "1" = on
};

struct ServerData {
    std::string gameid;
    std::string gamename;
    std::string platid;
    std::string platname;
    std::optional<std::string> status;                    // "1": advertising is on for this game and platform
    std::optional<std::map<std::string, PlatData>> data;  // placement id -> switch
    std::string Versionnumber;

    // Placements the game reads.
    static constexpr const char* kPermanentBanner = "1002";
    static constexpr const char* kForceExit = "1011";
    static constexpr const char* kAutoVideo = "1014";

    // None, with the reason in `error`, unless the body is the twice-encoded form with the expected
    // member types and every status text is an integer. Members the game does not know are skipped.
    static std::optional<ServerData> Decode(std::string_view body, std::string* error = nullptr);

    // Sets the switches in Const from a decoded reply. A top-level status other than 1 changes
    // nothing; an absent placement leaves its switch as it was.
    void Apply() const;
};
