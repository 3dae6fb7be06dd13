/*
 * Describes the primitive type codes for both directions: the reader uses it to reject unknown
 * codes and to bound array sizes, the writer to pick the width of a value and to word its errors.
 */
#include "engine/serial/NrbfTypes.h"

namespace engine {

int NrbfPrimitiveSize(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
            return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            return 8;
        // Char, Decimal, String and Null end here. The reader takes 0 as "at least one byte per
        // element" when it sizes an array.
        default:
            return 0;
    }
}

// Code 4 is a gap in the enum. Null (17) and String (18) count as known, so callers that need an
// inline value must refuse them separately.
bool NrbfIsKnownPrimitive(uint8_t code) {
    return code >= 1 && code <= 18 && code != 4;
}

const char* NrbfPrimitiveName(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean:
            return "Boolean";
        case NrbfPrimitive::Byte:
            return "Byte";
        case NrbfPrimitive::Char:
            return "Char";
        case NrbfPrimitive::Decimal:
            return "Decimal";
        case NrbfPrimitive::Double:
            return "Double";
        case NrbfPrimitive::Int16:
            return "Int16";
        case NrbfPrimitive::Int32:
            return "Int32";
        case NrbfPrimitive::Int64:
            return "Int64";
        case NrbfPrimitive::SByte:
            return "SByte";
        case NrbfPrimitive::Single:
            return "Single";
        case NrbfPrimitive::TimeSpan:
            return "TimeSpan";
        case NrbfPrimitive::DateTime:
            return "DateTime";
        case NrbfPrimitive::UInt16:
            return "UInt16";
        case NrbfPrimitive::UInt32:
            return "UInt32";
        case NrbfPrimitive::UInt64:
            return "UInt64";
        case NrbfPrimitive::Null:
            return "Null";
        case NrbfPrimitive::String:
            return "String";
    }
    // Reached only by a value outside the enum, such as a raw byte that was cast unchecked.
    return "Unknown";
}

}  // namespace engine
