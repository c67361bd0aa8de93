#pragma once
// The rename window's file type commands, in menu order.

#include "browser/browser_filter_command.h"

namespace qm {

const FilterTable &renameWindowFilters();

} // namespace qm
