/*
 * Decodes the switch service's reply and copies it into the switches in Const. Decode checks the
 * whole reply and returns either a complete ServerData or none with a reason; Apply then reads
 * only the status values. The helpers share one convention: they return false after writing the
 * reason, and the error pointer may be null.
 */
#include "ads/ServerData.h"

#include <nlohmann/json.hpp>

#include "ads/Const.h"
#include "ads/detail/DecimalText.h"

namespace {

using nlohmann::json;

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// An absent member is fine and leaves out as it was; only a member of another type fails.
bool ReadString(const json& obj, const char* key, std::string& out, std::string* error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(error, std::string("\"") + key + "\" is not a string");
    out = it->get<std::string>();
    return true;
}

bool IntegerText(const std::string& s) {
    return ads_detail::ParseDecimalInt(s).has_value();
}

// Compares the number, not the text, so "1", " 1 " and "+1" all count as on; text that is no
// integer compares unequal.
bool IsOne(const std::string& s) {
    return ads_detail::ParseDecimalInt(s) == 1;
}

}  // namespace

std::optional<ServerData> ServerData::Decode(std::string_view body, std::string* error) {
    json outer = json::parse(body.begin(), body.end(), nullptr, false);
    if (outer.is_discarded() || !outer.is_string()) {
        Fail(error, "reply is not a JSON string");
        return std::nullopt;
    }
    // A reference into outer, which must outlive it.
    const std::string& inner = outer.get_ref<const std::string&>();
    json obj = json::parse(inner, nullptr, false);
    if (obj.is_discarded() || !obj.is_object()) {
        Fail(error, "reply's text is not a JSON object");
        return std::nullopt;
    }
    ServerData d;
    if (!ReadString(obj, "gameid", d.gameid, error) || !ReadString(obj, "gamename", d.gamename, error) ||
        !ReadString(obj, "platid", d.platid, error) || !ReadString(obj, "platname", d.platname, error) ||
        !ReadString(obj, "Versionnumber", d.Versionnumber, error))
        return std::nullopt;
    if (auto it = obj.find("status"); it != obj.end()) {
        if (!it->is_string() || !IntegerText(it->get<std::string>())) {
            Fail(error, "\"status\" is not an integer text");
            return std::nullopt;
        }
        d.status = it->get<std::string>();
    }
    if (auto it = obj.find("data"); it != obj.end()) {
        if (!it->is_object()) {
            Fail(error, "\"data\" is not an object");
            return std::nullopt;
        }
        std::map<std::string, PlatData> placements;
        for (auto p = it->begin(); p != it->end(); ++p) {
            const json& v = p.value();
            // find is called on objects only; for another type st is the end iterator, and the
            // test below refuses the placement.
            auto st = v.is_object() ? v.find("status") : v.end();
            if (!v.is_object() || st == v.end() || !st->is_string() || !IntegerText(st->get<std::string>())) {
                Fail(error, "placement \"" + p.key() + "\" has no integer status");
                return std::nullopt;
            }
            placements[p.key()] = PlatData{st->get<std::string>()};
        }
        d.data = std::move(placements);
    }
    return d;
}

// With status "1" and data {"1002":{"status":"0"}}, adShow turns true, permanent_banner turns
// false, and forceToExit and autoVedio keep their values.
void ServerData::Apply() const {
    if (!status || !IsOne(*status)) return;
    Const::adShow = true;
    if (!data) return;
    auto set = [this](const char* id, bool& sw) {
        auto it = data->find(id);
        if (it != data->end()) sw = IsOne(it->second.status);
    };
    set(kPermanentBanner, Const::permanent_banner);
    set(kForceExit, Const::forceToExit);
    set(kAutoVideo, Const::autoVedio);
}
