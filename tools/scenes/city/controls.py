"""The look and the place of the City's on-screen controls, shared by the car's, the bikes' and
the on-foot layers: the round control (a dark disc inside a bright ring, so that it reads over
bright pavement, white and yellow road markings and dark asphalt alike) and the safe area the
thumbs' controls stand in, clear of the ad banner along the bottom of the screen.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from menus import obj, rect, stretch, image, text, WHITE  # noqa: E402

CONTROL_FILL = "#0d1624c8"
CONTROL_RING = "#ffffffe6"

# The City's banner is the mobile ads' full-width strip at the bottom (the ad manager's
# isOnTop is off in the City: city/ads.py), 50 units high on the ad overlay, whose canvas is
# matched on the screen's height (AdSize::smartBanner, HouseAds::overlay). The City's canvas
# is matched halfway between width and height, so the strip is 50 of its units high on a 16:9
# screen, 52 on a 5:3 one (800x480) and 58 on a 4:3 one: a control standing this far above
# the bottom edge is clear of it on all of them.
BANNER_HEIGHT = 50
BANNER_SAFE = 60


def safe_area():
    """The rectangle of a controls layer: the whole screen but the banner's strip at the bottom.
    Controls anchored at the bottom stand above the banner; those anchored at the top stay
    where they are."""
    return rect((0, 0), (1, 1), (0, BANNER_SAFE / 2), (0, -BANNER_SAFE))


def round_control(name, size, anchor, pos, components=None, caption=None, icon=None, font=40, children=None,
                  caption_color=WHITE):
    """A round on-screen control: a ring outline around a dark disc, with a caption or icon;
    `components` are its own (what it presses, how it animates)."""
    kids = [obj("Ring", [stretch(), image(CONTROL_RING, "ring", 0, False)])]
    if icon:
        kids.append(obj("Icon", [rect((0.5, 0.5), None, (0, 0), (size * 0.55, size * 0.55)),
                                 image(WHITE, icon, 0, False)]))
    if caption:
        kids.append(obj("Caption", [stretch(), text(caption, font, caption_color, 4, True)]))
    kids += children or []
    return obj(name, [rect(anchor, None, pos, (size, size)), image(CONTROL_FILL, "circle", 0, True)]
               + (components or []), kids)
