#pragma once
// A one-shot unlock that a rewarded video raises and its consumer takes: it reads true while
// an unlock waits. Each reward adds one (`= true`), each clear by the consumer after it acted
// takes one (`= false`, or take()), so two rewards before the consumer runs give two uses, not
// one. A clear while none waits does nothing. It outlives scene loads, not the process: the
// reset for tests (ProcessValues) empties it, and nothing of it is saved.
#include "engine/ProcessValue.h"

namespace citydrive {

class UnlockFlag {
public:
    UnlockFlag() {
        ProcessValues::add([this] { waiting_ = 0; });
    }
    UnlockFlag(const UnlockFlag&) = delete;
    UnlockFlag& operator=(const UnlockFlag&) = delete;

    UnlockFlag& operator=(bool raise) {
        if (raise) ++waiting_;
        else if (waiting_ > 0) --waiting_;
        return *this;
    }
    operator bool() const { return waiting_ > 0; }
    bool get() const { return waiting_ > 0; }
    // Takes one unlock if one waits: whether it did.
    bool take() {
        if (waiting_ == 0) return false;
        --waiting_;
        return true;
    }
    int waiting() const { return waiting_; }

private:
    int waiting_ = 0;
};

} // namespace citydrive
