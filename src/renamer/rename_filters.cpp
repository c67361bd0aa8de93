#include "renamer/rename_filters.h"

#include "resources/string_ids.h"

namespace qm {

const FilterTable &renameWindowFilters()
{
    using S = FilterSelection;
    static const FilterTable table = {
        {QStringLiteral("Allaaah"), sid::SelectAllFiles, QStringLiteral("*.*"), QStringLiteral("uu"), S::AllEntries, QStringLiteral("Ctrl+A")},
        {QStringLiteral("exe"), sid::SelectExe, QStringLiteral("*.EXE"), {}, S::AllEntries, {}},
        {QStringLiteral("all_prg"), sid::SelectPrograms, QStringLiteral("*.exe;*.bat;*.com"), QStringLiteral("gg"), S::AllEntries, {}},
        {QStringLiteral("DOC"), sid::SelectDoc, QStringLiteral("*.DOC"), {}, S::AllEntries, {}},
        {QStringLiteral("TXT"), sid::SelectTxt, QStringLiteral("*.TXT"), {}, S::AllEntries, {}},
        {QStringLiteral("RTF"), sid::SelectRtf, QStringLiteral("*.RTF"), {}, S::AllEntries, {}},
        {QStringLiteral("PDF"), sid::SelectPdf, QStringLiteral("*.PDF"), {}, S::AllEntries, {}},
        {QStringLiteral("alltxt"), sid::SelectTextTypes, QStringLiteral("*.doc;*.txt;*.rtf;*.pdf"), QStringLiteral("ff"), S::AllEntries, {}},
        {QStringLiteral("JPG"), sid::SelectJpg, QStringLiteral("*.JPG"), {}, S::AllEntries, {}},
        {QStringLiteral("GIF"), sid::SelectGif, QStringLiteral("*.GIF"), {}, S::AllEntries, {}},
        {QStringLiteral("BMP"), sid::SelectBmp, QStringLiteral("*.BMP"), {}, S::AllEntries, {}},
        {QStringLiteral("PSD"), sid::SelectPsd, QStringLiteral("*.PSD"), {}, S::AllEntries, {}},
        {QStringLiteral("ALLPIC"), sid::SelectPictures, QStringLiteral("*.jpg;*.gif;*.bmp;*.psd"), QStringLiteral("dd"), S::AllEntries, {}},
        {QStringLiteral("htm"), sid::SelectHtm, QStringLiteral("*.htm;*.html"), {}, S::AllEntries, {}},
        {QStringLiteral("ALLINT"), sid::SelectInternet, QStringLiteral("*.htm;*.html;*.asp;*.dhtml;*.shtml"), {}, S::AllEntries, {}},
    };
    return table;
}

} // namespace qm
