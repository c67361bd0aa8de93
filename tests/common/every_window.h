#pragma once
// Every window of the program, made with the test services: the windows'
// table tests (layouts, keyboard and screen-reader access) walk this list.

#include "common/fake_list_window_services.h"
#include "common/fake_paint_target.h"
#include "common/fake_radical_select_services.h"
#include "common/fake_rename_window_services.h"
#include "common/fake_splash_services.h"
#include "listing/aber.h"
#include "listing/frmPageSetup.h"
#include "listing/frmPrintConfirm.h"
#include "listing/frmPrintPreview.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/frmsearch.h"
#include "renamer/frmMain.h"
#include "renamer/frmNameTemplate.h"
#include "renamer/frmNewNames.h"
#include "shell/Form2.h"
#include "shell/Form5.h"
#include "shell/Scroll.h"
#include "sysinfo/fake_system_api.h"
#include "sysinfo/frmSystemInfo.h"
#include "sysinfo/frmSysteminfo2.h"

#include <QHash>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace qm::test {

// The fixture of every window's services; the windows made from it must
// go before it.
struct WindowFixtures
{
    FakeSplashServices splash;
    FakeListWindowServices list;
    FakeRenameWindowServices rename;
    FakeRadicalSelectServices radicalSelect;
    FakeSystemApi systemApi;
    FakeListLink link;
    // The print preview's: a list of a few pages, and a printer to lay it
    // out for.
    QTextDocument previewDocument;
    MeasuringPrinter previewPrinter;
    FixedClock previewClock;

    WindowFixtures()
    {
        QTextCursor cursor(&previewDocument);
        for (int i = 1; i <= 200; ++i)
            cursor.insertText(QStringLiteral("%1/home/anna/Pictures/IMG_%2.JPG")
                                  .arg(i > 1 ? QStringLiteral("\n") : QString())
                                  .arg(i, 5, 10, QLatin1Char('0')));
    }
};

struct WindowCase
{
    std::function<std::unique_ptr<QWidget>(WindowFixtures &)> make;
    const WindowLayout *layout;
};

inline QHash<QString, WindowCase> windowCases()
{
    return {
        {QStringLiteral("Scroll"),
         {[](WindowFixtures &f) { return std::make_unique<Scroll>(f.splash.services()); }, &Scroll::windowLayout()}},
        {QStringLiteral("Form5"),
         {[](WindowFixtures &f) { return std::make_unique<Form5>(f.splash.opener); }, &Form5::windowLayout()}},
        {QStringLiteral("Form2"), {[](WindowFixtures &) { return std::make_unique<Form2>(); }, &Form2::windowLayout()}},
        {QStringLiteral("frmMain"),
         {[](WindowFixtures &f) { return std::make_unique<frmMain>(f.rename.services()); }, &frmMain::windowLayout()}},
        {QStringLiteral("frmNameTemplate"),
         {[](WindowFixtures &f) {
              return std::make_unique<frmNameTemplate>(f.rename.boxes, nullptr, nullptr, NameRecipe{}, true);
          },
          &frmNameTemplate::windowLayout()}},
        {QStringLiteral("frmNewNames"),
         {[](WindowFixtures &) { return std::make_unique<frmNewNames>(std::nullopt); }, &frmNewNames::windowLayout()}},
        {QStringLiteral("aber"),
         {[](WindowFixtures &f) { return std::make_unique<aber>(f.list.services()); }, &aber::windowLayout()}},
        {QStringLiteral("frmsearch"),
         {[](WindowFixtures &f) { return std::make_unique<frmsearch>(f.radicalSelect.services(), f.link); },
          &frmsearch::windowLayout()}},
        {QStringLiteral("frmPrintPreview"),
         {[](WindowFixtures &f) {
              return std::make_unique<frmPrintPreview>(
                  PrintPreviewLink{}, std::make_unique<PreviewPages>(f.previewDocument, f.previewPrinter,
                                                                     f.previewPrinter, f.previewClock, PageMargins{}));
          },
          &frmPrintPreview::windowLayout()}},
        {QStringLiteral("frmPageSetup"),
         {[](WindowFixtures &) {
              return std::make_unique<frmPageSetup>(
                  QList<QPageSize>{QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)},
                  PageChoice{QPageSize(QPageSize::A4), false, PageMargins{}});
          },
          &frmPageSetup::windowLayout()}},
        {QStringLiteral("frmPrintConfirm"),
         {[](WindowFixtures &) { return std::make_unique<frmPrintConfirm>(std::function<void()>{}); },
          &frmPrintConfirm::windowLayout()}},
        {QStringLiteral("frmSystemInfo"),
         {[](WindowFixtures &f) {
              return std::make_unique<frmSystemInfo>(SystemInfoServices{.systemApi = f.systemApi});
          },
          &frmSystemInfo::windowLayout()}},
        {QStringLiteral("frmSysteminfo2"),
         {[](WindowFixtures &) { return std::make_unique<frmSysteminfo2>(); }, &frmSysteminfo2::windowLayout()}},
    };
}

} // namespace qm::test
