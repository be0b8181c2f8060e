// The map reader over arbitrary text: it may fail, but never crash, hang or
// write outside the map, the ports or the zones.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/game_state.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/place_names.h"
#include "data/ports_zones.h"
#include "data/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        SetDataMessageHook([](const std::string&) {});
        return true;
    }();
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Once without objectives, once with major ports and an escort target.
    for (int pass = 0; pass < 2; ++pass) {
        GMapSizeX = 96;
        GMapSizeY = 96;
        InitMapLayers();
        GObjectives[1] = TObjectiveRec{};
        GObjectives[2] = TObjectiveRec{};
        if (pass == 1) {
            GObjectives[1].Kind = okConquerPorts;
            GObjectives[2].Kind = okEscort;
            GObjectives[2].PortNo = 1;
        }
        LoadMapText(text, "fuzz");
        if (GMapSizeX < 1 || GMapSizeX > 100 || GMapSizeY < 1 || GMapSizeY > 100) __builtin_trap();
        if (PortCount() > kMaxPorts) __builtin_trap();
        if (GZoneCount > kMaxZones - kHomeZones) __builtin_trap();
        GScenario.Theatre = static_cast<std::uint8_t>(size % 19);
        for (int i = 0; i <= PortCount(); ++i) GetPortLabel(static_cast<std::uint8_t>(i));
    }
    return 0;
}
