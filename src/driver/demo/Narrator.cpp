#include "driver/demo/Narrator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

#include <cmath>
#include <fmt/format.h>

namespace citydrive {
namespace {
Narrator* g_current = nullptr;

// The pieces of the driving screen that are read rather than announced as windows.
constexpr std::string_view kCounter = "Count";
constexpr std::string_view kClock = "MissionClock";
constexpr std::string_view kBonusCountUp = "CheckPointMoney";
// The windows that end a run: a story mission's completion, the race's ranking.
constexpr std::string_view kCompletionWindows[] = {"LevelCompleteWindow", "RankingWindow"};
// A mission's lose window ("Level3LoseWindow"): its clock ran out.
constexpr std::string_view kLoseWindowEnding = "LoseWindow";
// The game's note in its log when a clock runs out: a mission's (its lose window opens in the
// same frame) or the ads' countdown (a video of the ad service is due).
constexpr std::string_view kTimeRanOut = "Time has run out!";
// The ad service's note when a video was watched to its end and pays.
constexpr std::string_view kVideoPaid = "you got reward.";

// Counted in bytes, not letters; the " ..." that marks a cut comes on top.
constexpr std::size_t kLongestWords = 110;

std::string screenName(const std::string& scene) {
    if (scene == "MainMenu") return "the main menu";
    if (scene == "ModeSelection") return "choosing a mode";
    if (scene == "City") return "the city";
    if (scene == "Garage") return "the garage";
    return scene;
}

// Runs of spaces become one: "MONEY     500$" reads "MONEY 500$".
std::string squeezed(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        // Leading blanks go too, since nothing has been written yet; a trailing one is removed
        // after the loop.
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The words a window shows, label by label, as far as a line allows.
void collectWords(const GameObject& g, std::string& out) {
    if (!g.activeInHierarchy() || out.size() > kLongestWords) return;
    std::string words;
    if (const auto* t = g.getComponent<Text>())
        words = squeezed(t->text);
    else if (const auto* r = g.getComponent<RichText>())
        words = squeezed(r->plainText());
    if (!words.empty()) out += (out.empty() ? "" : " · ") + words;
    for (std::size_t i = 0; i < g.transform().childCount(); ++i)
        collectWords(g.transform().child(i)->gameObject(), out);
}

std::string wordsOf(const GameObject& window) {
    std::string words;
    collectWords(window, words);
    if (words.size() > kLongestWords) words = words.substr(0, kLongestWords) + " ...";
    return words;
}

GameObject* canvas() { return World::activeScene().findPath("/Canvas"); }
} // namespace

Narrator& Narrator::begin(std::FILE* out) {
    GameObject* carrier = World::createObject("Narrator");
    World::dontDestroyOnLoad(*carrier);
    Narrator* n = carrier->addComponent<Narrator>();
    n->out_ = out;
    return *n;
}

Narrator* Narrator::current() { return g_current; }

void Narrator::awake() {
    g_current = this;
    Log::setListener([this](LogLevel, std::string_view line) {
        if (line == kTimeRanOut) heardTimeRanOut_ = true;
        if (line == kVideoPaid) heardVideoPaid_ = true;
    });
}

void Narrator::onDestroy() {
    // If a later narrator has taken over, the listener now in place is that one's and must stay.
    if (g_current != this) return;
    g_current = nullptr;
    Log::setListener({});
}

void Narrator::say(std::string_view line) { sayOnto(out_, line); }

void Narrator::sayOnto(std::FILE* out, std::string_view line) {
    const long seconds = std::lround(std::floor(Time::time()));
    // A string_view need not end in a null, hence the explicit length. At 161.9 seconds the stamp
    // reads [02:41].
    std::fprintf(out, "[%02ld:%02ld] %.*s\n", seconds / 60, seconds % 60, static_cast<int>(line.size()), line.data());
    std::fflush(out);
}

void Narrator::lateUpdate() {
    if (!started_) {
        started_ = true;
        tally_.moneyAtStart = tally_.money = Prefs::getInt(keys::ToatlMoney, 0);
        story_ = Prefs::getInt(keys::WhichLevel, 0);
    }
    completedThisFrame_ = false;
    lostThisFrame_ = false;
    watchScreen();
    watchCounter();
    watchWindows();
    // The log line without a lose window is the ads' countdown ending, not a lost mission.
    if (heardTimeRanOut_ && !lostThisFrame_) say("The ads' countdown is over: a video is due");
    heardTimeRanOut_ = false;
    watchMoney();
    watchStory();
}

void Narrator::watchScreen() {
    const std::string& scene = SceneManager::activeSceneName();
    if (scene == scene_) return;
    scene_ = scene;
    // An empty map is what makes watchWindows treat its next look as the first one.
    shown_.clear();
    counter_ = nullptr;
    clock_ = nullptr;
    counterText_.clear();
    say("Screen: " + screenName(scene));
}

void Narrator::watchWindows() {
    GameObject* root = canvas();
    if (!root) return;
    // On a screen's first frame what shows is the screen itself, not windows opening.
    const bool firstLook = shown_.empty();
    for (std::size_t i = 0; i < root->transform().childCount(); ++i) {
        GameObject& child = root->transform().child(i)->gameObject();
        const std::string& name = child.name();
        const bool now = child.activeInHierarchy();
        bool& before = shown_[name];
        const bool opened = now && !before && !firstLook;
        before = now;
        if (!opened || name == kCounter || name == kClock || name == kBonusCountUp) continue;
        const std::string words = wordsOf(child);
        say(words.empty() ? fmt::format("Window \"{}\"", name) : fmt::format("Window \"{}\": {}", name, words));
        if (name.size() > kLoseWindowEnding.size() && name.ends_with(kLoseWindowEnding)) {
            lostThisFrame_ = tally_.timeRanOut = true;
            say("The time has run out: the mission is lost");
        }
        for (std::string_view done : kCompletionWindows) {
            if (name != done) continue;
            completedThisFrame_ = true;
            tally_.completedAt = Time::time();
            const GameObject* title =
                child.transform().childCount() > 0 ? &child.transform().child(0)->gameObject() : nullptr;
            const auto* label = title ? title->getComponent<Text>() : nullptr;
            tally_.completion = label ? squeezed(label->text) : name;
        }
    }
}

void Narrator::watchCounter() {
    const auto piece = [](std::string_view name) {
        return World::activeScene().findPath(std::string("/Canvas/") + std::string(name));
    };
    if (!clock_)
        if (GameObject* clock = piece(kClock)) clock_ = clock->getComponentInChildren<RichText>(true);
    // The text found first is only the baseline and is not announced. Until the label exists, each
    // frame looks again.
    if (!counter_) {
        if (GameObject* count = piece(kCounter)) counter_ = count->getComponentInChildren<Text>(true);
        if (counter_) counterText_ = counter_->text;
        return;
    }
    // The counter is written as each checkpoint is reached, even the last one, which hides it.
    const std::string& text = counter_->text;
    if (text == counterText_ || text.empty()) return;
    counterText_ = text;
    const std::string clock = clock_ ? squeezed(clock_->plainText()) : "";
    // A counter at "0/11" opens a mission and is not a reached checkpoint. "10/11" does not match,
    // as the test is for the very start of the text.
    if (text.rfind("0/", 0) == 0) {
        say("The checkpoint counter starts at " + text + (clock.empty() ? "" : ", the mission clock at " + clock));
        return;
    }
    ++tally_.checkpoints;
    tally_.lastCounter = text;
    tally_.lastClock = clock;
    say("Checkpoint " + text + (clock.empty() ? "" : ", the mission clock at " + clock));
}

void Narrator::watchMoney() {
    const int money = Prefs::getInt(keys::ToatlMoney, 0);
    // The video pays in the frame it logs its line.
    const bool videoPaid = heardVideoPaid_;
    heardVideoPaid_ = false;
    if (money == tally_.money) return;
    const int change = money - tally_.money;
    tally_.money = money;
    if (videoPaid && change > 0) {
        say(fmt::format("A video watched to its end: +{}, money {}", change, money));
    } else if (completedThisFrame_ && change > 0) {
        tally_.reward += change;
        say(fmt::format("Reward: +{}, money {}", change, money));
    } else if (change > 0) {
        tally_.bonuses += change;
        say(fmt::format("Bonus: +{}, money {}", change, money));
    } else {
        say(fmt::format("Money: {}, now {}", change, money));
    }
}

void Narrator::watchStory() {
    const int story = Prefs::getInt(keys::WhichLevel, 0);
    if (story == story_) return;
    const int before = story_;
    story_ = story;
    if (story > 10)
        say("The story is done: all ten missions");
    else if (before == 0)
        say(fmt::format("The story begins with mission {}", story));
    else
        say(fmt::format("The story moves on to mission {}", story));
}

} // namespace citydrive
