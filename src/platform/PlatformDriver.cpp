#include "platform/PlatformDriver.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

#include "engine/Application.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "platform/FramePacer.h"
#include "platform/GlUtil.h"
#include "platform/InputDevices.h"
#include "platform/MixerAudioOutput.h"
#include "platform/PngWriter.h"
#include "platform/SceneRenderer.h"
#include "platform/UiRenderer.h"
#include "platform/WindowEvents.h"

namespace citydrive {
namespace {
// A fixed step instead of measured time, so a screenshot's script gets the same dt on a slow
// machine as on a fast one.
constexpr float kScreenshotFrameTime = 1.0f / 60.0f;

// Draws the scene and interface at the frame loop's render point.
class DrawSystem : public FrameSystem {
public:
    DrawSystem() : FrameSystem(SystemOrder::Render) {}
    std::unique_ptr<SceneRenderer> scene = std::make_unique<SceneRenderer>();
    std::unique_ptr<UiRenderer> ui = std::make_unique<UiRenderer>();
    bool drawing = true;
    int width = 0, height = 0;
    FrameFigures figures;

    void render() override {
        if (!drawing || !scene) return;
        drawTo(width, height);
    }
    void sceneChanged() override {
        if (scene) scene->sceneChanged();
    }
    void drawTo(int w, int h) {
        drawStats() = DrawStats{};
        scene->draw(w, h);
        ui->draw(w, h);
        const DrawStats& s = drawStats();
        figures = FrameFigures{s.drawCalls, s.instances, s.triangles, scene->lastDrawnObjects(), s.meshUploads};
    }
};

void noDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "citydrive: cannot open a window (%s); run `citydrive --headless` to play without one, "
                 "or `xvfb-run citydrive` for a virtual display\n",
                 why.c_str());
}
} // namespace

// The FrameLoop is given the address of draw and AudioSource that of audio, so an Impl must stay
// where it was built; the session holds it through a unique_ptr.
struct PlatformSession::Impl : WindowEvents::Effects {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<InputDevices> input;
    MixerAudioOutput audio;
    DrawSystem draw;
    WindowEvents events{*this, false};
    // The audio device opens before the second frame, once the first is on screen: probing it
    // can take longer than everything else at start, and the first frame plays nothing.
    bool wantsAudio = false;
    long framesRun = 0;

    // The flag is cleared before the attempt, so a machine without a sound device is tried once
    // and not on every frame.
    void openAudioOnce() {
        if (!wantsAudio) return;
        wantsAudio = false;
        if (audio.open()) AudioSource::setOutput(&audio);
    }

    // Needs window and input to exist. Drawable pixels and window units differ on a high-DPI
    // display: a 1280 x 720 window at scale 2 has a 2560 x 1440 drawable. Drawing and the Canvas
    // use pixels; the input devices get both sizes.
    void refreshSize() {
        int dw = 0, dh = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        SDL_GetWindowSize(window, &ww, &wh);
        draw.width = dw;
        draw.height = dh;
        input->setSizes(dw, dh, ww, wh);
        Canvas::setScreenSize(Vec2(static_cast<float>(dw), static_cast<float>(dh)));
    }
    void setPaused(bool p) override {
        audio.setPaused(p);
        // Releases of held keys may never arrive once another window has the focus, so input is
        // let go here rather than staying down after the resume.
        if (p) input->releaseAll();
        Log::info(p ? "game paused (in the background)" : "game resumed");
    }
    void setFullscreen(bool on) override {
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // The switch changes the drawable size, so the sizes are read again at once instead of
        // waiting for a resize event.
        refreshSize();
    }
    void resized() override { refreshSize(); }
    void deliverInput(const SDL_Event& e) override { input->handle(e); }
    // Also runs when open() gives up halfway, so window, context and input may each be missing.
    // The FrameLoop and AudioSource drop their pointers into this object before anything they
    // point at is closed.
    ~Impl() {
        FrameLoop::removeSystem(&draw);
        // Another output may have been registered since; only our own is taken back.
        if (AudioSource::output() == &audio) AudioSource::setOutput(nullptr);
        audio.close();
        input.reset();
        if (context) {
            // The renderers free their GL objects while the context is still current.
            draw.scene.reset();
            draw.ui.reset();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

PlatformSession::PlatformSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PlatformSession::~PlatformSession() = default;

namespace {
// A window the player can see needs a display server; SDL would otherwise fall back to its
// invisible offscreen driver and the game would run where nobody sees it. A driver chosen
// with SDL_VIDEODRIVER is taken as asked.
bool noVisibleDisplay(std::string& error) {
    if (SDL_getenv("SDL_VIDEODRIVER")) return false;
    const char* x = SDL_getenv("DISPLAY");
    const char* wl = SDL_getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    if ((!x || !*x) && (!wl || !*wl)) {
        error = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        return true;
    }
    return false;
}

// Only meaningful once SDL's video has started, as no driver is current before that.
bool invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !SDL_getenv("SDL_VIDEODRIVER") && driver &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
} // namespace

std::unique_ptr<PlatformSession> PlatformSession::open(const PlatformOptions& o, bool hidden, std::string& error) {
    if (!hidden && noVisibleDisplay(error)) return nullptr;
    // A visible window only on a display server: SDL's own error says why it cannot connect,
    // where it would otherwise fall back to its invisible drivers.
    if (hidden) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    else if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!hidden && invisibleDriver()) {
        error = std::string("no display (SDL's only video driver here is \"") + SDL_GetCurrentVideoDriver() + "\")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->draw.ui->startLoadingFonts();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    else if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                    std::max(1, o.height), flags);
    if (!impl->window) {
        error = SDL_GetError();
        return nullptr;
    }
    impl->events.setFullscreenState(o.fullscreen && !hidden);
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    impl->input = std::make_unique<InputDevices>();
    // A software rasteriser draws at the cheaper quality level unless one was chosen.
    if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        QualitySettings::useDefaultFor(renderer);
    if (!impl->draw.scene->init() || !impl->draw.ui->init()) {
        error = "the shaders do not build on this OpenGL (see the log)";
        return nullptr;
    }
    impl->refreshSize();
    impl->wantsAudio = !hidden;
    FrameLoop::addSystem(&impl->draw);
    return std::unique_ptr<PlatformSession>(new PlatformSession(std::move(impl)));
}

bool PlatformSession::pumpEvents() {
    Impl& s = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) s.events.handle(e);
    return !s.events.closed();
}

bool PlatformSession::stopRequested() {
    // SDL turns SIGTERM and SIGINT into a quit event, so a run that never reads its events
    // would never see them.
    SDL_PumpEvents();
    const bool quit = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return quit;
}

bool PlatformSession::paused() const { return impl_->events.paused(); }
bool PlatformSession::fullscreen() const { return impl_->events.fullscreen(); }

void PlatformSession::frame(float dt) {
    Impl& s = *impl_;
    // The count is 0 on the first call, which skips the audio, and 1 on the second, which opens
    // it.
    if (s.framesRun++ > 0) s.openAudioOnce();
    s.input->beginFrame();
    FrameLoop::runFrame(dt);
    s.input->endFrame();
    if (s.draw.drawing) SDL_GL_SwapWindow(s.window);
}

void PlatformSession::setDrawing(bool on) { impl_->draw.drawing = on; }
const FrameFigures& PlatformSession::lastFrame() const { return impl_->draw.figures; }
VibrationOutput& PlatformSession::vibration() { return *impl_->input; }
int PlatformSession::drawableWidth() const { return impl_->draw.width; }
int PlatformSession::drawableHeight() const { return impl_->draw.height; }

// Draws into a framebuffer of its own, so the limit is the GPU's largest renderbuffer and not the
// window. A refused size allocates nothing; after that point the GL objects are freed on success
// and failure alike.
bool PlatformSession::renderToImage(int w, int h, Image2D& out, std::string& error) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        error = "a screenshot is 1 to " + std::to_string(maxSize) + " pixels a side";
        return false;
    }
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        const Vec2 saved = Canvas::screenSize();
        // The Canvas has to report the picture's size while the interface draws; the window's size
        // is put back right after.
        Canvas::setScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
        impl_->draw.drawTo(w, h);
        Canvas::setScreenSize(saved);
        out = Image2D(w, h);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // OpenGL returns the bottom row first, and the picture keeps that order; writePng turns it
        // over.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        // The picture is opaque whatever the interface's blending left in alpha.
        for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    } else {
        error = "cannot draw off screen at that size";
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return ok;
}

int runWindowed(const PlatformOptions& o) {
    std::string error;
    auto session = PlatformSession::open(o, false, error);
    if (!session) {
        noDisplay(error);
        return 2;
    }
    if (o.vibration) o.vibration(&session->vibration());
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer;
    while (true) {
        // A closed window ends the run. afterFrame gets one last call after Application::quit, and
        // its answer no longer matters.
        if (!session->pumpEvents()) {
            Application::quit();
            if (o.afterFrame) o.afterFrame();
            break;
        }
        if (session->paused()) {
            // In the background: no game time passes and nothing is drawn.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarting the clock keeps the paused time out of the first dt after the resume. The
            // wait above takes no event off the queue, so pumpEvents still sees the one that ended
            // it.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        if (o.beforeFrame && !o.beforeFrame()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // The counters are subtracted as integers before the conversion, which keeps the small
        // difference exact: 16,000,000 ticks at 1,000,000,000 per second give 0.016 s.
        const float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        session->frame(dt);
        // With an afterFrame callback its answer alone decides; quitRequested is asked only
        // without one.
        if (o.afterFrame ? !o.afterFrame() : Application::quitRequested()) break;
        // A target frame rate below the display's: wait out the rest of the frame.
        const double ended = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(freq);
        // SDL_Delay takes whole milliseconds, so a wait of 0.0057 s becomes a delay of 5 ms.
        if (const double wait = pacer.waitAfterFrame(ended, Application::targetFrameRate()); wait > 0)
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    // The receiver must drop its pointer now, as the devices behind it go with the session on
    // return.
    if (o.vibration) o.vibration(nullptr);
    return 0;
}

int renderScreenshot(const PlatformOptions& o) {
    if (!o.screenshot) {
        std::fprintf(stderr, "citydrive: no screenshot file given\n");
        return 1;
    }
    std::string error;
    auto session = PlatformSession::open(o, true, error);
    if (!session) {
        noDisplay(error);
        return 2;
    }
    // The game sees the screenshot's size as its screen from the first frame on.
    Canvas::setScreenSize(Vec2(static_cast<float>(o.width), static_cast<float>(o.height)));
    session->setDrawing(false);
    if (o.beforeFrame) {
        // No event handling here: the hidden window's size must not change the game's screen.
        // Only a stop asked by the system is looked for, so that a script that cannot end (a
        // wait in game time under a full-screen ad nobody closes) can still be stopped.
        while (o.beforeFrame()) {
            session->frame(kScreenshotFrameTime);
            if (session->stopRequested()) {
                std::fprintf(stderr, "citydrive: stopped before the screenshot was taken\n");
                return 1;
            }
            if (o.afterFrame ? !o.afterFrame() : Application::quitRequested()) break;
        }
    } else {
        session->frame(kScreenshotFrameTime);
    }
    Image2D image;
    if (!session->renderToImage(o.width, o.height, image, error) || !writePng(*o.screenshot, image, error)) {
        std::fprintf(stderr, "citydrive: screenshot failed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace citydrive
