#pragma once
// Decodes an MS-NRBF stream into an NrbfGraph.
//
// Accepts any valid encoding, not only the writer's: class records that reuse earlier metadata,
// classes without member types, references in either direction, shared strings, null runs,
// multi-dimensional and offset arrays, and library records anywhere before their first use.
// Damaged or truncated input yields an error text, never a crash; sizes read from the stream are
// checked against the bytes that remain and against the limits below before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/serial/NrbfGraph.h"

namespace engine {

struct NrbfReadLimits {
    // Array elements over the whole stream; a null run can claim millions of slots in a few bytes.
    size_t maxElements = 1u << 18;
    // Class records nested in place inside each other (each level is a stack frame).
    int maxDepth = 64;
};

struct NrbfReadResult {
    std::optional<NrbfGraph> graph;
    std::string error;  // empty on success; otherwise what is wrong and at which byte offset
    explicit operator bool() const { return graph.has_value(); }
};

class NrbfReader {
  public:
    static NrbfReadResult Read(std::span<const uint8_t> bytes, const NrbfReadLimits& limits = {});
};

}  // namespace engine
