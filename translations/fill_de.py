# SPDX-License-Identifier: GPL-3.0-or-later
# Fills translations/vistamond_de.ts from the table below after lupdate has
# gathered the sources: python3 translations/fill_de.py. A source with no
# entry here is reported and left unfinished.
import sys
import xml.etree.ElementTree as ET

GERMAN = {
    # Accessible names of controls without visible text
    "Pictures and folders": "Bilder und Ordner",
    "Preview of the selected picture": "Vorschau des gewählten Bildes",
    "Tool bar": "Symbolleiste",
    "Importing %1 of %2 folders": "Ordner %1 von %2 wird importiert",
    "Menu bar": "Menüleiste",
    "Name of the logo set": "Name des Logo-Sets",
    "Add start-up screen": "Startbildschirm hinzufügen",
    "Add wait screen": "Wartebildschirm hinzufügen",
    "Add shut-down screen": "Abschaltbildschirm hinzufügen",
    "Delete start-up screen": "Startbildschirm löschen",
    "Delete wait screen": "Wartebildschirm löschen",
    "Delete shut-down screen": "Abschaltbildschirm löschen",
    "Startup screen": "Startbildschirm",
    "Wait screen": "Wartebildschirm",
    "Shutdown screen": "Abschaltbildschirm",
    "Logo at its actual size": "Logo in Originalgröße",
    "Preference pages": "Einstellungsseiten",
    "Logo sets": "Logo-Sets",
    # Main window
    "&Logo": "&Logo",
    "&Options": "&Optionen",
    "&Help": "&Hilfe",
    "&Rename": "&Umbenennen",
    "Rename selected logo set": "Ausgewähltes Logo-Set umbenennen",
    "Delete selected logo set": "Ausgewähltes Logo-Set löschen",
    "Set as default": "Als Standard festlegen",
    "Set as de&fault": "Als &Standard festlegen",
    "Logo &browser...": "Logo-&Browser...",
    "Logo browser": "Logo-Browser",
    "&Explore": "Im &Explorer öffnen",
    "Opens the folder in Explorer": "Öffnet den Ordner im Explorer",
    "Refres&h": "&Aktualisieren",
    "Re&fresh": "&Aktualisieren",
    "Refreshed the logo sets list": "Aktualisiert die Liste der Logo-Sets",
    "View as &list": "Als &Liste anzeigen",
    "View as &report": "Als &Details anzeigen",
    "Show &current logo setting": "Aktuelle Logo-Einstellun&g anzeigen",
    "Show current logo setting": "Aktuelle Logo-Einstellung anzeigen",
    "Random C&hange": "Zu&fallswechsel",
    "Random change": "Zufallswechsel",
    "&Preferences...": "&Einstellungen...",
    "Contents": "Inhalt",
    "&Contents": "&Inhalt",
    "&Tutorial": "&Einführung",
    "&Bug report": "&Fehler melden",
    "About...": "Info...",
    "&About...": "Inf&o...",
    "E&xit": "B&eenden",
    " 9999 logo sets": " 9999 Logo-Sets",
    "LOGO.SYS\nStartup screen": "LOGO.SYS\nStartbildschirm",
    "LOGOW.SYS\nWait screen": "LOGOW.SYS\nWartebildschirm",
    "LOGOS.SYS\nShutdown screen": "LOGOS.SYS\nAbschaltbildschirm",
    # Set list and its labels
    "Logoset name": "Name des Logo-Sets",
    "Default logo set": "Standard-Logo-Set",
    "Showing current logo setting": "Aktuelle Logo-Einstellung wird angezeigt",
    "Multi logo": "Mehrfachlogo",
    "Single logo": "Einzellogo",
    "logo set": "Logo-Set",
    "logo sets": "Logo-Sets",
    "Current logo setting": "Aktuelle Logo-Einstellung",
    # Library messages
    "Waiting for another copy of Vistamond to finish with this machine...":
        "Warte, bis eine andere Vistamond-Instanz mit diesem Rechner fertig ist...",
    "Are you sure you want to send these %1 items to the Recycle Bin?":
        "Sollen diese %1 Elemente wirklich in den Papierkorb verschoben werden?",
    "Confirm Multiple File Delete": "Löschen mehrerer Dateien bestätigen",
    "Are you sure you want to remove the folder '%1' and move all its contents to the Recycle Bin?":
        "Soll der Ordner '%1' wirklich entfernt und sein gesamter Inhalt in den Papierkorb "
        "verschoben werden?",
    "Confirm Folder Delete": "Löschen des Ordners bestätigen",
    "Are you sure you want to send '%1' to the Recycle Bin?":
        "Soll '%1' wirklich in den Papierkorb verschoben werden?",
    "Confirm File Delete": "Löschen der Datei bestätigen",
    "Deleting...": "Wird gelöscht...",
    "Are you sure you want to delete %1 logo set? This operation will delete all files contained in '%2' folder!":
        "Soll das Logo-Set %1 wirklich gelöscht werden? Dabei werden alle Dateien im Ordner "
        "'%2' gelöscht!",
    "The selected folder '%1' already exist in your logo folder. Would you like to overwrite the existing files?":
        "Der gewählte Ordner '%1' ist in Ihrem Logo-Ordner bereits vorhanden. Möchten Sie die "
        "vorhandenen Dateien überschreiben?",
    "Not everything dropped was imported into the logo folder:\n\n%1":
        "Nicht alles Abgelegte wurde in den Logo-Ordner übernommen:\n\n%1",
    "%1: not imported. %2.": "%1: nicht übernommen. %2.",
    "Its name is not valid on Windows": "Der Name ist unter Windows ungültig",
    "Cannot copy %1: The folder name is not valid for a logo set.":
        "%1 kann nicht kopiert werden: Der Ordnername ist für ein Logo-Set ungültig.",
    ". The set in the logo folder is as it was": ". Das Set im Logo-Ordner bleibt unverändert",
    "%1: not copied. %2.": "%1: nicht kopiert. %2.",
    "Cannot rename folder. The folder already exists or has an invalid name":
        "Der Ordner kann nicht umbenannt werden. Er ist bereits vorhanden, oder der Name ist "
        "ungültig",
    "Would you like to change your logoset format from Single Logo to Multi Logo?":
        "Möchten Sie das Format Ihres Logo-Sets von Einzellogo in Mehrfachlogo ändern?",
    "Would you like to change your logoset format from Multi Logo to Single Logo?":
        "Möchten Sie das Format Ihres Logo-Sets von Mehrfachlogo in Einzellogo ändern?",
    "Confirm deletions": "Löschen bestätigen",
    "Cannot copy %1: %2": "%1 kann nicht kopiert werden: %2",
    "The folder is nested too deeply.": "Der Ordner ist zu tief verschachtelt.",
    "Its name cannot be read as text": "Der Name lässt sich nicht als Text lesen",
    "The set holds a folder where the dropped folder has a file of that name.":
        "Das Set enthält einen Ordner, wo der abgelegte Ordner eine gleichnamige Datei hat.",
    "The set holds a file where the dropped folder has a folder of that name.":
        "Das Set enthält eine Datei, wo der abgelegte Ordner einen gleichnamigen Ordner hat.",
    "The source and destination file names are the same.":
        "Quell- und Zieldateiname sind identisch.",
    "The destination folder is a subfolder of the source folder.":
        "Der Zielordner ist ein Unterordner des Quellordners.",
    "The set of that name in the logo folder is not a plain folder: %1.":
        "Das gleichnamige Set im Logo-Ordner ist kein gewöhnlicher Ordner: %1.",
    "%1 in the set cannot be kept: %2.": "%1 im Set kann nicht beibehalten werden: %2.",
    "Copying %1": "%1 wird kopiert",
    "Error Copying File or Folder": "Fehler beim Kopieren der Datei oder des Ordners",
    # Installing and the start-up settings
    "the file is empty": "die Datei ist leer",
    "the file is not a BMP picture": "die Datei ist kein BMP-Bild",
    "the picture is not 320 x 400 pixels with 256 colours":
        "das Bild hat nicht 320 x 400 Pixel mit 256 Farben",
    "the file is cut short": "die Datei ist unvollständig",
    "The logo set %1 was not installed": "Das Logo-Set %1 wurde nicht installiert",
    "The logo set %1 is no longer in the logo folder %2, so it was not installed. It is taken off the list.":
        "Das Logo-Set %1 befindet sich nicht mehr im Logo-Ordner %2 und wurde daher nicht "
        "installiert. Es wird aus der Liste entfernt.",
    "The logo set %1 was not installed: %2.": "Das Logo-Set %1 wurde nicht installiert: %2.",
    "The logo set %1 was not installed: %2. The system logo files were left as they were.":
        "Das Logo-Set %1 wurde nicht installiert: %2. Die Logodateien des Systems bleiben "
        "unverändert.",
    "The random change was not made": "Der Zufallswechsel wurde nicht durchgeführt",
    "This Windows names no Startup folder, so %1 cannot be started with it.":
        "Dieses Windows nennt keinen Autostart-Ordner, daher kann %1 nicht mit ihm gestartet "
        "werden.",
    "%1 is not installed inside the Windows on %2: Vistamond's folder %3 is on this computer, and Windows would report a missing program at every start.":
        "%1 ist nicht innerhalb des Windows auf %2 installiert: Der Vistamond-Ordner %3 liegt "
        "auf diesem Computer, und Windows würde bei jedem Start ein fehlendes Programm melden.",
    "%1 is not on the disk of %2 (%3 is missing).":
        "%1 ist nicht auf dem Datenträger von %2 vorhanden (%3 fehlt).",
    "Latecopy would be started by a Run entry in the registry of the Windows on %1, which Vistamond never writes; the wait and shutdown logos are copied at once instead.":
        "Latecopy würde über einen Run-Eintrag in der Registrierung des Windows auf %1 "
        "gestartet, den Vistamond nie schreibt; Warte- und Abschaltlogo werden stattdessen "
        "sofort kopiert.",
    "The settings were not saved: %1": "Die Einstellungen wurden nicht gespeichert: %1",
    "The \"Show startup logo\" setting was not written to %1: %2":
        "Die Einstellung „Startlogo anzeigen“ wurde nicht in %1 geschrieben: %2",
    "Latecopy.ini could not be written (%1), so the wait and shutdown screens will not be copied at the next Windows start.":
        "Latecopy.ini konnte nicht geschrieben werden (%1), daher werden Warte- und "
        "Abschaltbildschirm beim nächsten Windows-Start nicht kopiert.",
    "Could not find %1%2. Please reinstall Vistamond from the original setup package!":
        "%1%2 wurde nicht gefunden. Bitte installieren Sie Vistamond erneut aus dem "
        "Original-Setup-Paket!",
    # Boot preview and full-size view
    "Nothing to show: %1.": "Nichts anzuzeigen: %1.",
    "Animated: palette entries %1-255 rotate, one step every %2 ms.":
        "Animiert: Die Palettenfarben %1-255 rotieren, ein Schritt alle %2 ms.",
    "Still picture: %1.": "Standbild: %1.",
    "Still picture (the file has no animated palette range).":
        "Standbild (die Datei hat keinen animierten Palettenbereich).",
    "Boot preview - %1": "Startvorschau - %1",
    "&Boot preview": "&Startvorschau",
    "Click or press a key to close": "Zum Schließen klicken oder eine Taste drücken",
    # Logo browser
    "A directory named %1 already exist or bad directory name!":
        "Ein Verzeichnis namens %1 ist bereits vorhanden, oder der Verzeichnisname ist ungültig!",
    "Cannot create directory": "Verzeichnis kann nicht erstellt werden",
    "The save was stopped because a file could not be written:\n%1\n\nThe changes are not saved.":
        "Das Speichern wurde abgebrochen, weil eine Datei nicht geschrieben werden konnte:\n%1\n\n"
        "Die Änderungen sind nicht gespeichert.",
    "Cannot save": "Speichern nicht möglich",
    "You haven't saved the last changes. Would you like to discard them?":
        "Sie haben die letzten Änderungen nicht gespeichert. Möchten Sie sie verwerfen?",
    "No logo selected": "Kein Logo ausgewählt",
    "Ac&tion...": "Ak&tion...",
    "Save se&tting": "Spei&chern",
    "LOGO.SYS: startup screen": "LOGO.SYS: Startbildschirm",
    "LOGOW.SYS: wait screen": "LOGOW.SYS: Wartebildschirm",
    "LOGOS.SYS: shutdown screen": "LOGOS.SYS: Abschaltbildschirm",
    "Drive %1 isn't accessible! Check it and retry.":
        "Auf Laufwerk %1 kann nicht zugegriffen werden! Prüfen Sie es, und versuchen Sie es "
        "erneut.",
    "Cannot rename file or folder. The file/folder already exists or has an invalid name":
        "Datei oder Ordner kann nicht umbenannt werden. Die Datei bzw. der Ordner ist bereits "
        "vorhanden, oder der Name ist ungültig",
    "Select log&os:": "L&ogos:",
    "Choose type of logo set": "Art des Logo-Sets wählen",
    "&Startup screen only": "Nur &Startbildschirm",
    "Co&mplete set": "Ko&mplettes Set",
    "De&fault wait/shutdown screens": "Nur Start, &Rest Standard",
    "&Name of the logo set:": "&Name des Logo-Sets:",
    "&Add": "&Hinzufügen",
    "Default wait/shutdown screens": "Standardbilder",
    "Only startup logo": "Nur Startlogo",
    "Finis&h": "&Fertig",
    "Action": "Aktion",
    "Create n&ew set": "N&eues Set erstellen",
    "Up&date set": "Set a&ktualisieren",
    "De&lete set": "Set &löschen",
    "Delete &all images": "&Alle Bilder löschen",
    "&Manage": "&Verwalten",
    "&Delete": "&Löschen",
    "Animated &bar": "&Laufbalken",
    "LOGO.SYS: a moving bar across the bottom of the startup screen":
        "LOGO.SYS: ein Laufbalken am unteren Rand des Startbildschirms",
    "Set as &LOGO.SYS": "Als LO&GO.SYS festlegen",
    "Set as LOGO&W.SYS": "Als LOGO&W.SYS festlegen",
    "Set as LOGO&S.SYS": "Als LOGO&S.SYS festlegen",
    # Picture actions
    "&View actual size": "In &Originalgröße anzeigen",
    "&Open Paint": "&Paint öffnen",
    "Custom Program": "Eigenes Programm",
    "<Don't know>": "<Unbekannt>",
    "Cannot find the file %1 or it is not an executable file. Check it out and retry.":
        "Die Datei %1 wurde nicht gefunden oder ist keine ausführbare Datei. Prüfen Sie sie, "
        "und versuchen Sie es erneut.",
    "Cannot find Paint! If you want to edit your logos install it from Add/Remove Software from the Control Panel.":
        "Paint wurde nicht gefunden! Wenn Sie Ihre Logos bearbeiten möchten, installieren Sie "
        "es über „Software“ in der Systemsteuerung.",
    "You haven't specified a custom program. Would you like to do it now?":
        "Sie haben kein eigenes Programm angegeben. Möchten Sie das jetzt tun?",
    # Preferences
    "Preferences": "Einstellungen",
    "Applications (*.exe)|*.exe": "Anwendungen (*.exe)|*.exe",
    "Where is your favourite graphic program?": "Wo befindet sich Ihr bevorzugtes Grafikprogramm?",
    "Choose the folder you want to add": "Wählen Sie den Ordner, den Sie hinzufügen möchten",
    "General": "Allgemein",
    "Confirmations": "Bestätigungen",
    "Images": "Bilder",
    "StartUp settings": "Starteinstellungen",
    "Show splash screen at startup": "Begrüßungsbild beim Start anzeigen",
    "Show startup logo": "Startlogo anzeigen",
    "Synchronize logos (delay wait and shutdown logo copy)":
        "Logos synchronisieren (Warte- und Abschaltlogo später kopieren)",
    "Put the startup logo in:": "Startlogo ablegen auf:",
    "Logo &folder:": "Logo-Or&dner:",
    "Double click on logo set:": "Doppelklick auf Logo-Set:",
    "Sets the logo set as default": "Als Standard festlegen",
    "Opens the logo browser!": "Öffnet den Logo-Browser!",
    "Delete logosets in the Recycle Bin": "Logo-Sets in den Papierkorb löschen",
    "Confirm logo sets deletion": "Löschen von Logo-Sets bestätigen",
    "Confirm logo type (single/multi) change": "Wechsel der Logo-Art (Einzel/Mehrfach) bestätigen",
    "When I click on image": "Beim Klick auf ein Bild",
    "&Show it in its actual size": "In Originalgröße an&zeigen",
    "Open &Paint": "&Paint öffnen",
    "Op&en program:": "Programm ö&ffnen:",
    "Every time Windows is started run:": "Bei jedem Windows-Start ausführen:",
    "Logo &sequential change (Boot Stepper)": "&Logos der Reihe nach wechseln (Boot Stepper)",
    "Logo &random change (Boot Shuffler)": "Logos &zufällig wechseln (Boot Shuffler)",
    "&Nothing": "&Nichts",
    "&OK": "&OK",
    "&Cancel": "&Abbrechen",
    # Splash screen, About box, help viewer, pickers
    "The start-up, wait and shut-down screens of Windows 95 and 98":
        "Die Start-, Warte- und Abschaltbildschirme von Windows 95 und 98",
    "About Vistamond": "Info über Vistamond",
    "Free software under the GNU GPL,\nversion 3 or later. No warranty.":
        "Freie Software unter der GNU GPL,\nVersion 3 oder später. Keine Garantie.",
    "Send suggestions and comments to:": "Vorschläge und Kommentare bitte an:",
    "Look for logos and updates at my homepage:": "Logos und Updates gibt es auf meiner Homepage:",
    "This topic is not in the help file.": "Dieses Thema ist nicht in der Hilfedatei enthalten.",
    "Vistamond Help": "Vistamond-Hilfe",
    "Cannot open the help file %1.\n\nThe file does not exist or cannot be read.":
        "Die Hilfedatei %1 kann nicht geöffnet werden.\n\nDie Datei ist nicht vorhanden oder "
        "kann nicht gelesen werden.",
    "The file %1 is not a help file, or it is damaged.":
        "Die Datei %1 ist keine Hilfedatei, oder sie ist beschädigt.",
    "The help file %1 has no topic number %2.":
        "Die Hilfedatei %1 enthält kein Thema mit der Nummer %2.",
    "&Contents": "&Inhalt",
    "&Back": "&Zurück",
    "&Forward": "&Vorwärts",
    "Browse for Folder": "Ordner suchen",
    "Open": "Öffnen",
    "File &name:": "Datei&name:",
    "Files of &type:": "Datei&typ:",
    "&Open": "Ö&ffnen",
    "Cancel": "Abbrechen",
    "%1\nFile not found.\nPlease verify the correct file name was given.":
        "%1\nDatei nicht gefunden.\nÜberprüfen Sie, ob der richtige Dateiname angegeben wurde.",
    # Machine chooser
    "Choose &machine...": "&Rechner wählen...",
    "Choose the Windows system to work on": "Das Windows-System wählen, mit dem gearbeitet wird",
    "Start &Windows": "&Windows starten",
    "Start the system in its emulator, to see the logos at its start":
        "Das System in seinem Emulator starten, um die Logos beim Start zu sehen",
    "Windows could not be started: %1": "Windows konnte nicht gestartet werden: %1",
    "the switch was written, but the file's attributes could not be put back (%1)":
        "der Schalter wurde geschrieben, aber die Attribute der Datei konnten nicht "
        "wiederhergestellt werden (%1)",
    "Choose machine": "Rechner wählen",
    "Disk images (*.img *.ima *.raw *.hdd *.hdi *.hdx *.vhd *.vhdx *.vdi *.vmdk *.qcow2);;All files (*)":
        "Datenträgerabbilder (*.img *.ima *.raw *.hdd *.hdi *.hdx *.vhd *.vhdx *.vdi *.vmdk *.qcow2);;Alle Dateien (*)",
    "Where is the Windows drive mounted?": "Wo ist das Windows-Laufwerk eingehängt?",
    "Choose a disk image": "Ein Datenträgerabbild wählen",
    "Attach": "Hinzufügen",
    "Name of the machine:": "Name des Rechners:",
    "&Machines (the Windows systems Vistamond manages):":
        "&Rechner (die Windows-Systeme, die Vistamond verwaltet):",
    "Attach &drive...": "&Laufwerk hinzufügen...",
    "The folder where a Windows 95/98 drive is mounted":
        "Der Ordner, in dem ein Windows-95/98-Laufwerk eingehängt ist",
    "Attach &image...": "A&bbild hinzufügen...",
    "An emulator's disk image (raw, VHD, VHDX, VDI, VMDK, qcow2, HDI, HDX)":
        "Das Datenträgerabbild eines Emulators (roh, VHD, VHDX, VDI, VMDK, qcow2, HDI, HDX)",
    "De&tach": "&Entfernen",
    "Forget the machine; nothing on its disk is touched":
        "Den Rechner vergessen; auf seinem Datenträger bleibt alles unberührt",
    "(demo machine)": "(Demo-Rechner)",
    "  [shown now]": "  [wird angezeigt]",
    "Attached to: %1": "Hinzugefügt aus: %1",
    "%1 (made at its first use)": "%1 (wird bei der ersten Verwendung angelegt)",
    "made by hand: %1": "von Hand angelegt: %1",
    "disk image %1": "Disk-Image %1",
    "drive %1": "Laufwerk %1",
    "%1 \u2014 folder %2": "%1 \u2014 Ordner %2",
    "The machine folder given for this run: %1": "Der für diesen Lauf angegebene Rechnerordner: %1",
    "The demo machine Vistamond made for itself: %1":
        "Der Demo-Rechner, den Vistamond für sich angelegt hat: %1",
    "%1 could not be attached:\n%2": "%1 konnte nicht hinzugefügt werden:\n%2",
    "\"%1\" is the machine shown now. Choose another machine first, then detach this one.":
        "„%1“ ist der angezeigte Rechner. Wählen Sie zuerst einen anderen Rechner, und "
        "entfernen Sie dann diesen.",
    "its disk": "seinem Datenträger",
    "Detach the machine \"%1\"?\n\nVistamond forgets it. Nothing on %2 is touched: its logos and every other file stay as they are, and it can be attached again at any time.":
        "Den Rechner „%1“ entfernen?\n\nVistamond vergisst ihn. Auf %2 wird nichts "
        "verändert: Seine Logos und alle anderen Dateien bleiben, wie sie sind, und er kann "
        "jederzeit wieder hinzugefügt werden.",
    "\"%1\" could not be detached:\n%2": "„%1“ konnte nicht entfernt werden:\n%2",
    "The machine could not be opened:\n%1": "Der Rechner konnte nicht geöffnet werden:\n%1",
    "The choice of this machine could not be remembered for the next start:\n%1":
        "Die Wahl dieses Rechners konnte für den nächsten Start nicht gespeichert werden:\n%1",
}

path = sys.argv[1] if len(sys.argv) > 1 else "translations/vistamond_de.ts"
tree = ET.parse(path)
root = tree.getroot()
root.set("language", "de_DE")
missing = 0
for message in root.iter("message"):
    source = message.find("source").text
    translation = message.find("translation")
    if source in GERMAN:
        translation.text = GERMAN[source]
        translation.attrib.pop("type", None)
    else:
        print("no German for:", repr(source))
        missing += 1
tree.write(path, encoding="utf-8", xml_declaration=True)
with open(path, encoding="utf-8") as f:
    text = f.read()
with open(path, "w", encoding="utf-8") as f:
    f.write(text.replace("<?xml version='1.0' encoding='utf-8'?>",
                         '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>'))
sys.exit(1 if missing else 0)
