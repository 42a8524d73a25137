#!/usr/bin/python3
"""LibreOffice's plain text of each document given, written beside it as NAME.EXT.txt (UTF-8),
and how LibreOffice formats the named runs of sources/runs.txt in it, as NAME.EXT.runs.tsv
(run, attribute, value; one line per attribute of each run the document holds).

Tracked changes are accepted before the export: Lectavo shows a document with its changes
accepted, and LibreOffice's text export alone would keep the deleted text.
    export_text.py PROFILE_DIR FILE...
"""
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


ALIGNMENTS = {0: "left", 1: "right", 2: "justify", 3: "center", 4: "justify"}


def colour(value, none):
    return none if value is None or value < 0 else "#%06x" % (value & 0xFFFFFF)


def run_lines(document, phrases):
    """The formatting LibreOffice gives each phrase that the document holds."""
    lines = []
    for phrase in phrases:
        search = document.createSearchDescriptor()
        search.SearchString = phrase
        search.SearchCaseSensitive = True
        found = document.findFirst(search)
        if found is None:
            continue
        back = found.CharBackColor
        highlight = getattr(found, "CharHighlight", -1)
        if highlight is not None and highlight >= 0:
            back = highlight
        values = [
            ("bold", "1" if found.CharWeight >= 150 else "0"),
            ("italic", "1" if found.CharPosture.value != "NONE" else "0"),
            ("underline", "1" if found.CharUnderline != 0 else "0"),
            ("strike", "1" if found.CharStrikeout not in (0, 3) else "0"),
            ("colour", colour(found.CharColor, "auto")),
            ("highlight", colour(back, "none")),
            ("points", "%g" % found.CharHeight),
            ("font", found.CharFontName),
            ("align", ALIGNMENTS.get(found.ParaAdjust.value if hasattr(found.ParaAdjust, "value") else found.ParaAdjust, "left")),
        ]
        lines += ["%s\t%s\t%s" % (phrase, name, value) for name, value in values]
    return lines


def main():
    profile = os.path.abspath(sys.argv[1])
    files = [os.path.abspath(f) for f in sys.argv[2:]]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sources", "runs.txt"), encoding="utf-8") as f:
        phrases = [line.strip() for line in f if line.strip()]
    pipe = "lectavo_corpus_%d" % os.getpid()
    office = subprocess.Popen(["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), "--headless",
                               "--invisible", "--norestore", "--accept=pipe,name=%s;urp;" % pipe],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        deadline = time.time() + 60
        while context is None:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        manager = context.ServiceManager
        desktop = manager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        dispatcher = manager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)
        for path in files:
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, (prop("Hidden", True),))
            frame = document.getCurrentController().getFrame()
            dispatcher.executeDispatch(frame, ".uno:AcceptAllTrackedChanges", "", 0, ())
            target = path + ".txt"
            document.storeToURL(uno.systemPathToFileUrl(target),
                                (prop("FilterName", "Text (encoded)"), prop("FilterOptions", "UTF8")))
            with open(path + ".runs.tsv", "w", encoding="utf-8") as out:
                out.write("".join(line + "\n" for line in run_lines(document, phrases)))
            document.close(True)
            print("wrote", os.path.basename(target))
        try:
            desktop.terminate()
        except Exception:
            pass  # the office ends its connection as it quits
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()


if __name__ == "__main__":
    main()
