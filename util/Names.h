#pragma once
// Object and catalogue names are compared ignoring case everywhere in the game: the saved boat name,
// catalogue entries and authored object names were typed by different hands. Only ASCII letters
// fold; any other byte must match exactly, so a name is never equal to a different spelling by
// accident of the locale.

#include <string>
#include <string_view>

namespace Brindle::Names {

// `name` with A-Z turned into a-z.
std::string ToLower(std::string_view name);

// The two names are equal once A-Z are folded to a-z.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// `part` occurs in `name`, both folded.
bool ContainsIgnoringCase(std::string_view name, std::string_view part);

}  // namespace Brindle::Names
