#include "renamer/rename_filters.h"

namespace qm {

const FilterTable &renameWindowFilters()
{
    using S = FilterSelection;
    static const FilterTable table = {
        {QStringLiteral("Allaaah"), 202, QStringLiteral("*.*"), QStringLiteral("uu"), S::AllEntries, QStringLiteral("Ctrl+A")},
        {QStringLiteral("exe"), 145, QStringLiteral("*.EXE"), {}, S::AllEntries, {}},
        {QStringLiteral("all_prg"), 146, QStringLiteral("*.exe;*.bat;*.com"), QStringLiteral("gg"), S::AllEntries, {}},
        {QStringLiteral("DOC"), 147, QStringLiteral("*.DOC"), {}, S::AllEntries, {}},
        {QStringLiteral("TXT"), 148, QStringLiteral("*.TXT"), {}, S::AllEntries, {}},
        {QStringLiteral("RTF"), 149, QStringLiteral("*.RTF"), {}, S::AllEntries, {}},
        {QStringLiteral("PDF"), 203, QStringLiteral("*.PDF"), {}, S::AllEntries, {}},
        {QStringLiteral("alltxt"), 150, QStringLiteral("*.doc;*.txt;*.rtf;*.pdf"), QStringLiteral("ff"), S::AllEntries, {}},
        {QStringLiteral("JPG"), 204, QStringLiteral("*.JPG"), {}, S::AllEntries, {}},
        {QStringLiteral("GIF"), 205, QStringLiteral("*.GIF"), {}, S::AllEntries, {}},
        {QStringLiteral("BMP"), 206, QStringLiteral("*.BMP"), {}, S::AllEntries, {}},
        {QStringLiteral("PSD"), 207, QStringLiteral("*.PSD"), {}, S::AllEntries, {}},
        {QStringLiteral("ALLPIC"), 151, QStringLiteral("*.jpg;*.gif;*.bmp;*.psd"), QStringLiteral("dd"), S::AllEntries, {}},
        {QStringLiteral("htm"), 208, QStringLiteral("*.htm;*.html"), {}, S::AllEntries, {}},
        {QStringLiteral("ALLINT"), 152, QStringLiteral("*.htm;*.html;*.asp;*.dhtml;*.shtml"), {}, S::AllEntries, {}},
    };
    return table;
}

} // namespace qm
