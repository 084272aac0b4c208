"""The markers at the screen's edge: "ScreenIndicatorHome" (the home, shown while the player
drives) and "ScreenIndicatorCar" (the chosen car, shown while the hero is on foot; hidden at
the start, when the player sits in the car). Each is a location indicator: a round badge with
an icon and a name, and a pointer that points at its target, above the target while it is in
view and pinned near the screen's edge towards it while it is not.

Vehicle entry shows and hides the two objects by these names."""
from menus import obj, rect, image, text

HOME_TARGET = "/HomeArea/House"
# The car indicator follows the child of its target at the saved "CarSelected" index; until the
# City has a container of its cars, the player's car stands for it (each of its children is on it).
CAR_TARGET = "/PlayerCar"


def indicator(name, target, icon, caption, colour, active):
    path = "/Canvas/" + name
    body = obj("Body", [rect((0, 0), None, (0, 0), (66, 66)), image("#101820d0", "circle", 33, False)], [
        obj("Ring", [rect((0.5, 0.5), None, (0, 0), (60, 60)), image(colour, "circle", 30, False)], [
            obj("Icon", [rect((0.5, 0.5), None, (0, 3), (40, 40)), image("#ffffffff", icon, 0, False)]),
        ]),
        obj("Name", [rect((0.5, 0), None, (0, -14), (120, 26)), text(caption, 18, "#ffffffff", 4, False, True)]),
    ])
    # The pointer stands off the badge on the arrow's "up": turned, it points along the way
    # to the target.
    arrow = obj("Arrow", [rect((0, 0), None, (0, 0), (2, 2))], [
        obj("Pointer", [rect((0.5, 0.5), None, (0, 46), (34, 30)), image(colour, "pointer", 0, False)]),
    ])
    return obj(name, [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                      {"type": "LocationIndicator", "TargetToIndicate": target, "offScreenPositionOffset": 0.82,
                       "onScreenPositionOffset": [0, 80, 0], "onScreenPositionOffsetArrow": [0, 0, 0],
                       "UiRotational": path + "/Arrow", "UiStational": path + "/Body"},
                      {"type": "Indicator", "onScreenName": path + "/Body/Name",
                       "imageRenders": [path + "/Body/Ring", path + "/Arrow/Pointer"],
                       "locationIndicator": path}],
               [body, arrow], active=active)


def canvas_children():
    return [indicator("ScreenIndicatorHome", HOME_TARGET, "home", "HOME", "#2e9f5bff", True),
            indicator("ScreenIndicatorCar", CAR_TARGET, "car", "CAR", "#2a7de1ff", False)]


def add_to(objects):
    """Puts the markers on the City's canvas, under the rest of its interface (windows cover them)."""
    canvas = next(ob for ob in objects if ob.get("name") == "Canvas")
    canvas["children"] = canvas_children() + canvas.get("children", [])
