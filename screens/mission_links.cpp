/*
 * Keeps one shared link table, built on the first call.
 */
#include "screens/mission_links.h"

TMissionLinks& MissionLinks() {
    static TMissionLinks links;
    return links;
}
