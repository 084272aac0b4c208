#pragma once
// The magazine display of the hero's gun: seven bullet icons (the first seven children of its
// object). Every shot hides one more; after the seventh all are hidden and the count starts
// over, so the eighth shot shows six again. It never stops a shot. `gunBullet` is the
// instance whose scene started last (cleared when that instance goes). With fewer than seven
// icon children it drives the ones there are.
#include "engine/Component.h"
#include "engine/ProcessValue.h"

namespace citydrive {

class GunBullets : public Component {
public:
    CITYDRIVE_COMPONENT(GunBullets);
    static inline ProcessValue<GunBullets*> gunBullet{nullptr};
    static constexpr int kMagazine = 7;

    int bullets = 0;
    Ref<GameObject> moreGunWindow;

    void RemainBullets();
    void WeaponOptionsOpen();
    void WeaponOptionsClose();

    static void describe(TypeBuilder<GunBullets>& t);

protected:
    void start() override;
    void onDestroy() override;

private:
    void setIcon(int index, bool shown);
    bool warnedFewIcons_ = false;
};

// Marks what the hero's shots may push; it has no behaviour of its own.
class Shootabble : public Component {
public:
    CITYDRIVE_COMPONENT(Shootabble);
    static void describe(TypeBuilder<Shootabble>&) {}
};

} // namespace citydrive
