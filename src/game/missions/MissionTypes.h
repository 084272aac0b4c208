#pragma once
namespace citydrive {
// Registers the story-mission components (mission controller, countdown sound, checkpoint
// chains and checkpoints, time limit, race clock, home respawn, area gate).
void registerMissionTypes();
} // namespace citydrive
