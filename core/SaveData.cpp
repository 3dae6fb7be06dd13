/*
 * Copies progress between the record and Var, with both directions expanded from the same field
 * table.
 */
#include "core/SaveData.h"

// A row's mirror column completes the macro name, so Fixed rows expand to nothing.
#define WAKEFLIP_COPY_Mirrored(to, from) to = from;
#define WAKEFLIP_COPY_Fixed(to, from)

void SaveData::CreateSaveData() {
#define WAKEFLIP_SAVE_DATA_FROM_VAR(type, name, init, mirror) WAKEFLIP_COPY_##mirror(name, Var::name)
    WAKEFLIP_SAVE_DATA_FIELDS(WAKEFLIP_SAVE_DATA_FROM_VAR)
#undef WAKEFLIP_SAVE_DATA_FROM_VAR
}

void SaveData::ApplyData() const {
#define WAKEFLIP_SAVE_DATA_TO_VAR(type, name, init, mirror) WAKEFLIP_COPY_##mirror(Var::name, name)
    WAKEFLIP_SAVE_DATA_FIELDS(WAKEFLIP_SAVE_DATA_TO_VAR)
#undef WAKEFLIP_SAVE_DATA_TO_VAR
    // Older builds could store 0, which would leave the boat unsteerable.
    if (controlSensitivity == 0) Var::controlSensitivity = 3300;
    // Must follow the row copies, because tutorialCompleted is Mirrored and the stored value would
    // overwrite this.
    Var::tutorialCompleted = true;
    Var::recievedUpdate2 = true;
}
