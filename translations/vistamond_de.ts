<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Free software under the GNU GPL,
version 3 or later. No warranty.</source>
        <translation>Freie Software unter der GNU GPL,
Version 3 oder später. Keine Garantie.</translation>
    </message>
</context>
<context>
    <name>BootPreviewDialog</name>
    <message>
        <source>Nothing to show: %1.</source>
        <translation>Nichts anzuzeigen: %1.</translation>
    </message>
    <message>
        <source>Animated: palette entries %1-255 rotate, one step every %2 ms.</source>
        <translation>Animiert: Die Palettenfarben %1-255 rotieren, ein Schritt alle %2 ms.</translation>
    </message>
    <message>
        <source>Still picture: %1.</source>
        <translation>Standbild: %1.</translation>
    </message>
    <message>
        <source>Still picture (the file has no animated palette range).</source>
        <translation>Standbild (die Datei hat keinen animierten Palettenbereich).</translation>
    </message>
</context>
<context>
    <name>ComposeModel</name>
    <message>
        <source>A directory named %1 already exist or bad directory name!</source>
        <translation>Ein Verzeichnis namens %1 ist bereits vorhanden, oder der Verzeichnisname ist ungültig!</translation>
    </message>
    <message>
        <source>Cannot create directory</source>
        <translation>Verzeichnis kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>You haven't saved the last changes. Would you like to discard them?</source>
        <translation>Sie haben die letzten Änderungen nicht gespeichert. Möchten Sie sie verwerfen?</translation>
    </message>
    <message>
        <source>No logo selected</source>
        <translation>Kein Logo ausgewählt</translation>
    </message>
    <message>
        <source>Ac&amp;tion...</source>
        <translation>Ak&amp;tion...</translation>
    </message>
    <message>
        <source>Save se&amp;tting</source>
        <translation>Spei&amp;chern</translation>
    </message>
    <message>
        <source>The save was stopped because a file could not be written:
%1

The changes are not saved.</source>
        <translation>Das Speichern wurde abgebrochen, weil eine Datei nicht geschrieben werden konnte:
%1

Die Änderungen sind nicht gespeichert.</translation>
    </message>
    <message>
        <source>Cannot save</source>
        <translation>Speichern nicht möglich</translation>
    </message>
</context>
<context>
    <name>Install</name>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file is not a BMP picture</source>
        <translation>die Datei ist kein BMP-Bild</translation>
    </message>
    <message>
        <source>the picture is not 320 x 400 pixels with 256 colours</source>
        <translation>das Bild hat nicht 320 x 400 Pixel mit 256 Farben</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>die Datei ist unvollständig</translation>
    </message>
    <message>
        <source>The logo set %1 was not installed</source>
        <translation>Das Logo-Set %1 wurde nicht installiert</translation>
    </message>
    <message>
        <source>The logo set %1 is no longer in the logo folder %2, so it was not installed. It is taken off the list.</source>
        <translation>Das Logo-Set %1 befindet sich nicht mehr im Logo-Ordner %2 und wurde daher nicht installiert. Es wird aus der Liste entfernt.</translation>
    </message>
    <message>
        <source>The logo set %1 was not installed: %2.</source>
        <translation>Das Logo-Set %1 wurde nicht installiert: %2.</translation>
    </message>
    <message>
        <source>The logo set %1 was not installed: %2. The system logo files were left as they were.</source>
        <translation>Das Logo-Set %1 wurde nicht installiert: %2. Die Logodateien des Systems bleiben unverändert.</translation>
    </message>
    <message>
        <source>The random change was not made</source>
        <translation>Der Zufallswechsel wurde nicht durchgeführt</translation>
    </message>
    <message>
        <source>Current logo setting</source>
        <translation>Aktuelle Logo-Einstellung</translation>
    </message>
    <message>
        <source>Waiting for another copy of Vistamond to finish with this machine...</source>
        <translation>Warte, bis eine andere Vistamond-Instanz mit diesem Rechner fertig ist...</translation>
    </message>
    <message>
        <source>This Windows names no Startup folder, so %1 cannot be started with it.</source>
        <translation>Dieses Windows nennt keinen Autostart-Ordner, daher kann %1 nicht mit ihm gestartet werden.</translation>
    </message>
    <message>
        <source>%1 is not installed inside the Windows on %2: Vistamond's folder %3 is on this computer, and Windows would report a missing program at every start.</source>
        <translation>%1 ist nicht innerhalb des Windows auf %2 installiert: Der Vistamond-Ordner %3 liegt auf diesem Computer, und Windows würde bei jedem Start ein fehlendes Programm melden.</translation>
    </message>
    <message>
        <source>%1 is not on the disk of %2 (%3 is missing).</source>
        <translation>%1 ist nicht auf dem Datenträger von %2 vorhanden (%3 fehlt).</translation>
    </message>
    <message>
        <source>Latecopy would be started by a Run entry in the registry of the Windows on %1, which Vistamond never writes; the wait and shutdown logos are copied at once instead.</source>
        <translation>Latecopy würde über einen Run-Eintrag in der Registrierung des Windows auf %1 gestartet, den Vistamond nie schreibt; Warte- und Abschaltlogo werden stattdessen sofort kopiert.</translation>
    </message>
    <message>
        <source>The settings were not saved: %1</source>
        <translation>Die Einstellungen wurden nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>The "Show startup logo" setting was not written to %1: %2</source>
        <translation>Die Einstellung „Startlogo anzeigen“ wurde nicht in %1 geschrieben: %2</translation>
    </message>
    <message>
        <source>Latecopy.ini could not be written (%1), so the wait and shutdown screens will not be copied at the next Windows start.</source>
        <translation>Latecopy.ini konnte nicht geschrieben werden (%1), daher werden Warte- und Abschaltbildschirm beim nächsten Windows-Start nicht kopiert.</translation>
    </message>
    <message>
        <source>Could not find %1%2. Please reinstall Vistamond from the original setup package!</source>
        <translation>%1%2 wurde nicht gefunden. Bitte installieren Sie Vistamond erneut aus dem Original-Setup-Paket!</translation>
    </message>
    <message>
        <source>the switch was written, but the file's attributes could not be put back (%1)</source>
        <translation>der Schalter wurde geschrieben, aber die Attribute der Datei konnten nicht wiederhergestellt werden (%1)</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Waiting for another copy of Vistamond to finish with this machine...</source>
        <translation>Warte, bis eine andere Vistamond-Instanz mit diesem Rechner fertig ist...</translation>
    </message>
    <message>
        <source>Are you sure you want to send these %1 items to the Recycle Bin?</source>
        <translation>Sollen diese %1 Elemente wirklich in den Papierkorb verschoben werden?</translation>
    </message>
    <message>
        <source>Confirm Multiple File Delete</source>
        <translation>Löschen mehrerer Dateien bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the folder '%1' and move all its contents to the Recycle Bin?</source>
        <translation>Soll der Ordner '%1' wirklich entfernt und sein gesamter Inhalt in den Papierkorb verschoben werden?</translation>
    </message>
    <message>
        <source>Confirm Folder Delete</source>
        <translation>Löschen des Ordners bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to send '%1' to the Recycle Bin?</source>
        <translation>Soll '%1' wirklich in den Papierkorb verschoben werden?</translation>
    </message>
    <message>
        <source>Confirm File Delete</source>
        <translation>Löschen der Datei bestätigen</translation>
    </message>
    <message>
        <source>Deleting...</source>
        <translation>Wird gelöscht...</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 logo set? This operation will delete all files contained in '%2' folder!</source>
        <translation>Soll das Logo-Set %1 wirklich gelöscht werden? Dabei werden alle Dateien im Ordner '%2' gelöscht!</translation>
    </message>
    <message>
        <source>The selected folder '%1' already exist in your logo folder. Would you like to overwrite the existing files?</source>
        <translation>Der gewählte Ordner '%1' ist in Ihrem Logo-Ordner bereits vorhanden. Möchten Sie die vorhandenen Dateien überschreiben?</translation>
    </message>
    <message>
        <source>Not everything dropped was imported into the logo folder:

%1</source>
        <translation>Nicht alles Abgelegte wurde in den Logo-Ordner übernommen:

%1</translation>
    </message>
    <message>
        <source>%1: not imported. %2.</source>
        <translation>%1: nicht übernommen. %2.</translation>
    </message>
    <message>
        <source>Its name is not valid on Windows</source>
        <translation>Der Name ist unter Windows ungültig</translation>
    </message>
    <message>
        <source>Cannot copy %1: The folder name is not valid for a logo set.</source>
        <translation>%1 kann nicht kopiert werden: Der Ordnername ist für ein Logo-Set ungültig.</translation>
    </message>
    <message>
        <source>. The set in the logo folder is as it was</source>
        <translation>. Das Set im Logo-Ordner bleibt unverändert</translation>
    </message>
    <message>
        <source>%1: not copied. %2.</source>
        <translation>%1: nicht kopiert. %2.</translation>
    </message>
    <message>
        <source>Cannot rename folder. The folder already exists or has an invalid name</source>
        <translation>Der Ordner kann nicht umbenannt werden. Er ist bereits vorhanden, oder der Name ist ungültig</translation>
    </message>
    <message>
        <source>Would you like to change your logoset format from Single Logo to Multi Logo?</source>
        <translation>Möchten Sie das Format Ihres Logo-Sets von Einzellogo in Mehrfachlogo ändern?</translation>
    </message>
    <message>
        <source>Would you like to change your logoset format from Multi Logo to Single Logo?</source>
        <translation>Möchten Sie das Format Ihres Logo-Sets von Mehrfachlogo in Einzellogo ändern?</translation>
    </message>
    <message>
        <source>Confirm deletions</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Logoset name</source>
        <translation>Name des Logo-Sets</translation>
    </message>
    <message>
        <source>Default logo set</source>
        <translation>Standard-Logo-Set</translation>
    </message>
    <message>
        <source>Showing current logo setting</source>
        <translation>Aktuelle Logo-Einstellung wird angezeigt</translation>
    </message>
    <message>
        <source>Multi logo</source>
        <translation>Mehrfachlogo</translation>
    </message>
    <message>
        <source>logo set</source>
        <translation>Logo-Set</translation>
    </message>
    <message>
        <source>logo sets</source>
        <translation>Logo-Sets</translation>
    </message>
    <message>
        <source>Single logo</source>
        <translation>Einzellogo</translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation>%1 kann nicht kopiert werden: %2</translation>
    </message>
    <message>
        <source>The folder is nested too deeply.</source>
        <translation>Der Ordner ist zu tief verschachtelt.</translation>
    </message>
    <message>
        <source>Its name cannot be read as text</source>
        <translation>Der Name lässt sich nicht als Text lesen</translation>
    </message>
    <message>
        <source>The set holds a folder where the dropped folder has a file of that name.</source>
        <translation>Das Set enthält einen Ordner, wo der abgelegte Ordner eine gleichnamige Datei hat.</translation>
    </message>
    <message>
        <source>The set holds a file where the dropped folder has a folder of that name.</source>
        <translation>Das Set enthält eine Datei, wo der abgelegte Ordner einen gleichnamigen Ordner hat.</translation>
    </message>
    <message>
        <source>The source and destination file names are the same.</source>
        <translation>Quell- und Zieldateiname sind identisch.</translation>
    </message>
    <message>
        <source>The destination folder is a subfolder of the source folder.</source>
        <translation>Der Zielordner ist ein Unterordner des Quellordners.</translation>
    </message>
    <message>
        <source>The set of that name in the logo folder is not a plain folder: %1.</source>
        <translation>Das gleichnamige Set im Logo-Ordner ist kein gewöhnlicher Ordner: %1.</translation>
    </message>
    <message>
        <source>%1 in the set cannot be kept: %2.</source>
        <translation>%1 im Set kann nicht beibehalten werden: %2.</translation>
    </message>
    <message>
        <source>Copying %1</source>
        <translation>%1 wird kopiert</translation>
    </message>
    <message>
        <source>Error Copying File or Folder</source>
        <translation>Fehler beim Kopieren der Datei oder des Ordners</translation>
    </message>
    <message>
        <source>Importing %1 of %2 folders</source>
        <translation>Ordner %1 von %2 wird importiert</translation>
    </message>
</context>
<context>
    <name>LogoBrowserDialog</name>
    <message>
        <source>LOGO.SYS: startup screen</source>
        <translation>LOGO.SYS: Startbildschirm</translation>
    </message>
    <message>
        <source>LOGOW.SYS: wait screen</source>
        <translation>LOGOW.SYS: Wartebildschirm</translation>
    </message>
    <message>
        <source>LOGOS.SYS: shutdown screen</source>
        <translation>LOGOS.SYS: Abschaltbildschirm</translation>
    </message>
    <message>
        <source>Add start-up screen</source>
        <translation>Startbildschirm hinzufügen</translation>
    </message>
    <message>
        <source>Add wait screen</source>
        <translation>Wartebildschirm hinzufügen</translation>
    </message>
    <message>
        <source>Add shut-down screen</source>
        <translation>Abschaltbildschirm hinzufügen</translation>
    </message>
    <message>
        <source>Delete start-up screen</source>
        <translation>Startbildschirm löschen</translation>
    </message>
    <message>
        <source>Delete wait screen</source>
        <translation>Wartebildschirm löschen</translation>
    </message>
    <message>
        <source>Delete shut-down screen</source>
        <translation>Abschaltbildschirm löschen</translation>
    </message>
</context>
<context>
    <name>MachineChooserDialog</name>
    <message>
        <source>Choose machine</source>
        <translation>Rechner wählen</translation>
    </message>
    <message>
        <source>Where is the Windows drive mounted?</source>
        <translation>Wo ist das Windows-Laufwerk eingehängt?</translation>
    </message>
    <message>
        <source>Choose a disk image</source>
        <translation>Ein Datenträgerabbild wählen</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Name of the machine:</source>
        <translation>Name des Rechners:</translation>
    </message>
    <message>
        <source>&amp;Machines (the Windows systems Vistamond manages):</source>
        <translation>&amp;Rechner (die Windows-Systeme, die Vistamond verwaltet):</translation>
    </message>
    <message>
        <source>Attach &amp;drive...</source>
        <translation>&amp;Laufwerk hinzufügen...</translation>
    </message>
    <message>
        <source>The folder where a Windows 95/98 drive is mounted</source>
        <translation>Der Ordner, in dem ein Windows-95/98-Laufwerk eingehängt ist</translation>
    </message>
    <message>
        <source>Attach &amp;image...</source>
        <translation>A&amp;bbild hinzufügen...</translation>
    </message>
    <message>
        <source>De&amp;tach</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Forget the machine; nothing on its disk is touched</source>
        <translation>Den Rechner vergessen; auf seinem Datenträger bleibt alles unberührt</translation>
    </message>
    <message>
        <source>%1 could not be attached:
%2</source>
        <translation>%1 konnte nicht hinzugefügt werden:
%2</translation>
    </message>
    <message>
        <source>"%1" is the machine shown now. Choose another machine first, then detach this one.</source>
        <translation>„%1“ ist der angezeigte Rechner. Wählen Sie zuerst einen anderen Rechner, und entfernen Sie dann diesen.</translation>
    </message>
    <message>
        <source>its disk</source>
        <translation>seinem Datenträger</translation>
    </message>
    <message>
        <source>Detach the machine "%1"?

Vistamond forgets it. Nothing on %2 is touched: its logos and every other file stay as they are, and it can be attached again at any time.</source>
        <translation>Den Rechner „%1“ entfernen?

Vistamond vergisst ihn. Auf %2 wird nichts verändert: Seine Logos und alle anderen Dateien bleiben, wie sie sind, und er kann jederzeit wieder hinzugefügt werden.</translation>
    </message>
    <message>
        <source>"%1" could not be detached:
%2</source>
        <translation>„%1“ konnte nicht entfernt werden:
%2</translation>
    </message>
    <message>
        <source>%1 (made at its first use)</source>
        <translation>%1 (wird bei der ersten Verwendung angelegt)</translation>
    </message>
    <message>
        <source>made by hand: %1</source>
        <translation>von Hand angelegt: %1</translation>
    </message>
    <message>
        <source>disk image %1</source>
        <translation>Disk-Image %1</translation>
    </message>
    <message>
        <source>drive %1</source>
        <translation>Laufwerk %1</translation>
    </message>
    <message>
        <source>  [shown now]</source>
        <translation>  [wird angezeigt]</translation>
    </message>
    <message>
        <source>(demo machine)</source>
        <translation>(Demo-Rechner)</translation>
    </message>
    <message>
        <source>The demo machine Vistamond made for itself: %1</source>
        <translation>Der Demo-Rechner, den Vistamond für sich angelegt hat: %1</translation>
    </message>
    <message>
        <source>Attached to: %1</source>
        <translation>Hinzugefügt aus: %1</translation>
    </message>
    <message>
        <source>%1 — folder %2</source>
        <translation>%1 — Ordner %2</translation>
    </message>
    <message>
        <source>The machine folder given for this run: %1</source>
        <translation>Der für diesen Lauf angegebene Rechnerordner: %1</translation>
    </message>
    <message>
        <source>Disk images (*.img *.ima *.raw *.hdd *.hdi *.hdx *.vhd *.vhdx *.vdi *.vmdk *.qcow2);;All files (*)</source>
        <translation>Datenträgerabbilder (*.img *.ima *.raw *.hdd *.hdi *.hdx *.vhd *.vhdx *.vdi *.vmdk *.qcow2);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>An emulator's disk image (raw, VHD, VHDX, VDI, VMDK, qcow2, HDI, HDX)</source>
        <translation>Das Datenträgerabbild eines Emulators (roh, VHD, VHDX, VDI, VMDK, qcow2, HDI, HDX)</translation>
    </message>
</context>
<context>
    <name>MachineSession</name>
    <message>
        <source>The machine could not be opened:
%1</source>
        <translation>Der Rechner konnte nicht geöffnet werden:
%1</translation>
    </message>
    <message>
        <source>The choice of this machine could not be remembered for the next start:
%1</source>
        <translation>Die Wahl dieses Rechners konnte für den nächsten Start nicht gespeichert werden:
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Rename selected logo set</source>
        <translation>Ausgewähltes Logo-Set umbenennen</translation>
    </message>
    <message>
        <source>Delete selected logo set</source>
        <translation>Ausgewähltes Logo-Set löschen</translation>
    </message>
    <message>
        <source>Set as default</source>
        <translation>Als Standard festlegen</translation>
    </message>
    <message>
        <source>Logo &amp;browser...</source>
        <translation>Logo-&amp;Browser...</translation>
    </message>
    <message>
        <source>Logo browser</source>
        <translation>Logo-Browser</translation>
    </message>
    <message>
        <source>&amp;Explore</source>
        <translation>Im &amp;Explorer öffnen</translation>
    </message>
    <message>
        <source>Opens the folder in Explorer</source>
        <translation>Öffnet den Ordner im Explorer</translation>
    </message>
    <message>
        <source>Refreshed the logo sets list</source>
        <translation>Aktualisiert die Liste der Logo-Sets</translation>
    </message>
    <message>
        <source>View as &amp;list</source>
        <translation>Als &amp;Liste anzeigen</translation>
    </message>
    <message>
        <source>View as &amp;report</source>
        <translation>Als &amp;Details anzeigen</translation>
    </message>
    <message>
        <source>Show current logo setting</source>
        <translation>Aktuelle Logo-Einstellung anzeigen</translation>
    </message>
    <message>
        <source>Random change</source>
        <translation>Zufallswechsel</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>&amp;Bug report</source>
        <translation>&amp;Fehler melden</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>Choose &amp;machine...</source>
        <translation>&amp;Rechner wählen...</translation>
    </message>
    <message>
        <source>Choose the Windows system to work on</source>
        <translation>Das Windows-System wählen, mit dem gearbeitet wird</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Set as de&amp;fault</source>
        <translation>Als &amp;Standard festlegen</translation>
    </message>
    <message>
        <source>Refres&amp;h</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Show &amp;current logo setting</source>
        <translation>Aktuelle Logo-Einstellun&amp;g anzeigen</translation>
    </message>
    <message>
        <source>Random C&amp;hange</source>
        <translation>Zu&amp;fallswechsel</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Tutorial</source>
        <translation>&amp;Einführung</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Inf&amp;o...</translation>
    </message>
    <message>
        <source>Start &amp;Windows</source>
        <translation>&amp;Windows starten</translation>
    </message>
    <message>
        <source>Start the system in its emulator, to see the logos at its start</source>
        <translation>Das System in seinem Emulator starten, um die Logos beim Start zu sehen</translation>
    </message>
</context>
<context>
    <name>PictureActionRunner</name>
    <message>
        <source>Cannot find the file %1 or it is not an executable file. Check it out and retry.</source>
        <translation>Die Datei %1 wurde nicht gefunden oder ist keine ausführbare Datei. Prüfen Sie sie, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cannot find Paint! If you want to edit your logos install it from Add/Remove Software from the Control Panel.</source>
        <translation>Paint wurde nicht gefunden! Wenn Sie Ihre Logos bearbeiten möchten, installieren Sie es über „Software“ in der Systemsteuerung.</translation>
    </message>
    <message>
        <source>You haven't specified a custom program. Would you like to do it now?</source>
        <translation>Sie haben kein eigenes Programm angegeben. Möchten Sie das jetzt tun?</translation>
    </message>
</context>
<context>
    <name>PictureActions</name>
    <message>
        <source>&amp;Boot preview</source>
        <translation>&amp;Startvorschau</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Applications (*.exe)|*.exe</source>
        <translation>Anwendungen (*.exe)|*.exe</translation>
    </message>
    <message>
        <source>Where is your favourite graphic program?</source>
        <translation>Wo befindet sich Ihr bevorzugtes Grafikprogramm?</translation>
    </message>
    <message>
        <source>Choose the folder you want to add</source>
        <translation>Wählen Sie den Ordner, den Sie hinzufügen möchten</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Confirmations</source>
        <translation>Bestätigungen</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>StartUp settings</source>
        <translation>Starteinstellungen</translation>
    </message>
    <message>
        <source>&amp;Show it in its actual size</source>
        <translation>In Originalgröße an&amp;zeigen</translation>
    </message>
    <message>
        <source>Open &amp;Paint</source>
        <translation>&amp;Paint öffnen</translation>
    </message>
    <message>
        <source>Op&amp;en program:</source>
        <translation>Programm ö&amp;ffnen:</translation>
    </message>
    <message>
        <source>Logo &amp;sequential change (Boot Stepper)</source>
        <translation>&amp;Logos der Reihe nach wechseln (Boot Stepper)</translation>
    </message>
    <message>
        <source>Logo &amp;random change (Boot Shuffler)</source>
        <translation>Logos &amp;zufällig wechseln (Boot Shuffler)</translation>
    </message>
    <message>
        <source>&amp;Nothing</source>
        <translation>&amp;Nichts</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Custom Program</source>
        <translation>Eigenes Programm</translation>
    </message>
    <message>
        <source>&lt;Don't know&gt;</source>
        <translation>&lt;Unbekannt&gt;</translation>
    </message>
</context>
<context>
    <name>SplashArt</name>
    <message>
        <source>The start-up, wait and shut-down screens of Windows 95 and 98</source>
        <translation>Die Start-, Warte- und Abschaltbildschirme von Windows 95 und 98</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::AboutDialog</name>
    <message>
        <source>About Vistamond</source>
        <translation>Info über Vistamond</translation>
    </message>
    <message>
        <source>Send suggestions and comments to:</source>
        <translation>Vorschläge und Kommentare bitte an:</translation>
    </message>
    <message>
        <source>Look for logos and updates at my homepage:</source>
        <translation>Logos und Updates gibt es auf meiner Homepage:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::BootPreviewDialog</name>
    <message>
        <source>Boot preview - %1</source>
        <translation>Startvorschau - %1</translation>
    </message>
    <message>
        <source>Click or press a key to close</source>
        <translation>Zum Schließen klicken oder eine Taste drücken</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::FolderPicker</name>
    <message>
        <source>Browse for Folder</source>
        <translation>Ordner suchen</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::HelpTopicBrowser</name>
    <message>
        <source>This topic is not in the help file.</source>
        <translation>Dieses Thema ist nicht in der Hilfedatei enthalten.</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::HelpViewer</name>
    <message>
        <source>Vistamond Help</source>
        <translation>Vistamond-Hilfe</translation>
    </message>
    <message>
        <source>Cannot open the help file %1.

The file does not exist or cannot be read.</source>
        <translation>Die Hilfedatei %1 kann nicht geöffnet werden.

Die Datei ist nicht vorhanden oder kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file %1 is not a help file, or it is damaged.</source>
        <translation>Die Datei %1 ist keine Hilfedatei, oder sie ist beschädigt.</translation>
    </message>
    <message>
        <source>The help file %1 has no topic number %2.</source>
        <translation>Die Hilfedatei %1 enthält kein Thema mit der Nummer %2.</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::HelpWindow</name>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::LogoBrowserDialog</name>
    <message>
        <source>Drive %1 isn't accessible! Check it and retry.</source>
        <translation>Auf Laufwerk %1 kann nicht zugegriffen werden! Prüfen Sie es, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cannot rename file or folder. The file/folder already exists or has an invalid name</source>
        <translation>Datei oder Ordner kann nicht umbenannt werden. Die Datei bzw. der Ordner ist bereits vorhanden, oder der Name ist ungültig</translation>
    </message>
    <message>
        <source>Logo browser</source>
        <translation>Logo-Browser</translation>
    </message>
    <message>
        <source>Select log&amp;os:</source>
        <translation>L&amp;ogos:</translation>
    </message>
    <message>
        <source>Choose type of logo set</source>
        <translation>Art des Logo-Sets wählen</translation>
    </message>
    <message>
        <source>&amp;Startup screen only</source>
        <translation>Nur &amp;Startbildschirm</translation>
    </message>
    <message>
        <source>Co&amp;mplete set</source>
        <translation>Ko&amp;mplettes Set</translation>
    </message>
    <message>
        <source>De&amp;fault wait/shutdown screens</source>
        <translation>Nur Start, &amp;Rest Standard</translation>
    </message>
    <message>
        <source>&amp;Name of the logo set:</source>
        <translation>&amp;Name des Logo-Sets:</translation>
    </message>
    <message>
        <source>Default wait/shutdown screens</source>
        <translation>Standardbilder</translation>
    </message>
    <message>
        <source>Only startup logo</source>
        <translation>Nur Startlogo</translation>
    </message>
    <message>
        <source>Finis&amp;h</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Create n&amp;ew set</source>
        <translation>N&amp;eues Set erstellen</translation>
    </message>
    <message>
        <source>Up&amp;date set</source>
        <translation>Set a&amp;ktualisieren</translation>
    </message>
    <message>
        <source>Delete &amp;all images</source>
        <translation>&amp;Alle Bilder löschen</translation>
    </message>
    <message>
        <source>&amp;Manage</source>
        <translation>&amp;Verwalten</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Set as &amp;LOGO.SYS</source>
        <translation>Als LO&amp;GO.SYS festlegen</translation>
    </message>
    <message>
        <source>Set as LOGO&amp;W.SYS</source>
        <translation>Als LOGO&amp;W.SYS festlegen</translation>
    </message>
    <message>
        <source>Set as LOGO&amp;S.SYS</source>
        <translation>Als LOGO&amp;S.SYS festlegen</translation>
    </message>
    <message>
        <source>Animated &amp;bar</source>
        <translation>&amp;Laufbalken</translation>
    </message>
    <message>
        <source>LOGO.SYS: a moving bar across the bottom of the startup screen</source>
        <translation>LOGO.SYS: ein Laufbalken am unteren Rand des Startbildschirms</translation>
    </message>
    <message>
        <source>Pictures and folders</source>
        <translation>Bilder und Ordner</translation>
    </message>
    <message>
        <source>Preview of the selected picture</source>
        <translation>Vorschau des gewählten Bildes</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>De&amp;lete set</source>
        <translation>Set &amp;löschen</translation>
    </message>
    <message>
        <source>Re&amp;fresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Name of the logo set</source>
        <translation>Name des Logo-Sets</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::MainWindow</name>
    <message>
        <source>&amp;Logo</source>
        <translation>&amp;Logo</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source> 9999 logo sets</source>
        <translation> 9999 Logo-Sets</translation>
    </message>
    <message>
        <source>LOGO.SYS
Startup screen</source>
        <translation>LOGO.SYS
Startbildschirm</translation>
    </message>
    <message>
        <source>LOGOW.SYS
Wait screen</source>
        <translation>LOGOW.SYS
Wartebildschirm</translation>
    </message>
    <message>
        <source>LOGOS.SYS
Shutdown screen</source>
        <translation>LOGOS.SYS
Abschaltbildschirm</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>Startup screen</source>
        <translation>Startbildschirm</translation>
    </message>
    <message>
        <source>Wait screen</source>
        <translation>Wartebildschirm</translation>
    </message>
    <message>
        <source>Shutdown screen</source>
        <translation>Abschaltbildschirm</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>Windows could not be started: %1</source>
        <translation>Windows konnte nicht gestartet werden: %1</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::OpenFilePicker</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Files of &amp;type:</source>
        <translation>Datei&amp;typ:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Datei nicht gefunden.
Überprüfen Sie, ob der richtige Dateiname angegeben wurde.</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::PictureActionRunner</name>
    <message>
        <source>&amp;View actual size</source>
        <translation>In &amp;Originalgröße anzeigen</translation>
    </message>
    <message>
        <source>&amp;Open Paint</source>
        <translation>&amp;Paint öffnen</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::PictureViewDialog</name>
    <message>
        <source>Click or press a key to close</source>
        <translation>Zum Schließen klicken oder eine Taste drücken</translation>
    </message>
    <message>
        <source>Logo at its actual size</source>
        <translation>Logo in Originalgröße</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Show splash screen at startup</source>
        <translation>Begrüßungsbild beim Start anzeigen</translation>
    </message>
    <message>
        <source>Show startup logo</source>
        <translation>Startlogo anzeigen</translation>
    </message>
    <message>
        <source>Synchronize logos (delay wait and shutdown logo copy)</source>
        <translation>Logos synchronisieren (Warte- und Abschaltlogo später kopieren)</translation>
    </message>
    <message>
        <source>Put the startup logo in:</source>
        <translation>Startlogo ablegen auf:</translation>
    </message>
    <message>
        <source>Logo &amp;folder:</source>
        <translation>Logo-Or&amp;dner:</translation>
    </message>
    <message>
        <source>Double click on logo set:</source>
        <translation>Doppelklick auf Logo-Set:</translation>
    </message>
    <message>
        <source>Sets the logo set as default</source>
        <translation>Als Standard festlegen</translation>
    </message>
    <message>
        <source>Opens the logo browser!</source>
        <translation>Öffnet den Logo-Browser!</translation>
    </message>
    <message>
        <source>Delete logosets in the Recycle Bin</source>
        <translation>Logo-Sets in den Papierkorb löschen</translation>
    </message>
    <message>
        <source>Confirm logo sets deletion</source>
        <translation>Löschen von Logo-Sets bestätigen</translation>
    </message>
    <message>
        <source>Confirm logo type (single/multi) change</source>
        <translation>Wechsel der Logo-Art (Einzel/Mehrfach) bestätigen</translation>
    </message>
    <message>
        <source>When I click on image</source>
        <translation>Beim Klick auf ein Bild</translation>
    </message>
    <message>
        <source>Every time Windows is started run:</source>
        <translation>Bei jedem Windows-Start ausführen:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Preference pages</source>
        <translation>Einstellungsseiten</translation>
    </message>
</context>
<context>
    <name>vistamond::ui::SetListView</name>
    <message>
        <source>Logo sets</source>
        <translation>Logo-Sets</translation>
    </message>
</context>
</TS>