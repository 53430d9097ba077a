"""What a release sets for itself, kept in release.json beside this file: the privacy page's
address (the title's privacy button opens it) and the application store's identifier of the
game (the review button opens its store page). The defaults are placeholders;
`tobira validate --release` refuses a placeholder address."""
import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "release.json")
KEYS = {"privacyAddress", "storeIdentifier"}


def settings():
    with open(PATH, encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, dict) or set(data) != KEYS or not all(isinstance(v, str) and v for v in data.values()):
        raise ValueError(f"{PATH}: expected an object with the texts {', '.join(sorted(KEYS))}")
    if not data["privacyAddress"].startswith("https://"):
        raise ValueError(f"{PATH}: privacyAddress must be an https:// address")
    if not all(c.isalnum() or c in "._" for c in data["storeIdentifier"]):
        raise ValueError(f"{PATH}: storeIdentifier must be an application id (letters, digits, . and _)")
    return data


def privacy_address():
    return settings()["privacyAddress"]


def store_page():
    return "https://play.google.com/store/apps/details?id=" + settings()["storeIdentifier"]
