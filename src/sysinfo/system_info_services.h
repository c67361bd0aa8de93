#pragma once
// The ports of the system information windows: the system's facts. The
// drive details window takes its text from the first and uses none itself.

namespace qm {

class SystemApi;

struct SystemInfoServices
{
    SystemApi &systemApi;
};

} // namespace qm
