#include "listing/list_filters.h"

namespace qm {

namespace {

ListFilterCommand item(const char *name, int id, const char *pattern, FilterSelection selection,
                       const char *separator = nullptr, bool refresh = false, bool ignoreErrors = false)
{
    return {FilterCommand{QString::fromLatin1(name), id, QString::fromLatin1(pattern),
                          separator ? QString::fromLatin1(separator) : QString(), selection, QString()},
            refresh, ignoreErrors};
}

} // namespace

const ListFilterTable &listWindowFilters()
{
    using S = FilterSelection;
    // Single types in small letters; the picture types after JPG refresh the
    // command states, and every picture item ignores failing steps.
    static const ListFilterTable table = {
        item("selects", 182, "*.*", S::Nothing, "sepSelects"),
        item("exe", 145, "*.exe", S::AllEntries),
        item("Allprg", 146, "*.exe;*.bat;*.com", S::AllEntries, "sepAllprg"),
        item("DOC", 147, "*.doc", S::AllEntries),
        item("TXT", 148, "*.txt", S::AllEntries),
        item("RTF", 149, "*.rtf", S::AllEntries),
        item("pdfiles", 219, "*.pdf", S::AllEntries),
        item("alltxt", 150, "*.doc;*.txt;*.rtf;*.pdf", S::AllEntries, "sepAlltxt", false, true),
        item("JPG", 204, "*.jpg", S::FirstEntry, nullptr, false, true),
        item("GIF", 205, "*.gif", S::FirstEntry, nullptr, true, true),
        item("BMP", 206, "*.bmp", S::FirstEntry, nullptr, true, true),
        item("psdfiles", 220, "*.wmf", S::FirstEntry, nullptr, true, true),
        item("iconz", 221, "*.ico", S::FirstEntry, nullptr, true, true),
        item("cursor", 222, "*.cur", S::FirstEntry, nullptr, true, true),
        item("Allpicture", 151, "*.jpg;*.gif;*.bmp;*.wmf;*.ico;*.cur", S::FirstEntry, "sepAllpicture", true, true),
        item("htm", 208, "*.htm;*.html", S::AllEntries),
        item("Allinternet", 152, "*.htm;*.html;*.asp;*.dhtml;*.shtml", S::AllEntries),
    };
    return table;
}

FilterTable listWindowFilterCommands()
{
    FilterTable out;
    for (const ListFilterCommand &c : listWindowFilters())
        out.append(c.command);
    return out;
}

} // namespace qm
