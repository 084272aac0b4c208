"""Mission content: filled in once the mission components are part of the game."""


def templates(p, types):
    return {}


def mission_objects(p, types, g):
    from .drive import drive_ui
    from menus import obj, stretch
    return [obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}, stretch()], [drive_ui()])]
