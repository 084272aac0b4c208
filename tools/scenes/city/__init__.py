"""Modules of the city generator (tools/scenes/city.py)."""
