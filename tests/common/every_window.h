#pragma once
// Every window of the program, made with the test services: the windows'
// table tests (layouts, keyboard and screen-reader access) walk this list.

#include "common/fake_list_services.h"
#include "listing/aber.h"
#include "listing/frmPrintConfirm.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/frmsearch.h"
#include "renamer/frmMain.h"
#include "renamer/frmNewNames.h"
#include "shell/Form2.h"
#include "shell/Form5.h"
#include "shell/Scroll.h"
#include "sysinfo/frmSystemInfo.h"
#include "sysinfo/frmSysteminfo2.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace qm::test {

struct WindowCase
{
    std::function<std::unique_ptr<QWidget>(const AppServices &)> make;
    const WindowLayout *layout;
};

inline QHash<QString, WindowCase> windowCases()
{
    return {
        {QStringLiteral("Scroll"),
         {[](const AppServices &s) { return std::make_unique<Scroll>(s, MainWindowOpeners{}); },
          &Scroll::windowLayout()}},
        {QStringLiteral("Form5"),
         {[](const AppServices &s) { return std::make_unique<Form5>(s, MainWindowOpeners{}); },
          &Form5::windowLayout()}},
        {QStringLiteral("Form2"),
         {[](const AppServices &s) { return std::make_unique<Form2>(s); }, &Form2::windowLayout()}},
        {QStringLiteral("frmMain"),
         {[](const AppServices &s) { return std::make_unique<frmMain>(s); }, &frmMain::windowLayout()}},
        {QStringLiteral("frmNewNames"),
         {[](const AppServices &s) { return std::make_unique<frmNewNames>(s.directoryProbe); },
          &frmNewNames::windowLayout()}},
        {QStringLiteral("aber"),
         {[](const AppServices &s) {
              // The list window's own ports, which no window test leaves out.
              static test::ListWindowFakes list;
              const AppServices own = list.wire(s);
              return std::make_unique<aber>(own);
          },
          &aber::windowLayout()}},
        {QStringLiteral("frmsearch"),
         {[](const AppServices &s) {
              static test::FakeListLink list;
              return std::make_unique<frmsearch>(s, list);
          },
          &frmsearch::windowLayout()}},
        {QStringLiteral("frmPrintConfirm"),
         {[](const AppServices &) { return std::make_unique<frmPrintConfirm>(std::function<void()>{}); },
          &frmPrintConfirm::windowLayout()}},
        {QStringLiteral("frmSystemInfo"),
         {[](const AppServices &s) { return std::make_unique<frmSystemInfo>(s); },
          &frmSystemInfo::windowLayout()}},
        {QStringLiteral("frmSysteminfo2"),
         {[](const AppServices &) { return std::make_unique<frmSysteminfo2>(); },
          &frmSysteminfo2::windowLayout()}},
    };
}

} // namespace qm::test
