// The score table reader over arbitrary bytes: every row it keeps is in range,
// empty rows stand at the end, and what it keeps writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game_state.h"
#include "screens/score_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const TScoreTable t = DecodeScoreTable(bytes);
    bool empty = false;
    for (const TScoreRec& r : t) {
        if (r.Mode == 0) {
            empty = true;
            continue;
        }
        if (empty) __builtin_trap();  // a filled row after an empty one
        if (r.Mode > gmCampaign || r.Nation < naUSA || r.Nation > naJapan || r.Rank < 1 || r.Rank > 28)
            __builtin_trap();
        if (r.PlayerName.View().size() > 15 || r.ScenarioName.View().size() > 25) __builtin_trap();
    }
    const std::vector<std::uint8_t> written = EncodeScoreTable(t);
    if (written.size() != static_cast<std::size_t>(ScoreRowCount * kScoreRecBytes)) __builtin_trap();
    const TScoreTable again = DecodeScoreTable(written);
    for (int i = 0; i < ScoreRowCount; ++i) {
        const TScoreRec& a = t[static_cast<std::size_t>(i)];
        const TScoreRec& b = again[static_cast<std::size_t>(i)];
        if (a.Mode != b.Mode || a.Score != b.Score || a.PlayerName.View() != b.PlayerName.View() ||
            a.ScenarioName.View() != b.ScenarioName.View() || a.Rank != b.Rank || a.Nation != b.Nation)
            __builtin_trap();
    }
    return 0;
}
