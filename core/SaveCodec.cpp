/*
 * Converts the progress, shop and mission records to NRBF object graphs and bytes, and back. On
 * the way out ToGraph adds the nodes, children before parents because a parent refers to a child
 * by the number Add returned, and EncodeGraph serialises the result. On the way in DecodeBytes
 * parses the stream and passes the graph to the matching From function, which checks the root's
 * name and looks members up by name, so decoding does not depend on their order. A mismatch throws
 * Unusable, which Guard turns into nullopt and a message.
 */
#include "core/SaveCodec.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

using engine::NrbfArray;
using engine::NrbfClass;
using engine::NrbfGraph;
using engine::NrbfMemberType;
using engine::NrbfPrimitive;
using engine::NrbfValue;

namespace {

// Thrown inside decoding only; the public functions turn it into an error text.
struct Unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The argument's value is ignored: its static type alone picks the overload. ValueOf below is
// overloaded on the same types, so a member's declared kind and its value agree.
NrbfMemberType TypeOf(bool) {
    return NrbfMemberType::Primitive(NrbfPrimitive::Boolean);
}
NrbfMemberType TypeOf(int) {
    return NrbfMemberType::Primitive(NrbfPrimitive::Int32);
}
NrbfMemberType TypeOf(float) {
    return NrbfMemberType::Primitive(NrbfPrimitive::Single);
}
NrbfMemberType TypeOf(double) {
    return NrbfMemberType::Primitive(NrbfPrimitive::Double);
}
NrbfMemberType TypeOf(const std::string&) {
    return NrbfMemberType::String();
}

NrbfValue ValueOf(bool b) {
    return NrbfValue::Bool(b);
}
NrbfValue ValueOf(int i) {
    return NrbfValue::Int32(i);
}
NrbfValue ValueOf(float f) {
    return NrbfValue::Float(f);
}
NrbfValue ValueOf(double d) {
    return NrbfValue::Double(d);
}
NrbfValue ValueOf(const std::string& s) {
    return s.empty() ? NrbfValue::Null() : NrbfValue::String(s);
}

// Unwraps a conversion result. An empty one throws, which abandons the whole record being decoded;
// the member name serves the message alone.
template <class T>
T Need(std::optional<T> v, const char* member) {
    if (!v) throw Unusable(std::string("member \"") + member + "\" holds the wrong kind of value");
    return *v;
}

// The field's own type picks the Read overload and with it the conversion demanded of the value.
// The assignment happens after Need has passed, so a throw leaves the field as it was.
void Read(const NrbfValue& v, const char* m, bool& out) {
    out = Need(v.ToBool(), m);
}
void Read(const NrbfValue& v, const char* m, int& out) {
    out = Need(v.ToInt32(), m);
}
void Read(const NrbfValue& v, const char* m, float& out) {
    out = Need(v.ToFloat(), m);
}
void Read(const NrbfValue& v, const char* m, double& out) {
    out = Need(v.ToDouble(), m);
}
void Read(const NrbfValue& v, const char* m, std::string& out) {
    out = v.IsNull() ? std::string() : Need(v.ToText(), m);
}

// Type names may carry a namespace ("Game.SaveData"); the game's records have none, but another
// encoder's build of them might.
bool NameIs(const std::string& full, std::string_view name) {
    if (full == name) return true;
    // The longer-than test comes first so that the index of the character before the suffix cannot
    // wrap below zero. For "Game.SaveData" and "SaveData" that index is 13 - 8 - 1 = 4, the dot,
    // so it matches; "OldSaveData" has 'd' there and is refused. A '+' separates a nested .NET
    // type from its outer one.
    return full.size() > name.size() && full.ends_with(name) &&
           (full[full.size() - name.size() - 1] == '.' || full[full.size() - name.size() - 1] == '+');
}

const NrbfClass& RootOf(const NrbfGraph& g, std::string_view record) {
    const NrbfClass* root = g.RootClass();
    if (!root) throw Unusable("the stream's root is not an object");
    if (!NameIs(root->name, record))
        throw Unusable("the stream holds a \"" + root->name + "\", not a " + std::string(record));
    return *root;
}

// Absent and null are different here: an absent member throws, while a member holding null is
// returned for the caller to judge.
const NrbfValue& Member(const NrbfClass& c, const char* name) {
    const NrbfValue* v = c.Find(name);
    if (!v) throw Unusable(c.name + " has no member \"" + name + "\"");
    return *v;
}

// Runs a decoding step and catches Unusable alone; another exception, such as std::bad_alloc,
// passes through. On success *error is not touched, so callers must go by the optional and not by
// the text.
template <class Record, class F>
std::optional<Record> Guard(F&& f, std::string* error) {
    try {
        return f();
    } catch (const Unusable& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Failure has two sources: bytes that do not parse give the reader's own text, and a well-formed
// stream with the wrong content gives the text from the second step.
template <class Record, class From>
std::optional<Record> DecodeBytes(std::span<const uint8_t> bytes, std::string* error, From&& from) {
    auto r = engine::NrbfReader::Read(bytes);
    if (!r) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return from(*r.graph, error);
}

}  // namespace

std::vector<uint8_t> SaveCodec::EncodeGraph(const NrbfGraph& g) {
    std::vector<uint8_t> out;
    std::string error;
    if (!engine::NrbfWriter::Write(g, out, &error)) {
        engine::Log::Error("Save encoding failed: ", error);
        // Empty output is the failure signal: SaveFiles refuses to write zero bytes and keeps the
        // old file. Clearing makes sure that a partial stream is not taken for a save.
        out.clear();
    }
    return out;
}

NrbfGraph SaveCodec::ToGraph(const SaveData& record) {
    NrbfGraph g;
    NrbfClass c;
    c.name = "SaveData";
    c.library = kLibrary;
    // The visit order becomes the member order in the file.
    record.ForEachField(
        [&](const char* name, const auto& value) { c.Add(name, TypeOf(value), ValueOf(value)); });
    g.root = NrbfValue::Node(g.Add(std::move(c)));
    return g;
}

// Builds three nodes: the array of names, the runtime's list object around it, and the shop record
// that points to the list.
NrbfGraph SaveCodec::ToGraph(const ShopData& record) {
    NrbfGraph g;
    NrbfArray items;
    items.element = NrbfMemberType::String();
    items.lengths = {static_cast<int32_t>(record.boughtShips.size())};
    // Uses String directly and not ValueOf, which would turn an empty name into a null that
    // ShopDataFrom skips.
    for (const auto& name : record.boughtShips)
        items.elements.push_back(NrbfValue::String(name));
    int itemsNode = g.Add(std::move(items));

    NrbfClass list;
    // No library is set because the list is a system type, which NRBF records without a library
    // reference.
    list.name = kStringList;
    list.Add("_items", NrbfMemberType::StringArray(), NrbfValue::Node(itemsNode));
    list.Add("_size", NrbfMemberType::Primitive(NrbfPrimitive::Int32),
             NrbfValue::Int32(static_cast<int32_t>(record.boughtShips.size())));
    // A .NET list raises its version with each Add, so this equals the count for a list filled one
    // name at a time. ShopDataFrom does not read it.
    list.Add("_version", NrbfMemberType::Primitive(NrbfPrimitive::Int32),
             NrbfValue::Int32(static_cast<int32_t>(record.boughtShips.size())));
    int listNode = g.Add(std::move(list));

    NrbfClass shop;
    shop.name = "ShopData";
    shop.library = kLibrary;
    shop.Add("boughtShips", NrbfMemberType::SystemClass(kStringList), NrbfValue::Node(listNode));
    g.root = NrbfValue::Node(g.Add(std::move(shop)));
    return g;
}

// Each mission takes two nodes, the boxed challenge and then the mission that refers to it; the
// array is added after all of them, and the root last.
NrbfGraph SaveCodec::ToGraph(const CurrentMissions& record) {
    NrbfGraph g;
    NrbfArray missions;
    missions.element = NrbfMemberType::Class("MissionSaveData", kLibrary);
    missions.lengths = {static_cast<int32_t>(record.missions.size())};
    for (const auto& m : record.missions) {
        NrbfClass challenge;
        challenge.name = "ChallengeType";
        challenge.library = kLibrary;
        challenge.inlineValue = true;  // an enumeration value is a value type
        challenge.Add("value__", NrbfMemberType::Primitive(NrbfPrimitive::Int32),
                      NrbfValue::Int32(static_cast<int32_t>(m.challenge)));
        int challengeNode = g.Add(std::move(challenge));

        NrbfClass mission;
        mission.name = "MissionSaveData";
        mission.library = kLibrary;
        mission.Add("challenge", NrbfMemberType::Class("ChallengeType", kLibrary),
                    NrbfValue::Node(challengeNode));
        mission.Add("challangeCompleteValue", TypeOf(m.challangeCompleteValue),
                    ValueOf(m.challangeCompleteValue));
        mission.Add("complete", TypeOf(m.complete), ValueOf(m.complete));
        mission.Add("reward", TypeOf(m.reward), ValueOf(m.reward));
        missions.elements.push_back(NrbfValue::Node(g.Add(std::move(mission))));
    }
    int arrayNode = g.Add(std::move(missions));

    NrbfClass root;
    root.name = "CurrentMissions";
    root.library = kLibrary;
    root.Add("missions", NrbfMemberType::Class("MissionSaveData[]", kLibrary), NrbfValue::Node(arrayNode));
    g.root = NrbfValue::Node(g.Add(std::move(root)));
    return g;
}

// Needs a member for each row of the field table, the Fixed rows included. Adding a row therefore
// makes files written without it undecodable.
std::optional<SaveData> SaveCodec::SaveDataFrom(const NrbfGraph& g, std::string* error) {
    return Guard<SaveData>(
        [&] {
            const NrbfClass& root = RootOf(g, "SaveData");
            SaveData record;
            record.ForEachField(
                [&](const char* name, auto& field) { Read(Member(root, name), name, field); });
            return record;
        },
        error);
}

// Takes boughtShips either as a plain array of names or as the runtime's list object. For an array
// the size is its length; for a list the branch below replaces both items and size.
std::optional<ShopData> SaveCodec::ShopDataFrom(const NrbfGraph& g, std::string* error) {
    return Guard<ShopData>(
        [&] {
            const NrbfClass& root = RootOf(g, "ShopData");
            const NrbfValue& value = Member(root, "boughtShips");
            const NrbfArray* items = g.ArrayOf(value);
            size_t size = items ? items->elements.size() : 0;
            if (const NrbfClass* list = g.ClassOf(value)) {
                // Matching just the prefix lets the element type's assembly details differ from
                // kStringList; the names themselves are checked one by one further down.
                if (!list->name.starts_with("System.Collections.Generic.List`1"))
                    throw Unusable("boughtShips is a \"" + list->name + "\", not a list");
                items = g.ArrayOf(Member(*list, "_items"));
                auto count = Member(*list, "_size").ToInt32();
                // A .NET list's backing array may have spare slots, so the count may be smaller
                // than the array but not larger: 8 slots with a _size of 5 reads slots 0 to 4. The
                // null tests must stay ahead of the dereferences.
                if (!items || !count || *count < 0 || static_cast<size_t>(*count) > items->elements.size())
                    throw Unusable("the boat list's items and size do not agree");
                size = static_cast<size_t>(*count);
            }
            // The list branch has already thrown for missing items, so this catches a value that
            // is neither list nor array.
            if (!items) throw Unusable("boughtShips is not a list of names");
            ShopData record;
            for (size_t i = 0; i < size; ++i) {
                const NrbfValue& e = items->elements[i];
                if (e.IsNull()) continue;  // a null entry names no boat
                record.boughtShips.push_back(Need(e.ToText(), "boughtShips"));
            }
            return record;
        },
        error);
}

std::optional<CurrentMissions> SaveCodec::CurrentMissionsFrom(const NrbfGraph& g, std::string* error) {
    return Guard<CurrentMissions>(
        [&] {
            const NrbfClass& root = RootOf(g, "CurrentMissions");
            const NrbfArray* array = g.ArrayOf(Member(root, "missions"));
            if (!array) throw Unusable("missions is not an array");
            CurrentMissions record;
            // The sizes must match exactly, since the loop below uses one index for both the
            // file's array and the record's slots.
            if (array->elements.size() != record.missions.size())
                throw Unusable("the mission file holds " + std::to_string(array->elements.size()) +
                               " missions, not 3");
            for (size_t i = 0; i < record.missions.size(); ++i) {
                const NrbfClass* m = g.ClassOf(array->elements[i]);
                if (!m || !NameIs(m->name, "MissionSaveData"))
                    throw Unusable("a mission slot holds no mission");
                // Refers into the local record, so slots already filled are dropped with it if a
                // later one throws.
                auto& out = record.missions[i];
                const NrbfValue& challenge = Member(*m, "challenge");
                // The .NET formatter boxes an enumeration value as a class with one "value__" member;
                // a plain integer is just as faithful.
                if (const NrbfClass* boxed = g.ClassOf(challenge))
                    out.challenge =
                        static_cast<ChallengeType>(Need(Member(*boxed, "value__").ToInt32(), "challenge"));
                else
                    out.challenge = static_cast<ChallengeType>(Need(challenge.ToInt32(), "challenge"));
                Read(Member(*m, "challangeCompleteValue"), "challangeCompleteValue",
                     out.challangeCompleteValue);
                Read(Member(*m, "complete"), "complete", out.complete);
                Read(Member(*m, "reward"), "reward", out.reward);
            }
            return record;
        },
        error);
}

// The three decoders differ just in the From function they hand over. A function pointer carries
// no default arguments, so DecodeBytes passes the error pointer on explicitly, null or not.
std::optional<SaveData> SaveCodec::DecodeSaveData(std::span<const uint8_t> bytes, std::string* error) {
    return DecodeBytes<SaveData>(bytes, error, &SaveCodec::SaveDataFrom);
}

std::optional<ShopData> SaveCodec::DecodeShopData(std::span<const uint8_t> bytes, std::string* error) {
    return DecodeBytes<ShopData>(bytes, error, &SaveCodec::ShopDataFrom);
}

std::optional<CurrentMissions> SaveCodec::DecodeCurrentMissions(std::span<const uint8_t> bytes,
                                                                std::string* error) {
    return DecodeBytes<CurrentMissions>(bytes, error, &SaveCodec::CurrentMissionsFrom);
}
