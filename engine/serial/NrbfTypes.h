#pragma once
// The vocabulary of the MS-NRBF binary format (the .NET binary serialiser's stream): record kinds,
// primitive kinds and how a class record describes the type of each member.

#include <cstdint>
#include <string>

namespace engine {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfPrimitive : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,  // carried as text
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,  // 100 ns ticks
    DateTime = 13,  // ticks with the kind in the top two bits
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of one member (or of an array's elements).
struct NrbfMemberType {
    NrbfBinaryType binary = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::Null;  // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    std::string library;                            // for Class; empty means the runtime's own library

    static NrbfMemberType Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfMemberType String() { return {NrbfBinaryType::String, NrbfPrimitive::Null, {}, {}}; }
    static NrbfMemberType Object() { return {NrbfBinaryType::Object, NrbfPrimitive::Null, {}, {}}; }
    static NrbfMemberType StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitive::Null, {}, {}}; }
    static NrbfMemberType ObjectArray() { return {NrbfBinaryType::ObjectArray, NrbfPrimitive::Null, {}, {}}; }
    static NrbfMemberType PrimitiveArray(NrbfPrimitive p) {
        return {NrbfBinaryType::PrimitiveArray, p, {}, {}};
    }
    static NrbfMemberType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, std::move(name), {}};
    }
    static NrbfMemberType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::Null, std::move(name), std::move(library)};
    }

    bool operator==(const NrbfMemberType&) const = default;
};

// Fixed width in bytes of a primitive's inline value; 0 for the variable-length ones (Char,
// Decimal, String) and for kinds that have no inline value (Null).
int NrbfPrimitiveSize(NrbfPrimitive p);
bool NrbfIsKnownPrimitive(uint8_t code);
const char* NrbfPrimitiveName(NrbfPrimitive p);

}  // namespace engine
