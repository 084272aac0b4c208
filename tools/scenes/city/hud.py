"""The markers at the screen's edge: "ScreenIndicatorHome" (the home, shown while the player
drives) and "ScreenIndicatorCar" (the chosen car, shown while the hero is on foot, as he is
at the start). Each is a location indicator: a round badge with
an icon and a name, and a pointer that points at its target, above the target while it is in
view and pinned near the screen's edge towards it while it is not.

Vehicle entry creates the two objects (city/characters.py) and shows and hides them; this
layer gives them their parts and puts them under the rest of the interface."""
from menus import obj, rect, image, text
from .world import o
from . import drive as D

HOME_TARGET = "/HomeArea/House"
# The car indicator follows the child of its target at the saved "CarSelected" index. The
# City's cars stand at the top of the scene, so a container of stand-ins, one a car in the
# garage's order, each standing where its car stands, gives it the children it looks among.
CAR_TARGET = "/CarMarks"


def car_marks():
    return o("CarMarks", None, [o("Mark%d" % n, [{"type": "FollowPosition", "target": "/" + name}])
                                for n, name in enumerate(D.CAR_NAMES)])


def indicator(name, target, icon, caption, colour, active):
    path = "/Canvas/" + name
    body = obj("Body", [rect((0, 0), None, (0, 0), (66, 66)), image("#101820d0", "circle", 33, False)], [
        obj("Ring", [rect((0.5, 0.5), None, (0, 0), (60, 60)), image(colour, "circle", 30, False)], [
            obj("Icon", [rect((0.5, 0.5), None, (0, 3), (40, 40)), image("#ffffffff", icon, 0, False)]),
        ]),
        obj("Name", [rect((0.5, 0), None, (0, -14), (120, 26)), text(caption, 18, "#ffffffff", 4, False, True)]),
    ])
    # The pointer stands off the badge at the top of the arrow's square: the square turns about
    # its centre (on the badge's), so the pointer points along the way to the target.
    arrow = obj("Arrow", [rect((0, 0), None, (0, 0), (122, 122)), image(colour, "pointer_far", 0, False)])
    return obj(name, [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                      {"type": "LocationIndicator", "TargetToIndicate": target, "offScreenPositionOffset": 0.78,
                       "onScreenPositionOffset": [0, 80, 0], "onScreenPositionOffsetArrow": [0, 0, 0],
                       "UiRotational": path + "/Arrow", "UiStational": path + "/Body"},
                      {"type": "Indicator", "onScreenName": path + "/Body/Name",
                       "imageRenders": [path + "/Body/Ring", path + "/Arrow"],
                       "locationIndicator": path}],
               [body, arrow], active=active)


def add_to(objects):
    """Gives the two marker objects on the City's canvas their parts, keeping whether each is
    shown at the start, and moves them under the rest of the interface (windows cover them)."""
    canvas = next(ob for ob in objects if ob.get("name") == "Canvas")
    kids = canvas.get("children", [])
    markers = []
    for name, target, icon, caption, colour in (
            ("ScreenIndicatorHome", HOME_TARGET, "home", "HOME", "#2e9f5bff"),
            ("ScreenIndicatorCar", CAR_TARGET, "car", "CAR", "#2a7de1ff")):
        plain = next((k for k in kids if k.get("name") == name), None)
        assert plain is not None, "no %s on the City's canvas" % name
        kids.remove(plain)
        markers.append(indicator(name, target, icon, caption, colour, plain.get("active", True)))
    canvas["children"] = markers + kids
    objects.append(car_marks())
