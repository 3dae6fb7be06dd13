#pragma once

// What the boat asks the interface to show after a landing or a flip: the boats' own enumeration,
// so the interface and the boat speak of one type.
#include "boats/PlayerListener.h"
