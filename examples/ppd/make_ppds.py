#!/usr/bin/env python3
"""Writes the PPD files of the Ardenta family into this folder.

All models share one option set; they differ in speed, the trays they carry and the
hardware their installable options report as installed. Run it after changing the
option set and commit the regenerated files:  python3 examples/ppd/make_ppds.py
With --check it only reports whether the files in this folder are up to date.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# name, width, height in points, and the imageable area inset by 12 points.
SIZES = [
    ("Letter", "US Letter", 612, 792), ("Legal", "US Legal", 612, 1008),
    ("Tabloid", "Tabloid", 792, 1224), ("A4", "A4", 595, 842), ("A3", "A3", 842, 1191),
    ("A5", "A5", 420, 595), ("A6", "A6", 297, 420), ("B4", "B4 (JIS)", 729, 1032),
    ("B5", "B5 (JIS)", 516, 729), ("Executive", "Executive", 522, 756),
    ("Statement", "Statement", 396, 612), ("FanFoldGermanLegal", "8.5 x 13", 612, 936),
    ("3x5", "3 x 5", 216, 360), ("4x6", "4 x 6", 288, 432), ("5x7", "5 x 7", 360, 504),
    ("8x10", "8 x 10", 576, 720), ("9x11", "9 x 11", 648, 792),
    ("A4Tab", "A4 Tab", 632, 842), ("Env10", "Envelope #10", 297, 684),
    ("EnvDL", "Envelope DL", 312, 624), ("EnvC5", "Envelope C5", 459, 649),
    ("EnvMonarch", "Envelope Monarch", 279, 540),
]
LARGE_SIZES = [
    ("TabloidExtra", "Tabloid Extra", 864, 1296), ("12x19", "12 x 19", 864, 1368),
    ("13x19", "13 x 19", 936, 1368), ("SRA3", "SRA3", 907, 1276),
]

TRAYS = [("Auto", "Automatically Select"), ("Tray1", "Tray 1"), ("Tray2", "Tray 2"),
         ("Tray3", "Tray 3"), ("Tray4", "Tray 4")]
HCF_TRAYS = [("Tray5", "Tray 5 (High Capacity)"), ("Tray6", "Tray 6 (High Capacity)")]
BYPASS = [("Bypass", "Bypass Tray")]
TRAY_POSITION = {"Auto": 0, "Tray1": 1, "Tray2": 2, "Tray3": 3, "Tray4": 4, "Tray5": 5, "Tray6": 6, "Bypass": 7}

# MediaType carries one type ("Vellum") the driver's tables do not know, on purpose.
MEDIA_TYPES = [
    ("SystemDefault", "Printer Default"), ("Standard", "Plain"), ("Recycled", "Recycled"),
    ("Bond", "Bond"), ("Letterhead", "Letterhead"), ("PrePrinted", "Pre-Printed"),
    ("Punched", "Pre-Punched"), ("Labels", "Labels"), ("Transparency", "Transparency"),
    ("CardStock", "Card Stock"), ("TabStock", "Tab Stock"), ("Envelopes", "Envelopes"),
    ("LightGlossy", "Light Glossy"), ("HeavyGlossy", "Heavy Glossy"), ("Vellum", "Vellum"),
    ("Unspecified", "Unspecified"), ("HeavyTabStock", "Heavy Tab Stock"), ("HeavyweightLabels", "Heavy Labels"),
]
SLIP_TYPES = [("Standard", "Plain"), ("Recycled", "Recycled"), ("Bond", "Bond"),
              ("CardStock", "Card Stock")]
MEDIA_COLORS = [
    ("PrinterDefaultColor", "Printer Default"), ("White", "White"), ("Blue", "Blue"),
    ("Buff", "Buff"), ("Clear", "Clear"), ("Gray", "Gray"), ("Green", "Green"),
    ("Ivory", "Ivory"), ("Orange", "Orange"), ("Pink", "Pink"), ("Red", "Red"),
    ("Yellow", "Yellow"), ("Goldenrod", "Goldenrod"), ("Other", "Other"), ("Unspecified", "Unspecified"),
]
# OutputBin carries one bin ("MailboxTray") the driver's tables do not know, on purpose.
OUTPUT_BINS = [
    ("Auto", "Automatically Select"), ("Top", "Top Tray"), ("Side", "Side Tray"),
    ("Stacker", "Stacker Tray"), ("Finisher", "Finisher Tray"), ("Booklet", "Booklet Tray"),
    ("MailboxTray", "Mailbox Tray"),
]


def ps(key, value):
    return "<</%s %s>>setpagedevice" % (key, value)


def feature(keyword, choice):
    return "userdict /%s (%s) put" % (keyword, choice)


def pjl(var, value):
    return "@PJL SET %s=%s<0A>" % (var, value)


def opt(keyword, text, default, choices, section="AnySetup", order=30, jcl=False, ui="PickOne"):
    return dict(keyword=keyword, text=text, default=default, choices=choices, section=section,
                order=order, jcl=jcl, ui=ui)


def features(keyword, pairs):
    return [(c, t, feature(keyword, c)) for c, t in pairs]


def option_groups(model):
    trays = TRAYS + (HCF_TRAYS if model["hcf"] else []) + BYPASS
    sizes = SIZES + (LARGE_SIZES if model["large"] else [])
    general = [
        opt("PageSize", "Page Size", "Letter",
            [(n, t, ps("PageSize", "[%d %d]" % (w, h)) + " /ImagingBBox null") for n, t, w, h in sizes], order=20),
        opt("PageRegion", "Page Region", "Letter",
            [(n, t, ps("PageSize", "[%d %d]" % (w, h))) for n, t, w, h in sizes], order=20),
        opt("InputSlot", "Paper Source", "Auto",
            [(c, t, ps("MediaPosition", TRAY_POSITION[c])) for c, t in trays], order=20),
        opt("MediaType", "Paper Type", "SystemDefault",
            [(c, t, ps("MediaType", "(%s)" % c)) for c, t in MEDIA_TYPES], order=25),
        opt("MediaColor", "Paper Color", "PrinterDefaultColor",
            [(c, t, ps("MediaColor", "(%s)" % c)) for c, t in MEDIA_COLORS], order=25),
        opt("Duplex", "2-Sided Printing", "None",
            [("None", "Off", ps("Duplex", "false")),
             ("DuplexNoTumble", "Long-Edge Binding", "<</Duplex true /Tumble false>>setpagedevice"),
             ("DuplexTumble", "Short-Edge Binding", "<</Duplex true /Tumble true>>setpagedevice")], order=50),
        opt("Resolution", "Resolution", "600x600dpi",
            [(r, r.replace("dpi", " dpi"), ps("HWResolution", "[%s]" % r[:-3].replace("x", " ")))
             for r in ("300x300dpi", "600x600dpi", "1200x1200dpi")], order=10),
        opt("TRColorMode", "Color Mode", "Color",
            features("TRColorMode", [("Color", "Color"), ("Grayscale", "Black and White")])),
    ]
    finishing = [
        opt("OutputBin", "Output Destination", "Auto",
            [(c, t, ps("OutputType", "(%s)" % c)) for c, t in OUTPUT_BINS]),
        opt("StapleLocation", "Stapling", "None",
            features("StapleLocation", [("None", "Off"), ("SinglePortrait", "1 Staple"),
                                        ("DualLandscape", "2 Staples"), ("MultipleStaples", "Multiple Staples"),
                                        ("SingleLandscape", "1 Staple, Landscape"),
                                        ("DualPortrait", "2 Staples, Portrait")])),
        opt("TRPunch", "Hole Punching", "None",
            features("TRPunch", [("None", "Off"), ("2HolePunch", "2 Holes"), ("3HolePunch", "3 Holes"),
                                 ("4HolePunch", "4 Holes"), ("2HolePunchLandscape", "2 Holes, Landscape"),
                                 ("3HolePunchLandscape", "3 Holes, Landscape"),
                                 ("4HolePunchLandscape", "4 Holes, Landscape")])),
        opt("TRFold", "Folding", "None",
            features("TRFold", [("None", "Off"), ("BiFold", "Bi-Fold"), ("C", "C-Fold"), ("Z", "Z-Fold"),
                                ("BiFoldStaple", "Bi-Fold and Staple")])),
        opt("Jog", "Offset Stacking", "None",
            [("None", "Off", ps("Jog", "0")), ("EndOfSet", "Offset Each Set", ps("Jog", "3"))]),
        opt("TROutputOption", "Face-Down Output", "False",
            features("TROutputOption", [("True", "On"), ("False", "Off")])),
    ]
    image = [
        opt("TROutputMode", "Print Quality", "Standard",
            features("TROutputMode", [("TonerSaver", "Draft"), ("Standard", "Standard"),
                                      ("Enhanced", "Enhanced"), ("HighSpeed", "High Speed"),
                                      ("HighQuality", "High Quality"), ("HighResolution", "High Resolution")])),
        opt("TRImageQuality", "Lighten / Darken", "Normal",
            features("TRImageQuality", [("Lighten%d" % i, "Lighten %d" % i) for i in range(5, 0, -1)]
                     + [("Normal", "Normal")] + [("Darken%d" % i, "Darken %d" % i) for i in range(1, 6)])),
        opt("TREconomode", "Toner Saver", "None",
            features("TREconomode", [("None", "Off"), ("Draft", "On")])),
        opt("TRVGrayline", "Gray Lines", "PrinterDefault",
            features("TRVGrayline", [("PrinterDefault", "Printer Default"), ("Automatic", "Automatic"),
                                     ("PureBlack", "Pure Black"), ("Composite", "Composite Black")])),
        opt("JCLTrueGrayGraphics", "True Gray for Graphics", "False",
            [("False", "Off", pjl("TRUEGRAYGRAPHICS", "OFF")), ("True", "On", pjl("TRUEGRAYGRAPHICS", "ON"))],
            section="JCLSetup", order=10, jcl=True),
        opt("JCLTrueGrayImages", "True Gray for Images", "False",
            [("False", "Off", pjl("TRUEGRAYIMAGES", "OFF")), ("True", "On", pjl("TRUEGRAYIMAGES", "ON"))],
            section="JCLSetup", order=10, jcl=True),
        opt("TRRGBColorSpace", "RGB Color", "sRGB",
            features("TRRGBColorSpace", [("TarvoRGB", "Tarvo RGB"), ("sRGB", "sRGB"),
                                         ("AppleRGB", "Display RGB"), ("AdobeRGB", "Wide Gamut RGB")])),
        opt("TRCMYKColorSpace", "CMYK Simulation", "SWOP",
            features("TRCMYKColorSpace", [("SNAP", "SNAP"), ("SWOP", "SWOP"), ("EuroScale", "Euroscale"),
                                          ("Commercial", "Commercial Press"), ("JapanColor", "Japan Color")])),
        opt("TRColorCorrection", "Color Correction", "Auto",
            features("TRColorCorrection", [("Auto", "Automatic"), ("sRGB", "Vivid (sRGB)"),
                                           ("BlackWhite", "Black and White"), ("PressMatch", "Press Match"),
                                           ("None", "None"), ("Standard", "Standard")])),
    ]
    cover_sources = [(c, t) for c, t in trays]
    # A cover is asked for in the dialog; a fresh job has none.
    cover_sheets = [("None", "None")] + cover_sources
    special = [
        opt("TRFeedEdge", "Bypass Tray Feed Edge", "LongEdge",
            features("TRFeedEdge", [("LongEdge", "Long Edge"), ("ShortEdge", "Short Edge")])),
        opt("TRFrontCoverSheet", "Front Cover Source", "None", features("TRFrontCoverSheet", cover_sheets)),
        opt("TRBackCoverSheet", "Back Cover Source", "None", features("TRBackCoverSheet", cover_sheets)),
        opt("TRSlipSheetPrint", "Transparency Separators", "None",
            features("TRSlipSheetPrint", [("None", "Off"), ("Blank", "Blank"), ("Printed", "Printed")])),
        opt("TRSlipSheetSource", "Separator Source", "Auto", features("TRSlipSheetSource", cover_sources)),
        opt("TRSlipSheetType", "Separator Type", "Standard", features("TRSlipSheetType", SLIP_TYPES)),
    ]
    job = [
        opt("JCLBanner", "Banner Sheet", "False",
            [("True", "On", pjl("BANNER", "ON")), ("False", "Off", pjl("BANNER", "OFF"))],
            section="JCLSetup", order=10, jcl=True),
    ]
    installable = [
        opt("TRFinisher", "Finisher", model["finisher"],
            [(c, t, "") for c, t in [("None", "Not Installed"), ("OCT", "Offset Catch Tray"),
                                     ("AClass", "Office Finisher"), ("SBClass", "Professional Finisher"),
                                     ("SBClassBooklet", "Professional Finisher with Booklet Maker")]]),
        opt("TRHolePunchUnit", "Hole Punch Unit", model["punch"],
            [(c, t, "") for c, t in [("None", "Not Installed"), ("HolePunch23", "2/3 Hole Punch"),
                                     ("HolePunch24", "2/4 Hole Punch"), ("HolePunch4", "4 Hole Punch")]]),
        opt("TRFax", "Fax Card", model["fax"],
            [(c, t, "") for c, t in [("True", "Installed"), ("False", "Not Installed")]]),
    ]
    return [("General", "General", general), ("Finishing", "Finishing", finishing),
            ("ImageQuality", "Image Quality", image), ("SpecialPages", "Covers and Separators", special),
            ("JobHandling", "Job Handling", job), ("InstallableOptions", "Installable Options", installable)]


# Constraints a real finisher has: stapling, folding and offset need the right finisher
# class, hole punching needs a punch unit with that hole pattern, transparencies cannot
# be printed two-sided. Every pair is written in both directions.
def constraints():
    pairs = [
        ("*TRFinisher None", "*StapleLocation"), ("*TRFinisher OCT", "*StapleLocation"),
        ("*TRFinisher AClass", "*StapleLocation DualLandscape"),
        ("*TRFinisher AClass", "*StapleLocation DualPortrait"),
        ("*TRFinisher AClass", "*StapleLocation MultipleStaples"),
        ("*TRFinisher None", "*Jog EndOfSet"),
        ("*TRFinisher None", "*OutputBin Finisher"), ("*TRFinisher None", "*OutputBin Booklet"),
        ("*TRFinisher OCT", "*OutputBin Booklet"), ("*TRFinisher AClass", "*OutputBin Booklet"),
        ("*TRFinisher SBClass", "*OutputBin Booklet"),
    ]
    for finisher in ("None", "OCT", "AClass", "SBClass"):
        pairs.append(("*TRFinisher %s" % finisher, "*TRFold"))
    pairs += [
        ("*TRHolePunchUnit None", "*TRPunch"),
        ("*TRHolePunchUnit HolePunch23", "*TRPunch 4HolePunch"),
        ("*TRHolePunchUnit HolePunch24", "*TRPunch 3HolePunch"),
        ("*TRHolePunchUnit HolePunch4", "*TRPunch 2HolePunch"),
        ("*TRHolePunchUnit HolePunch4", "*TRPunch 3HolePunch"),
        ("*TRHolePunchUnit HolePunch23", "*TRPunch 4HolePunchLandscape"),
        ("*TRHolePunchUnit HolePunch24", "*TRPunch 3HolePunchLandscape"),
        ("*TRHolePunchUnit HolePunch4", "*TRPunch 2HolePunchLandscape"),
        ("*TRHolePunchUnit HolePunch4", "*TRPunch 3HolePunchLandscape"),
        ("*MediaType Transparency", "*Duplex"), ("*MediaType Labels", "*Duplex"),
        ("*MediaType HeavyweightLabels", "*Duplex"),
        ("*MediaType Envelopes", "*Duplex"), ("*MediaType Transparency", "*StapleLocation"),
        ("*MediaType Transparency", "*TRPunch"), ("*MediaType Transparency", "*TRFold"),
    ]
    lines = []
    for a, b in pairs:
        lines.append("*UIConstraints: %s %s" % (a, b))
        lines.append("*UIConstraints: %s %s" % (b, a))
    return lines


# The trays in German, for every option that names them.
TRAYS_DE = {"Auto": "Automatisch wählen", "Tray1": "Fach 1", "Tray2": "Fach 2", "Tray3": "Fach 3", "Tray4": "Fach 4",
            "Tray5": "Fach 5 (Großraum)", "Tray6": "Fach 6 (Großraum)", "Bypass": "Stapeleinzug"}
GERMAN = {
    "groups": {"General": "Allgemein", "Finishing": "Endverarbeitung", "InstallableOptions": "Installierte Optionen",
               "ImageQuality": "Bildqualität", "SpecialPages": "Deckblätter und Trennblätter",
               "JobHandling": "Auftragsverarbeitung", "JCL": "Druckersteuerung"},
    "options": {
        "Duplex": ("Beidseitiger Druck", {"None": "Aus", "DuplexNoTumble": "Bindung an der langen Kante",
                                          "DuplexTumble": "Bindung an der kurzen Kante"}),
        "StapleLocation": ("Heften", {"None": "Aus", "SinglePortrait": "1 Heftklammer",
                                      "DualLandscape": "2 Heftklammern", "MultipleStaples": "Mehrfachheftung",
                                      "SingleLandscape": "1 Heftklammer", "DualPortrait": "2 Heftklammern"}),
        "TRPunch": ("Lochen", {"None": "Aus", "2HolePunch": "2 Löcher", "3HolePunch": "3 Löcher",
                               "4HolePunch": "4 Löcher", "2HolePunchLandscape": "2 Löcher",
                               "3HolePunchLandscape": "3 Löcher", "4HolePunchLandscape": "4 Löcher"}),
        "TRFold": ("Falzen", {"None": "Aus", "BiFold": "Broschürenfalz", "C": "Wickelfalz", "Z": "Zickzackfalz",
                              "BiFoldStaple": "Falzen und Heften"}),
        "MediaType": ("Papiersorte", {"SystemDefault": "Druckerstandard", "Standard": "Normalpapier",
                                      "Recycled": "Recyclingpapier", "Bond": "Bankpostpapier",
                                      "Letterhead": "Briefpapier", "PrePrinted": "Vorgedruckt",
                                      "Punched": "Vorgelocht", "Labels": "Etiketten", "Transparency": "Folie",
                                      "CardStock": "Karton", "TabStock": "Registerpapier",
                                      "Envelopes": "Umschläge", "LightGlossy": "Leichtes Glanzpapier",
                                      "HeavyGlossy": "Schweres Glanzpapier", "Vellum": "Pergamentpapier",
                                      "Unspecified": "Nicht angegeben", "HeavyTabStock": "Schweres Registerpapier",
                                      "HeavyweightLabels": "Schwere Etiketten"}),
        "OutputBin": ("Ausgabefach", {"Top": "Oberes Fach", "Booklet": "Broschürenfach", "Auto": "Automatisch wählen",
                                      "Side": "Seitenfach", "Stacker": "Staplerfach", "Finisher": "Finisher-Fach",
                                      "MailboxTray": "Postfach"}),
        "TRFinisher": ("Finisher", {"None": "Nicht installiert", "SBClassBooklet": "Finisher mit Broschürenmodul",
                                    "OCT": "Versatzablage", "AClass": "Office-Finisher", "SBClass": "Professional-Finisher"}),
        "PageSize": ("Papierformat", {}),
        "InputSlot": ("Papierzufuhr", TRAYS_DE),
        "MediaColor": ("Papierfarbe", {"PrinterDefaultColor": "Druckerstandard", "White": "Weiß", "Blue": "Blau",
                                       "Buff": "Chamois", "Clear": "Transparent", "Gray": "Grau", "Green": "Grün",
                                       "Ivory": "Elfenbein", "Orange": "Orange", "Pink": "Rosa", "Red": "Rot",
                                       "Yellow": "Gelb", "Goldenrod": "Goldgelb", "Other": "Andere",
                                       "Unspecified": "Nicht angegeben"}),
        "Resolution": ("Auflösung", {}),
        "TRColorMode": ("Farbmodus", {"Color": "Farbe", "Grayscale": "Schwarzweiß"}),
        "Jog": ("Versetzte Ablage", {"None": "Aus", "EndOfSet": "Jeden Satz versetzen"}),
        "TROutputOption": ("Schriftseite nach unten", {"True": "Ein", "False": "Aus"}),
        "TROutputMode": ("Druckqualität", {"TonerSaver": "Entwurf", "Standard": "Standard", "Enhanced": "Verbessert",
                                           "HighSpeed": "Hohe Geschwindigkeit", "HighQuality": "Hohe Qualität",
                                           "HighResolution": "Hohe Auflösung"}),
        "TRImageQuality": ("Heller / Dunkler", dict([("Normal", "Normal")] +
                                                    [("Lighten%d" % n, "Heller %d" % n) for n in range(1, 6)] +
                                                    [("Darken%d" % n, "Dunkler %d" % n) for n in range(1, 6)])),
        "TREconomode": ("Tonersparmodus", {"None": "Aus", "Draft": "Ein"}),
        "TRVGrayline": ("Graue Linien", {"PrinterDefault": "Druckerstandard", "Automatic": "Automatisch",
                                         "PureBlack": "Reines Schwarz", "Composite": "Zusammengesetztes Schwarz"}),
        "TRRGBColorSpace": ("RGB-Farbe", {"AppleRGB": "Bildschirm-RGB", "AdobeRGB": "RGB mit großem Farbraum"}),
        "TRCMYKColorSpace": ("CMYK-Simulation", {"EuroScale": "Euroskala", "Commercial": "Akzidenzdruck"}),
        "TRColorCorrection": ("Farbkorrektur", {"Auto": "Automatisch", "sRGB": "Lebhaft (sRGB)",
                                                "BlackWhite": "Schwarzweiß", "PressMatch": "Druckmaschinenabgleich",
                                                "None": "Keine", "Standard": "Standard"}),
        "TRFeedEdge": ("Einzugskante (Stapeleinzug)", {"LongEdge": "Lange Kante", "ShortEdge": "Kurze Kante"}),
        "TRFrontCoverSheet": ("Zufuhr vorderes Deckblatt", {**TRAYS_DE, "None": "Keine"}),
        "TRBackCoverSheet": ("Zufuhr hinteres Deckblatt", {**TRAYS_DE, "None": "Keine"}),
        "TRSlipSheetPrint": ("Trennblätter für Folien", {"None": "Aus", "Blank": "Leer", "Printed": "Bedruckt"}),
        "TRSlipSheetSource": ("Zufuhr Trennblätter", TRAYS_DE),
        "TRSlipSheetType": ("Sorte Trennblätter", {"Standard": "Normalpapier", "Recycled": "Recyclingpapier",
                                                  "Bond": "Bankpostpapier", "CardStock": "Karton"}),
        "TRHolePunchUnit": ("Locheinheit", {"None": "Nicht installiert", "HolePunch23": "2/3-fach-Lochung",
                                            "HolePunch24": "2/4-fach-Lochung", "HolePunch4": "4-fach-Lochung"}),
        "TRFax": ("Faxkarte", {"True": "Installiert", "False": "Nicht installiert"}),
        "JCLTrueGrayGraphics": ("Echtes Grau für Grafiken", {"True": "Ein", "False": "Aus"}),
        "JCLTrueGrayImages": ("Echtes Grau für Bilder", {"True": "Ein", "False": "Aus"}),
        "JCLBanner": ("Bannerseite", {"True": "Ein", "False": "Aus"}),
    },
}
JAPANESE = {
    "groups": {"General": "一般"},
    "options": {
        "Duplex": ("両面印刷", {"None": "オフ", "DuplexNoTumble": "長辺とじ", "DuplexTumble": "短辺とじ"}),
    },
}


def translations(lang, table):
    lines = []
    for group, text in table["groups"].items():
        lines.append('*%s.Translation %s/%s: ""' % (lang, group, text))
    for keyword, (text, choices) in table["options"].items():
        lines.append('*%s.Translation %s/%s: ""' % (lang, keyword, text))
        for choice, ctext in choices.items():
            lines.append('*%s.%s %s/%s: ""' % (lang, keyword, choice, ctext))
    return lines


def make_ppd(model, encoding):
    name = model["name"]
    out = [
        "*PPD-Adobe: \"4.3\"",
        "*%% Ardenta %s PostScript printer description, written for the Tarvo driver's tests and" % name,
        "*% examples. Generated by make_ppds.py; edit the generator, not this file.",
        "*FormatVersion: \"4.3\"",
        "*FileVersion: \"7.0\"",
        "*LanguageVersion: English",
        "*LanguageEncoding: %s" % encoding,
        "*PCFileName: \"AR%s.PPD\"" % name,
        "*Manufacturer: \"Tarvo\"",
        "*Product: \"(Ardenta %s)\"" % name,
        "*ModelName: \"Tarvo Ardenta %s\"" % name,
        "*ShortNickName: \"Tarvo Ardenta %s\"" % name,
        "*NickName: \"Tarvo Ardenta %s PS%s\"" % (name, " (UTF-8)" if encoding == "UTF-8" else ""),
        "*PSVersion: \"(3010.107) 0\"",
        "*LanguageLevel: \"3\"",
        "*ColorDevice: True",
        "*DefaultColorSpace: CMYK",
        "*FileSystem: True",
        "*Throughput: \"%d\"" % model["ppm"],
        "*LandscapeOrientation: Plus90",
        "*TTRasterizer: Type42",
        "*FreeVM: \"67108864\"",
        "*APDialogExtension: \"/Library/Printers/Tarvo/PDEs/Trellan.plugin\"",
        "*APDialogExtension: \"/Library/Printers/Tarvo/PDEs/Accounting.plugin\"",
        "",
        "*JCLBegin: \"<1B>%-12345X@PJL JOB<0A>\"",
        "*JCLToPSInterpreter: \"@PJL ENTER LANGUAGE=POSTSCRIPT<0A>\"",
        "*JCLEnd: \"<1B>%-12345X@PJL EOJ<0A><1B>%-12345X\"",
        "",
        "",
    ]
    for group, gtext, options in option_groups(model):
        out.append("*OpenGroup: %s/%s" % (group, gtext))
        for o in options:
            open_ui, close_ui = ("*JCLOpenUI", "*JCLCloseUI") if o["jcl"] else ("*OpenUI", "*CloseUI")
            out.append("%s *%s/%s: %s" % (open_ui, o["keyword"], o["text"], o["ui"]))
            if group != "InstallableOptions":
                out.append("*OrderDependency: %d %s *%s" % (o["order"], o["section"], o["keyword"]))
            out.append("*Default%s: %s" % (o["keyword"], o["default"]))
            for choice, text, code in o["choices"]:
                out.append("*%s %s/%s: \"%s\"" % (o["keyword"], choice, text, code))
            out.append("%s: *%s" % (close_ui, o["keyword"]))
            out.append("")
        out.append("*CloseGroup: %s" % group)
        out.append("")
    out += [
        "*HWMargins: 12 12 12 12",
        "*VariablePaperSize: True",
        "*MaxMediaWidth: \"%d\"" % model["max"][0],
        "*MaxMediaHeight: \"%d\"" % model["max"][1],
        "*CustomPageSize True: \"pop pop pop <</PageSize [5 -2 roll] /ImagingBBox null>>setpagedevice\"",
        "*ParamCustomPageSize Width: 1 points 216 %d" % model["max"][0],
        "*ParamCustomPageSize Height: 2 points 360 %d" % model["max"][1],
        "*ParamCustomPageSize WidthOffset: 3 points 0 0",
        "*ParamCustomPageSize HeightOffset: 4 points 0 0",
        "*ParamCustomPageSize Orientation: 5 int 0 3",
        "",
    ]
    sizes = SIZES + (LARGE_SIZES if model["large"] else [])
    out.append("*DefaultImageableArea: Letter")
    for n, t, w, h in sizes:
        out.append("*ImageableArea %s/%s: \"12 12 %d %d\"" % (n, t, w - 12, h - 12))
    out.append("*DefaultPaperDimension: Letter")
    for n, t, w, h in sizes:
        out.append("*PaperDimension %s/%s: \"%d %d\"" % (n, t, w, h))
    out.append("")
    out += constraints()
    out.append("")
    out += translations("de", GERMAN)
    if encoding == "UTF-8":
        out += translations("ja", JAPANESE)
    out += ["", "*DefaultFont: Courier", "*Font Courier: Standard \"(002.004S)\" Standard ROM",
            "*Font Helvetica: Standard \"(001.006S)\" Standard ROM",
            "*Font Times-Roman: Standard \"(001.007S)\" Standard ROM", "", "*% End of file", ""]
    return "\n".join(out).encode("utf-8" if encoding == "UTF-8" else "latin-1")


MODELS = [
    dict(name="7100", ppm=35, finisher="None", punch="None", fax="False", hcf=False, large=False, max=(842, 1224)),
    dict(name="7105", ppm=45, finisher="OCT", punch="None", fax="False", hcf=False, large=False, max=(842, 1224)),
    dict(name="7105A", ppm=45, finisher="AClass", punch="HolePunch23", fax="True", hcf=False, large=False,
         max=(842, 1224)),
    dict(name="7110", ppm=55, finisher="SBClass", punch="HolePunch24", fax="False", hcf=True, large=True,
         max=(936, 1368)),
    dict(name="7110A", ppm=55, finisher="SBClassBooklet", punch="HolePunch4", fax="True", hcf=True, large=True,
         max=(936, 1368)),
]

def main():
    files = {"Ardenta%s.ppd" % m["name"]: make_ppd(m, "ISOLatin1") for m in MODELS}
    files["Ardenta%s-UTF8.ppd" % MODELS[-1]["name"]] = make_ppd(MODELS[-1], "UTF-8")
    if "--check" in sys.argv[1:]:
        stale = []
        for name, data in files.items():
            path = os.path.join(HERE, name)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(name)
        if stale:
            print("out of date, run make_ppds.py: " + ", ".join(stale))
            return 1
        return 0
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
