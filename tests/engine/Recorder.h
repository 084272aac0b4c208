/*
 * Appends one line of text per lifecycle step or operation call to a single vector shared by all
 * recorders in the process, so a test can read back which steps ran and in what order. The names
 * given in describe() are what scene text uses to set fields and what event lists use to call
 * operations. Nothing here empties the vector, so a test that reads it clears it first.
 */
#pragma once
// A component that writes every step it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeBuilder.h"

namespace citydrive::test {

// A static inside an inline function is one object across every source file that includes this
// header, made on first use.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    CITYDRIVE_COMPONENT(Recorder);
    std::string label = "r";
    int number = 0;
    float amount = 0;
    Ref<GameObject> other;
    Ref<Recorder> peer;
    std::vector<int> list;
    bool recordSteps = true; // fixed/frame/late steps are noisy: off by default in some tests

    void Ping() { note("Ping"); }
    void SetNumber(int n) { number = n; note("SetNumber " + std::to_string(n)); }
    // The label changes before the note is written, so SetLabel("x") on a new recorder adds
    // "x:SetLabel x", not "r:SetLabel x".
    void SetLabel(const std::string& s) { label = s; note("SetLabel " + s); }

    static void describe(TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label)
            .field("number", &Recorder::number)
            .field("amount", &Recorder::amount)
            .field("other", &Recorder::other)
            .field("peer", &Recorder::peer)
            .field("list", &Recorder::list)
            .field("recordSteps", &Recorder::recordSteps)
            .op("Ping", &Recorder::Ping)
            .op("SetNumber", &Recorder::SetNumber)
            .op("SetLabel", &Recorder::SetLabel);
    }
    static void registerOnce() { TypeRegistry::add<Recorder>(); }

    void note(const std::string& what) { journal().push_back(label + ":" + what); }

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override {
        if (recordSteps) note("fixedUpdate");
    }
    void update() override {
        if (recordSteps) note("update");
    }
    void lateUpdate() override {
        if (recordSteps) note("lateUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

} // namespace citydrive::test
