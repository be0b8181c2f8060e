#pragma once
// Place names of the ports, by theatre, and the labels of port messages.
#include <cstdint>
#include <string>

constexpr int kPlaceNameSets = 17;
constexpr int kPlaceNamesPerSet = 10;

// Entry i (1..10) of the set of GScenario's Theatre (1..17); empty where the
// set has no name. Outside those bounds: RangeError.
std::string GetPlaceName(std::uint8_t i);
// "Major Port " or "Port " followed by the place name, or by "X-Y" when the
// port has no name (or lies past the named ports).
std::string GetPortLabel(std::uint8_t i);
