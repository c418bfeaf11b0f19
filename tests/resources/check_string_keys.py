#!/usr/bin/env python3
"""Every localisation key the bundles' code names in a string literal has an English text.

Scans the sources of each bundle (and the shared settings layer) for keys passed to the
string-table lookups and for the keys of the setting maps, and reports those missing from
the bundle's en.lproj/Localizable.strings, which would show "STRING NOT FOUND". The fax
dialogs' keys (FaxText, their title tables and the titles and texts of LANFAX.xml) may be in
the "LANFax" table as well.
"""
import glob
import os
import plistlib
import re
import sys

root = sys.argv[1]
lookup = re.compile(
    r'(?:localizedString|findLocalizedString|SetLocalized\w+|LocalizedStringWithArguments)\s*\(\s*(?:[^,()"]*,\s*)?"((?:[^"\\]|\\.)+)"')
map_row = re.compile(r'\{"((?:[^"\\]|\\.)+)",\s*(?:-?\d+|fourCharValue|kValueNotSet|INT32_MIN)')


def keys_in(paths, pattern):
    found = {}
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for key in pattern.findall(f.read()):
                found.setdefault(key.encode().decode("unicode_escape"), path)
    return found


def table(bundle, name="Localizable"):
    with open(os.path.join(root, "resources", bundle, "en.lproj", name + ".strings"), "rb") as f:
        return set(plistlib.load(f))


fax_lookup = re.compile(r'(?:FaxText)\s*\(\s*[^,()"]*,\s*"((?:[^"\\]|\\.)+)"')
fax_title_row = re.compile(r'\{\s*(?:k\w+|\d+)\s*,\s*"((?:[^"\\]|\\.)+)"\s*\}')
interface_text = re.compile(r'\b(?:title|text)="([^"]+)"')


def sources(*folders):
    return [p for folder in folders for p in glob.glob(os.path.join(root, folder, "**", "*.cpp"), recursive=True)]


trellan_folders = ["shell", "stock", "specialpages", "paperoutput", "watermark", "lanfax", "imageoptions",
                   "advanced", "jobnotes"]
checks = [
    ("Trellan", keys_in(sources(*trellan_folders), lookup)),
    ("Accounting", keys_in(sources("accounting"), lookup)),
    ("Trellan", {k: p for k, p in keys_in([os.path.join(root, "common", "ticket", "SettingMaps.h")], map_row).items()
                 if k not in ("None", "Send User and Account", "Send User Only", "Send Account Only",
                              "Send Billing Only", "Send All")}),
    ("Accounting", {k: "AccountingSystemMap" for k in ("None", "Send User and Account", "Send User Only",
                                                       "Send Account Only", "Send Billing Only", "Send All")}),
]
missing = [(bundle, key, where) for bundle, found in checks for key, where in sorted(found.items())
           if key not in table(bundle)]
fax_folder = os.path.join(root, "lanfax")
fax_keys = {**keys_in(sources("lanfax"), fax_lookup), **keys_in(sources("lanfax"), fax_title_row),
            **keys_in([os.path.join(root, "resources", "Trellan", "en.lproj", "LANFAX.xml")], interface_text)}
fax_keys = {k: p for k, p in fax_keys.items() if not k.endswith((".icns", ".gif"))}
fax_tables = table("Trellan") | table("Trellan", "LANFax")
missing += [("Trellan", key, where) for key, where in sorted(fax_keys.items()) if key not in fax_tables]
checks.append(("Trellan", fax_keys))
for bundle, key, where in missing:
    print(f"{bundle}: no English text for \"{key}\" (named in {os.path.relpath(where, root)})")
keys = sum(len(found) for _, found in checks)
if missing:
    sys.exit(1)
print(f"{keys} keys named in code, all with English texts")
