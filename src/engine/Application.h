#pragma once
// Application-wide settings and requests: quit, target frame rate, graphics quality levels,
// network reachability (a setting the driver or a test may change), and whether the game
// runs headless.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace citydrive {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Application {
public:
    static void quit();
    static bool quitRequested();

    static int targetFrameRate();          // -1: the platform's default (vsync)
    static void setTargetFrameRate(int fps);

    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);

    static bool headless();
    static void setHeadless(bool headless);

    static void reset();
};

// What a graphics quality level draws. The renderer reads the current level every frame.
struct QualityLevel {
    std::string name;
    // The 3D scene is drawn at this fraction of the screen's width and height and scaled up
    // to fill it; the interface is always drawn at the screen's own size.
    float renderScale = 1;
    // At most this many pixels of the 3D scene are drawn (0: no limit): on a large screen the
    // scale goes down further so that the level costs what it does on a 1280x720 one.
    int maxScenePixels = 0;
    // Sun shadows: the shadow map's size in texels a side (0: no sun shadows), how far from
    // the camera they reach at most (metres; a scene may ask for less), and how many filtered
    // shadow samples each pixel takes: 4 (soft edges), 2 (nearly as soft, half the cost) or 1.
    int shadowMapSize = 2048;
    float shadowDistance = 160;
    int shadowSamples = 4;
    // Objects further than this from the camera are not drawn (metres; the fog hides the edge).
    float drawDistance = 1000;
    // Point lights (street lamps) light the scene; without them the cheap lighting path draws.
    // Lit at each vertex rather than each pixel, they cost a software rasteriser far less.
    int pointLights = 4;
    bool pointLightsPerVertex = false;
    // Particles and trails.
    bool particles = true;
    // Mesh detail by size on the drawn picture (the diameter of an object's bounding sphere, in
    // pixels of the scene as drawn, or in shadow-map texels for its shadow): narrower than
    // `fullDetailPixels` it draws its mesh's coarser version, narrower than a quarter of that
    // the coarsest, and narrower than `smallestPixels` it is not drawn at all.
    float fullDetailPixels = 64;
    float smallestPixels = 1;
    // Scene textures blend the two nearest mip levels (trilinear); without, each pixel reads
    // the nearest level alone, which costs a software rasteriser half the texture fetches.
    bool blendMipLevels = true;

    // The mesh detail (MeshLibrary::build) for an object `pixels` across; -1: not drawn.
    int detailFor(float pixels) const;
    // The size in pixels the 3D scene is drawn at for a screen of `width` x `height` (at least
    // 1 x 1; a screen of no size draws nothing).
    std::pair<int, int> sceneSize(int width, int height) const;
};

// The graphics quality level: the setting "graphics.quality" (settings.json). "Auto", its
// default, is the level the renderer gets (see defaultLevelFor); a level the game or the player
// sets is a choice, kept for the next run.
class QualitySettings {
public:
    // "Lowest", "Low", "Medium", "High", "Ultra": the game's buttons address levels 1 to 4, so
    // Lowest is the settings file's alone.
    static const std::vector<std::string>& names();
    static int level();
    static void setLevel(int level);               // clamped to the known levels
    // Declares "graphics.quality" (the engine's registration calls it).
    static void declareSettings();
    // The current level's render settings, and those of any level (clamped).
    static const QualityLevel& current();
    static const QualityLevel& of(int level);
    // The level a renderer draws at when none was chosen (the setting is "Auto"): the cheaper
    // "Medium" on a software rasteriser (Mesa's llvmpipe, softpipe, swrast; Microsoft's
    // GDI/WARP), "High" on a graphics card.
    static int defaultLevelFor(std::string_view renderer);
    // Tells the level "Auto" stands for from the renderer the window got (the platform calls it
    // when a window opens); "High" until then.
    static void useDefaultFor(std::string_view renderer);
    static bool chosen(); // the setting names a level rather than "Auto"
};

} // namespace citydrive
