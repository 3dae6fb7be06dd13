/*
 * Turns a save file's bytes into indented JSON and such JSON back into bytes. Dump reads the bytes
 * into an object graph and asks SaveCodec for each record type in turn; the first that accepts the
 * graph decides the layout. Parse goes the other way: the "record" name picks a parser, which
 * starts from a default record, overwrites the fields present in the text and hands the result to
 * SaveCodec::Encode. The helpers report bad input by throwing, and Parse turns that into nullopt
 * with a message. No state is kept between calls.
 */
#include "core/SaveJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/SaveCodec.h"
#include "engine/serial/NrbfReader.h"

using Json = nlohmann::ordered_json;

namespace {

// Thrown by the helpers below for well-formed JSON with unacceptable content. Parse catches it and
// copies the text to *error, so a helper must run inside Parse's try block.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Overload resolution prefers this to the template below for a std::string, so an empty string
// becomes null while other field types convert directly.
Json ToJson(const std::string& s) {
    return s.empty() ? Json(nullptr) : Json(s);
}
template <class T>
Json ToJson(const T& v) {
    return Json(v);
}

void FromJson(const Json& j, const std::string& name, bool& out) {
    if (!j.is_boolean()) throw Refused(name + " must be true or false");
    out = j.get<bool>();
}
// The value must be written as an integer: 50 is accepted, but 50.0 is stored as floating point
// and refused.
void FromJson(const Json& j, const std::string& name, int& out) {
    if (!j.is_number_integer()) throw Refused(name + " must be a whole number");
    auto v = j.get<int64_t>();
    // Values above INT64_MAX wrap in the signed read above: 18446744073709551615 becomes -1 and
    // would pass the range test below. Testing the unsigned value first stops that; negative
    // numbers are left to the next test.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        throw Refused(name + " is out of range");
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Refused(name + " is out of range");
    out = static_cast<int>(v);
}
// Whole numbers are accepted too, so 5 reads as 5.0.
void FromJson(const Json& j, const std::string& name, double& out) {
    if (!j.is_number()) throw Refused(name + " must be a number");
    out = j.get<double>();
}
void FromJson(const Json& j, const std::string& name, float& out) {
    double d = 0;
    FromJson(j, name, d);
    // Tested before the cast, because converting a double beyond float's range is undefined. 1e39,
    // for example, is refused, as the float limit is about 3.4e38.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        throw Refused(name + " is out of range");
    out = static_cast<float>(d);
}
void FromJson(const Json& j, const std::string& name, std::string& out) {
    if (j.is_null()) {
        out.clear();
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else {
        throw Refused(name + " must be text or null");
    }
}

Json Missions(const CurrentMissions& record) {
    Json list = Json::array();
    for (const auto& m : record.missions) {
        Json o;
        auto name = ChallengeTypeName(m.challenge);
        // A challenge value without a name is written as its number, so it survives a dump and a
        // later Parse, which takes either form.
        o["challenge"] = name.empty() ? Json(static_cast<int32_t>(m.challenge)) : Json(std::string(name));
        o["challangeCompleteValue"] = m.challangeCompleteValue;
        o["complete"] = m.complete;
        o["reward"] = m.reward;
        list.push_back(std::move(o));
    }
    return list;
}

// Returns a reference into doc, so doc must outlive the result. Every key is checked against known
// before the caller reads any value.
const Json& Fields(const Json& doc, std::initializer_list<const char*> known) {
    if (!doc.contains("fields") || !doc["fields"].is_object()) throw Refused("\"fields\" must be an object");
    const Json& fields = doc["fields"];
    for (const auto& [key, value] : fields.items()) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || key == k;
        if (!ok) throw Refused("unknown field \"" + key + "\"");
    }
    return fields;
}

std::vector<uint8_t> ParseSaveData(const Json& doc) {
    if (!doc.contains("fields") || !doc["fields"].is_object()) throw Refused("\"fields\" must be an object");
    const Json& fields = doc["fields"];
    SaveData record;
    size_t matched = 0;
    // The generic lambda picks the FromJson overload from each member's type. The contains test
    // must come first, since operator[] on a const object needs an existing key.
    record.ForEachField([&](const char* name, auto& field) {
        if (fields.contains(name)) {
            FromJson(fields[name], name, field);
            ++matched;
        }
    });
    // Keys in the object are unique, so equal counts mean each one matched a record field. With 3
    // keys and 2 matches, the slower second pass finds the stray key to name in the message.
    if (matched != fields.size()) {
        for (const auto& [key, value] : fields.items()) {
            bool known = false;
            record.ForEachField([&](const char* name, const auto&) { known = known || key == name; });
            if (!known) throw Refused("unknown field \"" + key + "\"");
        }
    }
    return SaveCodec::Encode(record);
}

std::vector<uint8_t> ParseShopData(const Json& doc) {
    const Json& fields = Fields(doc, {"boughtShips"});
    ShopData record;
    // Without the key the list stays empty. Names are taken in order, with duplicates kept and no
    // check that such a boat exists.
    if (fields.contains("boughtShips")) {
        const Json& list = fields["boughtShips"];
        if (!list.is_array()) throw Refused("boughtShips must be a list of names");
        for (const auto& name : list) {
            if (!name.is_string()) throw Refused("boughtShips must be a list of names");
            record.boughtShips.push_back(name.get<std::string>());
        }
    }
    return SaveCodec::Encode(record);
}

std::vector<uint8_t> ParseCurrentMissions(const Json& doc) {
    const Json& fields = Fields(doc, {"missions"});
    CurrentMissions record;
    if (fields.contains("missions")) {
        const Json& list = fields["missions"];
        // The exact size makes list[i] valid for each slot below. An empty or shorter list is
        // refused, whereas leaving "missions" out keeps the default record.
        if (!list.is_array() || list.size() != record.missions.size())
            throw Refused("missions must list 3 missions");
        for (size_t i = 0; i < record.missions.size(); ++i) {
            const Json& m = list[i];
            if (!m.is_object()) throw Refused("each mission must be an object");
            auto& out = record.missions[i];
            // Walking the keys present, rather than the expected ones, catches misspelt names and
            // leaves omitted members at their defaults.
            for (const auto& [key, value] : m.items()) {
                if (key == "challenge") {
                    if (value.is_string()) {
                        auto type = ChallengeTypeFromName(value.get<std::string>());
                        if (!type) throw Refused("unknown challenge \"" + value.get<std::string>() + "\"");
                        out.challenge = *type;
                    } else {
                        int n = 0;
                        FromJson(value, "challenge", n);
                        // A number is range-checked as an int but not matched against the named
                        // challenges, which lets the numeric form from Missions come back
                        // unchanged.
                        out.challenge = static_cast<ChallengeType>(n);
                    }
                } else if (key == "challangeCompleteValue") {
                    FromJson(value, key, out.challangeCompleteValue);
                } else if (key == "complete") {
                    FromJson(value, key, out.complete);
                } else if (key == "reward") {
                    FromJson(value, key, out.reward);
                } else {
                    throw Refused("unknown mission field \"" + key + "\"");
                }
            }
        }
    }
    return SaveCodec::Encode(record);
}

}  // namespace

std::optional<std::string> SaveJson::Dump(std::span<const uint8_t> file, std::string* error) {
    auto read = engine::NrbfReader::Read(file);
    if (!read) {
        if (error) *error = read.error;
        return std::nullopt;
    }
    const auto& g = *read.graph;
    const auto* root = g.RootClass();
    std::string name = root ? root->name : std::string();
    Json doc;
    std::string why;
    // The order of attempts matters for the message. This one always receives why, while the later
    // two receive it just when the root class name ends with their record's name. A broken shop
    // file thus reports the shop reason, and a file with an unrelated root keeps the reason from
    // this first attempt.
    if (auto s = SaveCodec::SaveDataFrom(g, &why)) {
        doc["record"] = "SaveData";
        Json fields;
        s->ForEachField([&](const char* n, const auto& v) { fields[n] = ToJson(v); });
        doc["fields"] = std::move(fields);
    } else if (auto shop = SaveCodec::ShopDataFrom(g, name.ends_with("ShopData") ? &why : nullptr)) {
        doc["record"] = "ShopData";
        doc["fields"]["boughtShips"] = shop->boughtShips;
    } else if (auto m =
                   SaveCodec::CurrentMissionsFrom(g, name.ends_with("CurrentMissions") ? &why : nullptr)) {
        doc["record"] = "CurrentMissions";
        doc["fields"]["missions"] = Missions(*m);
    } else {
        if (error) *error = why;
        return std::nullopt;
    }
    // Names from a damaged file may hold invalid UTF-8; show them rather than fail.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// On success *error is left untouched, so callers should judge by the returned optional.
std::optional<std::vector<uint8_t>> SaveJson::Parse(std::string_view text, std::string* error) {
    try {
        Json doc = Json::parse(text);
        if (!doc.is_object() || !doc.contains("record") || !doc["record"].is_string())
            throw Refused("the JSON needs a \"record\" name");
        std::string record = doc["record"].get<std::string>();
        std::vector<uint8_t> bytes;
        if (record == "SaveData")
            bytes = ParseSaveData(doc);
        else if (record == "ShopData")
            bytes = ParseShopData(doc);
        else if (record == "CurrentMissions")
            bytes = ParseCurrentMissions(doc);
        else
            throw Refused("unknown record \"" + record + "\" (SaveData, ShopData or CurrentMissions)");
        // An empty result from Encode counts as failure, so a caller never receives zero bytes to
        // write as a save.
        if (bytes.empty()) throw Refused("the record could not be encoded");
        return bytes;
    } catch (const Refused& e) {
        if (error) *error = e.what();
    } catch (const Json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}
