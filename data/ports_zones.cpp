/*
 * Defines the port and zone tables; clearing the ports resets PortCount() to 0.
 */
#include "data/ports_zones.h"

plat::CheckedArray<TPortRec, 0, 25> GPorts;
plat::CheckedArray<TZoneRec, 1, 26> GZones;

void ClearPorts() { GPorts.Fill(TPortRec{}); }
