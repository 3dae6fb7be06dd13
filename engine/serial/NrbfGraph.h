#pragma once
// An object graph as the MS-NRBF format sees it: class instances with named, typed members, arrays,
// strings and primitives. The reader produces one; the writer turns one into bytes.
//
// Nodes (class instances and arrays) live in the graph and are referred to by index, so shared
// objects and cycles are represented without owning pointers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/serial/NrbfTypes.h"

namespace engine {

class NrbfValue {
  public:
    enum class Kind : uint8_t {
        Null,
        Primitive,  // see type()
        String,
        Node,       // index into NrbfGraph::nodes
        Reference,  // an object id not yet resolved; only seen while a stream is being decoded
    };

    NrbfValue() = default;
    static NrbfValue Null() { return {}; }
    static NrbfValue Bool(bool b);
    static NrbfValue Int32(int32_t i);
    static NrbfValue Float(float f);
    static NrbfValue Double(double d);
    static NrbfValue Signed(NrbfPrimitive type, int64_t i);     // SByte, Int16, Int64, TimeSpan, DateTime
    static NrbfValue Unsigned(NrbfPrimitive type, uint64_t u);  // Byte, UInt16, UInt32, UInt64, Char
    static NrbfValue Decimal(std::string text);
    static NrbfValue String(std::string s);
    static NrbfValue NullableString(const std::optional<std::string>& s);
    static NrbfValue Node(int index);
    static NrbfValue Reference(int32_t id);

    Kind kind() const { return kind_; }
    NrbfPrimitive type() const { return type_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsNode() const { return kind_ == Kind::Node; }

    // Conversions that succeed only where no information is lost, so a foreign encoder's choice of
    // a wider or narrower integer still reads, but a string never turns into a number.
    std::optional<bool> ToBool() const;
    std::optional<int32_t> ToInt32() const;
    std::optional<int64_t> ToInt64() const;
    std::optional<double> ToDouble() const;  // Single, Double, and integers
    std::optional<float> ToFloat() const;    // Single, Double that fits, and small integers
    // The text of a string value (or of a Decimal); nullopt for a null or for anything else.
    std::optional<std::string> ToText() const;

    const std::string& text() const { return text_; }
    int node() const { return static_cast<int>(int_); }
    int32_t referenceId() const { return static_cast<int32_t>(int_); }
    int64_t rawSigned() const { return int_; }
    uint64_t rawUnsigned() const { return static_cast<uint64_t>(int_); }
    double rawFloating() const { return real_; }

    bool operator==(const NrbfValue&) const = default;

  private:
    Kind kind_ = Kind::Null;
    NrbfPrimitive type_ = NrbfPrimitive::Null;
    int64_t int_ = 0;  // Boolean 0/1, integers (unsigned stored as their bit pattern), node index, id
    double real_ = 0;  // Single and Double
    std::string text_;
};

struct NrbfClass {
    std::string name;     // full type name, "SaveData" or "System.Collections.Generic.List`1[[...]]"
    std::string library;  // assembly name; empty for the runtime's own library
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;  // same length as memberNames
    std::vector<NrbfValue> values;            // same length as memberNames
    // A value type (an enumeration value, a struct): written in place instead of by reference.
    bool inlineValue = false;

    void Add(std::string member, NrbfMemberType type, NrbfValue value);
    // The member's value, or null when the class has no such member.
    const NrbfValue* Find(std::string_view member) const;
};

struct NrbfArray {
    NrbfMemberType element;        // what each element is declared as
    std::vector<int32_t> lengths;  // one per dimension; a plain array has one
    std::vector<NrbfValue> elements;
};

class NrbfGraph {
  public:
    using Node = std::variant<NrbfClass, NrbfArray>;

    std::vector<Node> nodes;
    NrbfValue root;

    int Add(NrbfClass c);
    int Add(NrbfArray a);
    // The node a value points at, or null when it is not a node of that kind.
    const NrbfClass* ClassOf(const NrbfValue& v) const;
    const NrbfArray* ArrayOf(const NrbfValue& v) const;
    const NrbfClass* RootClass() const { return ClassOf(root); }
};

}  // namespace engine
