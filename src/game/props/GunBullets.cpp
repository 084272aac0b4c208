/*
 * Shows the shots fired as hidden icons, redrawing the whole row from the bullets counter at each
 * shot instead of tracking single icons. The latest instance to start publishes itself in
 * gunBullet, and two further operations switch the weapon window on and off.
 */
#include "game/props/GunBullets.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void GunBullets::start() { gunBullet = this; }

void GunBullets::onDestroy() {
    // A newer instance may already have taken the slot; clearing it unconditionally would drop
    // that one.
    if (gunBullet.get() == this) gunBullet = nullptr;
}

void GunBullets::setIcon(int index, bool shown) {
    if (Transform* icon = transform().child(static_cast<std::size_t>(index))) icon->gameObject().setActive(shown);
}

void GunBullets::RemainBullets() {
    if (transform().childCount() < static_cast<std::size_t>(kMagazine)) {
        if (!warnedFewIcons_) Log::warning("GunBullets at " + gameObject().path() + ": fewer than seven bullet icons");
        warnedFewIcons_ = true;
    }
    for (int i = 0; i < kMagazine; ++i) setIcon(i, true);
    // Shot seven raises the count to 7, hides all the icons and resets to 0. Shot eight shows them
    // all again, then hides the first.
    ++bullets;
    for (int i = 0; i < bullets && i < kMagazine; ++i) setIcon(i, false);
    if (bullets >= kMagazine) bullets = 0;
}

void GunBullets::WeaponOptionsOpen() {
    if (GameObject* w = moreGunWindow.get()) w->setActive(true);
}

void GunBullets::WeaponOptionsClose() {
    if (GameObject* w = moreGunWindow.get()) w->setActive(false);
}

void GunBullets::describe(TypeBuilder<GunBullets>& t) {
    t.field("bullets", &GunBullets::bullets)
        .field("moreGunWindow", &GunBullets::moreGunWindow)
        .op("RemainBullets", &GunBullets::RemainBullets)
        .op("WeaponOptionsOpen", &GunBullets::WeaponOptionsOpen)
        .op("WeaponOptionsClose", &GunBullets::WeaponOptionsClose);
}

} // namespace citydrive
