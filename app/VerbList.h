// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's verbs, one line each:
//   VISTAMOND_VERB(function, "name", "ARGUMENTS", "summary", StartUp)
// where function is `int function(VerbContext&)` in namespace vistamond::app,
// defined in app/<Name>Verb.cpp, or for the verbs that share their steps in
// the file of their kind (app/ShowSetVerbs.cpp: list and current;
// app/ChangeSetVerbs.cpp: install, random, rename, delete and import), and
// StartUp is Machine, Show, Settings, Host or Files (see app/Verb.h). This file is
// included only by app/Verbs.cpp.
VISTAMOND_VERB(machineVerb, "machine", "", "create the machine if missing and describe it", Machine)
VISTAMOND_VERB(settingsVerb, "settings", "", "print the settings as they are loaded", Show)
VISTAMOND_VERB(convertVerb, "convert", "SOURCE... [DEST] [--out-dir DIR] [--animated-bar]",
               "convert BMP, GIF or JPG pictures into logo files", Files)
VISTAMOND_VERB(infoVerb, "info", "FILE",
               "show a picture's kind, size and colours and whether it is a logo file", Machine)
VISTAMOND_VERB(previewVerb, "preview", "FILE [--frames N --out DIR | --animation OUT.png]",
               "show a logo file as the PC shows it, or write its frames or an animated PNG",
               Machine)
VISTAMOND_VERB(thumbnailVerb, "thumbnail", "FILE OUT.png SIZE",
               "write a logo file's picture as the PC shows it, SIZE pixels wide (thumbnailers)",
               Host)
VISTAMOND_VERB(listVerb, "list", "", "list the logo sets: name, kind, and the default set", Show)
VISTAMOND_VERB(currentVerb, "current", "", "describe the installed logo files", Show)
VISTAMOND_VERB(installVerb, "install", "NAME [--yes]", "install a logo set as the system's logos",
               Settings)
VISTAMOND_VERB(randomVerb, "random", "[--yes]", "install a logo set picked at random", Settings)
VISTAMOND_VERB(renameVerb, "rename", "OLD NEW [--yes]", "rename a logo set", Settings)
VISTAMOND_VERB(deleteVerb, "delete", "NAME [--yes]", "delete a logo set", Settings)
VISTAMOND_VERB(importVerb, "import", "FOLDER... [--yes]",
               "copy folders into the logo folder as sets", Settings)
VISTAMOND_VERB(startupLogoVerb, "startup-logo", "[on|off] [--yes]",
               "show or set whether Windows shows its startup logo (Logo= in MSDOS.SYS)", Settings)
VISTAMOND_VERB(bootVerb, "boot", "[--emulator COMMAND]",
               "start the attached machine's emulator, to see the logos at its start", Machine)
VISTAMOND_VERB(attachVerb, "attach",
               "[PATH] [--name NAME] [--partition N] [--drive D=PATH] [--emulator COMMAND]",
               "attach a mounted Windows 95/98 drive or a disk image as a machine", Host)
VISTAMOND_VERB(machinesVerb, "machines", "", "list the machines and what each is attached to", Host)
VISTAMOND_VERB(detachVerb, "detach", "NAME", "forget an attached machine (the disk is not touched)",
               Host)
