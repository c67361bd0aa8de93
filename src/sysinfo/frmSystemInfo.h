#pragma once
// The system information window: twenty facts about the system, one per row,
// and the button that opens the drive details.

#include "shell/layout_table.h"
#include "sysinfo/frmSysteminfo2.h"
#include "sysinfo/system.h"
#include "sysinfo/system_info_services.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {


class frmSystemInfo : public QDialog
{
    Q_OBJECT

public:
    explicit frmSystemInfo(const SystemInfoServices &services, QWidget *parent = nullptr);
    ~frmSystemInfo() override;

    static const WindowLayout &windowLayout();

    // Appends the drive report to the text of the drive details window; done
    // when the user asks for the details, never while the window opens.
    void Drives();

    // The drive details window while it exists (hidden until Command1).
    frmSysteminfo2 *details() const { return m_details; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label23 = nullptr, *Label22 = nullptr,
           *Label21 = nullptr, *Label20 = nullptr, *Label19 = nullptr, *Label18 = nullptr,
           *Label17 = nullptr, *Label16 = nullptr, *Label15 = nullptr, *Label14 = nullptr,
           *Label13 = nullptr, *Label12 = nullptr, *Label11 = nullptr, *Label10 = nullptr,
           *Label9 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label24 = nullptr;
    QLineEdit *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr,
              *Text10 = nullptr, *Text11 = nullptr, *Text12 = nullptr, *Text13 = nullptr,
              *Text14 = nullptr, *Text15 = nullptr, *Text16 = nullptr, *Text17 = nullptr,
              *Text18 = nullptr, *Text19 = nullptr, *Text20 = nullptr, *Text21 = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Command1_Click();

    const SystemInfoServices m_services;
    std::unique_ptr<System> m_system;
    QPointer<frmSysteminfo2> m_details;
    bool m_loaded = false;
    bool m_reportBuilt = false; // the drive report is made when first asked for
};

} // namespace qm
