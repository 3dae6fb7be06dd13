// The saving and loading operations of Var: progress, owned boats, missions, and the progress reset.

#include "core/SaveFiles.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"

void Var::SaveData() {
    ::SaveData record;
    record.CreateSaveData();
    SaveFiles::WriteProgress(record);
}

void Var::LoadData() {
    ::SaveData record;
    SaveFileRead state = SaveFiles::ReadProgress(record);
    if (state == SaveFileRead::Loaded) {
        record.ApplyData();
        return;
    }
    SaveFiles::ImportOlderKeys();
    if (state == SaveFileRead::Damaged && engine::DataFolder::Exists(shopSaveString)) {
        // The shop file proves this install is past the one-time boat-list migration; without this
        // the interface would reset the owned boats and overwrite a good shop file.
        recievedUpdate2 = true;
        engine::Log::Info("Save: keeping the owned boats of \"", shopSaveString, "\"");
    }
    SaveData();
}

void Var::SaveShopData() {
    SaveFiles::WriteShop(ShopData{boughtShips});
}

void Var::LoadShopData() {
    ShopData record;
    if (SaveFiles::ReadShop(record) == SaveFileRead::Loaded) {
        boughtShips = std::move(record.boughtShips);
        return;
    }
    boughtShips = {defaultAndroidShip};
    selectedShipName = defaultAndroidShip;
}

bool Var::SaveMissionData(const CurrentMissions& missions) {
    return SaveFiles::WriteMissions(missions);
}

std::optional<CurrentMissions> Var::LoadMissionData() {
    return SaveFiles::ReadMissions();
}

void Var::ResetData() {
    boughtShips = {defaultAndroidShip};
    selectedShipName = defaultAndroidShip;
    SaveShopData();
    auto& kv = engine::KeyValueStore::Shared();
    kv.DeleteAll();
    kv.Flush();
    SaveFiles::WriteProgress(::SaveData{});
    score = 0;
}
