#pragma once
// Encodes an NrbfGraph as an MS-NRBF stream, laid out the way the .NET runtime's own binary
// serialiser lays it out: the root first, strings in place, value types (enumeration values) in
// place, other objects by reference and written after the object that first refers to them,
// repeated classes through ClassWithId, each library record just before its first use.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/NrbfGraph.h"

namespace engine {

class NrbfWriter {
  public:
    // False (with the reason in *error) for a graph that cannot be written faithfully: a root that is
    // not a class or array, a member whose value does not match its declared type, a bad node index.
    // `out` is only filled on success.
    static bool Write(const NrbfGraph& graph, std::vector<uint8_t>& out, std::string* error = nullptr);
};

}  // namespace engine
