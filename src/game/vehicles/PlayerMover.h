#pragma once
// Whoever the player moves now, told by which camera is on: the hero and his dog both stand in
// the City, and the parked bikes and the car too, while only the one the player moves has its
// camera shown. The one a shown on-foot rig (CharacterFollowCamera) or a shown, enabled bike
// camera (BikeCamera) follows, the first in the scene's order; else the driven car
// (drivenVehicle: the car keeps its camera for a moment after the hero gets out, so it comes
// last). nullptr when there is none. The minimap centres on it and the world's recovery puts
// it back on the road.
namespace citydrive {

class Transform;

Transform* movedByPlayer();

} // namespace citydrive
