/*
 * Builds and reads the values of an object graph whose nodes refer to each other by index. A value
 * is a kind, a primitive type and three storage slots: integers, flags, node indices and ids share
 * int_, floating numbers use real_, and strings and decimals use text_. The factories fill the
 * slot that fits, and the To... conversions check kind and type before they read it.
 * NrbfGraph::Add stores a class or array and returns the index that NrbfValue::Node wraps; ClassOf
 * and ArrayOf lead back from such a value to its node.
 */
#include "engine/serial/NrbfGraph.h"

#include <cmath>
#include <limits>

namespace engine {

NrbfValue NrbfValue::Bool(bool b) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.type_ = NrbfPrimitive::Boolean;
    v.int_ = b ? 1 : 0;
    return v;
}

NrbfValue NrbfValue::Int32(int32_t i) {
    return Signed(NrbfPrimitive::Int32, i);
}

// Widening to double is exact, so ToFloat gets the same number back.
NrbfValue NrbfValue::Float(float f) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.type_ = NrbfPrimitive::Single;
    v.real_ = f;
    return v;
}

NrbfValue NrbfValue::Double(double d) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.type_ = NrbfPrimitive::Double;
    v.real_ = d;
    return v;
}

// The type is taken as given and i is not checked against its range, so the caller must pair them
// correctly.
NrbfValue NrbfValue::Signed(NrbfPrimitive type, int64_t i) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.type_ = type;
    v.int_ = i;
    return v;
}

// Keeps the bit pattern: the largest UInt64 is stored as -1, and rawUnsigned() turns it back.
NrbfValue NrbfValue::Unsigned(NrbfPrimitive type, uint64_t u) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.type_ = type;
    v.int_ = static_cast<int64_t>(u);
    return v;
}

NrbfValue NrbfValue::Decimal(std::string text) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.type_ = NrbfPrimitive::Decimal;
    v.text_ = std::move(text);
    return v;
}

NrbfValue NrbfValue::String(std::string s) {
    NrbfValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(s);
    return v;
}

// A missing string becomes Null, while an empty one stays a String.
NrbfValue NrbfValue::NullableString(const std::optional<std::string>& s) {
    return s ? String(*s) : Null();
}

NrbfValue NrbfValue::Node(int index) {
    NrbfValue v;
    v.kind_ = Kind::Node;
    v.int_ = index;
    return v;
}

// Uses the same slot as Node; only the kind tells an object id from a node index.
NrbfValue NrbfValue::Reference(int32_t id) {
    NrbfValue v;
    v.kind_ = Kind::Reference;
    v.int_ = id;
    return v;
}

namespace {

// TimeSpan and DateTime are stored through Signed too, but are left out here so that ToInt64 does
// not pass them off as plain integers.
bool IsSignedKind(NrbfPrimitive t) {
    switch (t) {
        case NrbfPrimitive::SByte:
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::Int64:
            return true;
        default:
            return false;
    }
}

// Char is left out for the same reason, although it is stored through Unsigned.
bool IsUnsignedKind(NrbfPrimitive t) {
    switch (t) {
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::UInt16:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::UInt64:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<bool> NrbfValue::ToBool() const {
    if (kind_ != Kind::Primitive || type_ != NrbfPrimitive::Boolean) return std::nullopt;
    return int_ != 0;
}

std::optional<int64_t> NrbfValue::ToInt64() const {
    if (kind_ != Kind::Primitive) return std::nullopt;
    if (IsSignedKind(type_)) return int_;
    if (IsUnsignedKind(type_)) {
        uint64_t u = rawUnsigned();
        // The upper half of the UInt64 range has no int64_t equal: 9223372036854775808 gives
        // nullopt instead of a negative number.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    return std::nullopt;
}

// Goes by the value and not the declared width: an Int64 holding 5 converts, while a UInt32
// holding 3000000000 exceeds 2147483647 and does not.
std::optional<int32_t> NrbfValue::ToInt32() const {
    auto i = ToInt64();
    if (!i || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*i);
}

std::optional<double> NrbfValue::ToDouble() const {
    if (kind_ != Kind::Primitive) return std::nullopt;
    if (type_ == NrbfPrimitive::Double || type_ == NrbfPrimitive::Single) return real_;
    if (auto i = ToInt64()) return static_cast<double>(*i);
    return std::nullopt;
}

std::optional<float> NrbfValue::ToFloat() const {
    if (kind_ != Kind::Primitive) return std::nullopt;
    if (type_ == NrbfPrimitive::Single) return static_cast<float>(real_);
    if (type_ == NrbfPrimitive::Double) {
        float f = static_cast<float>(real_);
        // The float must widen back to the same double: 0.5 passes, but 0.1 does not, as its
        // nearest float is a different number. NaN is unequal even to itself, so it needs its own
        // test.
        if (static_cast<double>(f) == real_ || std::isnan(real_)) return f;
        return std::nullopt;
    }
    // Up to 2^24 = 16777216 a float holds every integer exactly; 16777217 is the first it cannot.
    if (auto i = ToInt64(); i && *i >= -(1 << 24) && *i <= (1 << 24)) return static_cast<float>(*i);
    return std::nullopt;
}

std::optional<std::string> NrbfValue::ToText() const {
    if (kind_ == Kind::String) return text_;
    if (kind_ == Kind::Primitive && type_ == NrbfPrimitive::Decimal) return text_;
    return std::nullopt;
}

// Members are matched across the three vectors by position, so they must grow together; adding
// through here keeps them in step.
void NrbfClass::Add(std::string member, NrbfMemberType type, NrbfValue value) {
    memberNames.push_back(std::move(member));
    memberTypes.push_back(std::move(type));
    values.push_back(std::move(value));
}

// The first match wins if a name occurs twice. The loop stops at the shorter vector, so a name
// without a value is not found. The pointer is good only until values changes.
const NrbfValue* NrbfClass::Find(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size() && i < values.size(); ++i)
        if (memberNames[i] == member) return &values[i];
    return nullptr;
}

// Nodes are appended, so an index stays right as the graph grows, whereas a pointer from ClassOf
// or ArrayOf may dangle after the next Add.
int NrbfGraph::Add(NrbfClass c) {
    nodes.emplace_back(std::move(c));
    return static_cast<int>(nodes.size() - 1);
}

int NrbfGraph::Add(NrbfArray a) {
    nodes.emplace_back(std::move(a));
    return static_cast<int>(nodes.size() - 1);
}

// Tests kind and range before indexing; get_if then gives null when the node is an array.
const NrbfClass* NrbfGraph::ClassOf(const NrbfValue& v) const {
    if (!v.IsNode() || v.node() < 0 || v.node() >= static_cast<int>(nodes.size())) return nullptr;
    return std::get_if<NrbfClass>(&nodes[v.node()]);
}

const NrbfArray* NrbfGraph::ArrayOf(const NrbfValue& v) const {
    if (!v.IsNode() || v.node() < 0 || v.node() >= static_cast<int>(nodes.size())) return nullptr;
    return std::get_if<NrbfArray>(&nodes[v.node()]);
}

}  // namespace engine
