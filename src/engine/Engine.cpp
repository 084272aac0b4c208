/*
 * Returns the engine to its starting state by calling each module's own reset in turn. The log is
 * cleared after the other resets, so messages they write go too. Process-wide state held outside a
 * ProcessValue needs its own call here.
 */
#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/ProcessValue.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/settings/Settings.h"

namespace citydrive {

void Engine::resetAll() {
    MainThreadQueue::clear();
    World::reset();
    SceneManager::reset();
    FrameLoop::reset();
    Time::reset();
    Input::reset();
    Application::reset();
    Random::reset();
    ProcessValues::resetAll();
    Resources::clearCache();
    AudioSource::clearPlayed();
    Settings::reset();
    Log::clear();
    Log::setCapacity(0);
}

} // namespace citydrive
