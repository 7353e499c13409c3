// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Verb.h"

namespace vistamond::app {

// Builds the verb table by including app/VerbList.h twice: this first meaning of the macro
// declares each function, and the second makes table rows that take the functions' addresses, so
// the declarations must come first.
#define VISTAMOND_VERB(function, name, arguments, summary, startUp) int function(VerbContext&);
#include "app/VerbList.h"
#undef VISTAMOND_VERB

std::span<const Verb> verbs()
{
    // Static, so the span and the pointers findVerb returns stay valid.
    static const Verb table[] = {
#define VISTAMOND_VERB(function, name, arguments, summary, startUp)                                \
    {QStringLiteral(name), QStringLiteral(arguments), QStringLiteral(summary), StartUp::startUp,   \
     &function},
#include "app/VerbList.h"
#undef VISTAMOND_VERB
    };
    return table;
}

const Verb* findVerb(const QString& name)
{
    for (const Verb& verb : verbs()) {
        if (verb.name == name) {
            return &verb;
        }
    }
    return nullptr;
}

} // namespace vistamond::app
