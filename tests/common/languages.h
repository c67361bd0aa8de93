#pragma once
// The program's five languages, each with the short name its test rows go by.

#include "resources/strings.h"

namespace qm::test {

struct NamedLanguage
{
    const char *name;
    Language language;
};

inline constexpr NamedLanguage kLanguages[] = {{"en", Language::English},
                                               {"de", Language::German},
                                               {"es", Language::Spanish},
                                               {"pt", Language::Portuguese},
                                               {"sv", Language::Swedish}};

} // namespace qm::test
