// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's verbs, one line each:
//   VISTAMOND_VERB(function, "name", "ARGUMENTS", "summary", StartUp)
// where function is `int function(VerbContext&)` in namespace vistamond::app,
// defined in its own file app/<Name>Verb.cpp, and StartUp is Machine or
// Settings (see app/Verb.h). This file is included only by app/Verbs.cpp.
VISTAMOND_VERB(machineVerb, "machine", "", "create the machine if missing and describe it", Machine)
VISTAMOND_VERB(settingsVerb, "settings", "", "print the settings as they are loaded", Settings)
VISTAMOND_VERB(convertVerb, "convert", "SOURCE DEST", "convert a BMP, GIF or JPG picture into a logo file", Machine)
VISTAMOND_VERB(infoVerb, "info", "FILE", "show a picture's kind, size and colours and whether it is a logo file", Machine)
