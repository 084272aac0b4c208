#pragma once
namespace citydrive {
// Registers the city's own life, which no other part asks for: the traffic and its signals,
// the hits a player feels and hears, the stings of won and lost missions.
void registerCityTypes();
} // namespace citydrive
