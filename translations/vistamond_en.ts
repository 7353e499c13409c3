<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Free software under the GNU GPL,
version 3 or later. No warranty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BootPreviewDialog</name>
    <message>
        <source>Nothing to show: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animated: palette entries %1-255 rotate, one step every %2 ms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still picture: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still picture (the file has no animated palette range).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ComposeModel</name>
    <message>
        <source>A directory named %1 already exist or bad directory name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You haven&apos;t saved the last changes. Would you like to discard them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No logo selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ac&amp;tion...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save se&amp;tting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The save was stopped because a file could not be written:
%1

The changes are not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Install</name>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not a BMP picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture is not 320 x 400 pixels with 256 colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo set %1 was not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo set %1 is no longer in the logo folder %2, so it was not installed. It is taken off the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo set %1 was not installed: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo set %1 was not installed: %2. The system logo files were left as they were.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The random change was not made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current logo setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for another copy of Vistamond to finish with this machine...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Windows names no Startup folder, so %1 cannot be started with it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not installed inside the Windows on %2: Vistamond&apos;s folder %3 is on this computer, and Windows would report a missing program at every start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not on the disk of %2 (%3 is missing).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latecopy would be started by a Run entry in the registry of the Windows on %1, which Vistamond never writes; the wait and shutdown logos are copied at once instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings were not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Show startup logo&quot; setting was not written to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latecopy.ini could not be written (%1), so the wait and shutdown screens will not be copied at the next Windows start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find %1%2. Please reinstall Vistamond from the original setup package!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the switch was written, but the file&apos;s attributes could not be put back (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Waiting for another copy of Vistamond to finish with this machine...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to send these %1 items to the Recycle Bin?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Multiple File Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove the folder &apos;%1&apos; and move all its contents to the Recycle Bin?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Folder Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to send &apos;%1&apos; to the Recycle Bin?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm File Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 logo set? This operation will delete all files contained in &apos;%2&apos; folder!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected folder &apos;%1&apos; already exist in your logo folder. Would you like to overwrite the existing files?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not everything dropped was imported into the logo folder:

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not imported. %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its name is not valid on Windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1: The folder name is not valid for a logo set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. The set in the logo folder is as it was</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not copied. %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot rename folder. The folder already exists or has an invalid name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to change your logoset format from Single Logo to Multi Logo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to change your logoset format from Multi Logo to Single Logo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm deletions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logoset name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default logo set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Showing current logo setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>logo set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>logo sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder is nested too deeply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its name cannot be read as text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The set holds a folder where the dropped folder has a file of that name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The set holds a file where the dropped folder has a folder of that name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source and destination file names are the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination folder is a subfolder of the source folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The set of that name in the logo folder is not a plain folder: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in the set cannot be kept: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Copying File or Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing %1 of %2 folders</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogoBrowserDialog</name>
    <message>
        <source>LOGO.SYS: startup screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGOW.SYS: wait screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGOS.SYS: shutdown screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add start-up screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add wait screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add shut-down screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete start-up screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete wait screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete shut-down screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MachineChooserDialog</name>
    <message>
        <source>Choose machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where is the Windows drive mounted?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a disk image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the machine:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Machines (the Windows systems Vistamond manages):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach &amp;drive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder where a Windows 95/98 drive is mounted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach &amp;image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;tach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget the machine; nothing on its disk is touched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be attached:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the machine shown now. Choose another machine first, then detach this one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detach the machine &quot;%1&quot;?

Vistamond forgets it. Nothing on %2 is touched: its logos and every other file stay as they are, and it can be attached again at any time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be detached:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (made at its first use)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>made by hand: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disk image %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drive %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  [shown now]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(demo machine)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The demo machine Vistamond made for itself: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attached to: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — folder %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The machine folder given for this run: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Disk images (*.img *.ima *.raw *.hdd *.hdi *.hdx *.vhd *.vhdx *.vdi *.vmdk *.qcow2);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An emulator&apos;s disk image (raw, VHD, VHDX, VDI, VMDK, qcow2, HDI, HDX)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MachineSession</name>
    <message>
        <source>The machine could not be opened:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The choice of this machine could not be remembered for the next start:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename selected logo set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected logo set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo &amp;browser...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Explore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the folder in Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refreshed the logo sets list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View as &amp;list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View as &amp;report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show current logo setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bug report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose &amp;machine...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the Windows system to work on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as de&amp;fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refres&amp;h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;current logo setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random C&amp;hange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tutorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation></translation>
    </message>
    <message>
        <source>Start &amp;Windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the system in its emulator, to see the logos at its start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PictureActionRunner</name>
    <message>
        <source>Cannot find the file %1 or it is not an executable file. Check it out and retry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot find Paint! If you want to edit your logos install it from Add/Remove Software from the Control Panel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You haven&apos;t specified a custom program. Would you like to do it now?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PictureActions</name>
    <message>
        <source>&amp;Boot preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Applications (*.exe)|*.exe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where is your favourite graphic program?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder you want to add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StartUp settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show it in its actual size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;Paint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Op&amp;en program:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo &amp;sequential change (Boot Stepper)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo &amp;random change (Boot Shuffler)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nothing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Custom Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;Don&apos;t know&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SplashArt</name>
    <message>
        <source>The start-up, wait and shut-down screens of Windows 95 and 98</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::AboutDialog</name>
    <message>
        <source>About Vistamond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send suggestions and comments to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look for logos and updates at my homepage:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::BootPreviewDialog</name>
    <message>
        <source>Boot preview - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click or press a key to close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::FolderPicker</name>
    <message>
        <source>Browse for Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::HelpTopicBrowser</name>
    <message>
        <source>This topic is not in the help file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::HelpViewer</name>
    <message>
        <source>Vistamond Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open the help file %1.

The file does not exist or cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is not a help file, or it is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file %1 has no topic number %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::HelpWindow</name>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::LogoBrowserDialog</name>
    <message>
        <source>Drive %1 isn&apos;t accessible! Check it and retry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot rename file or folder. The file/folder already exists or has an invalid name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select log&amp;os:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose type of logo set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Startup screen only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;mplete set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;fault wait/shutdown screens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name of the logo set:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default wait/shutdown screens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only startup logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finis&amp;h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create n&amp;ew set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up&amp;date set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete &amp;all images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Manage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as &amp;LOGO.SYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as LOGO&amp;W.SYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as LOGO&amp;S.SYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animated &amp;bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO.SYS: a moving bar across the bottom of the startup screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures and folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview of the selected picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;lete set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;fresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the logo set</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::MainWindow</name>
    <message>
        <source>&amp;Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 9999 logo sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO.SYS
Startup screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGOW.SYS
Wait screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGOS.SYS
Shutdown screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shutdown screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation></translation>
    </message>
    <message>
        <source>Windows could not be started: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::OpenFilePicker</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files of &amp;type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::PictureActionRunner</name>
    <message>
        <source>&amp;View actual size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Paint</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::PictureViewDialog</name>
    <message>
        <source>Click or press a key to close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo at its actual size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show splash screen at startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show startup logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronize logos (delay wait and shutdown logo copy)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the startup logo in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo &amp;folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click on logo set:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sets the logo set as default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the logo browser!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete logosets in the Recycle Bin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm logo sets deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm logo type (single/multi) change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When I click on image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every time Windows is started run:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preference pages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vistamond::ui::SetListView</name>
    <message>
        <source>Logo sets</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
