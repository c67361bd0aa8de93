#pragma once
// The text of a list as a table, for the writers that need fields (CSV,
// HTML): every line is a row, and a tab divides a line into its fields.
//
// A line is what the plain text makes a line: a paragraph, or the part of
// one between two line breaks (U+2028, LF). The break that ends the last
// line (Add to List ends every line with one) begins no row; an empty line
// anywhere else is a row of one empty field. A list of names alone is one
// field a line; a list in columns lines them up with tab stops, so its
// fields are where the columns are, and a user's own tab starts a field
// too. A name cannot hold a tab of its own here: the list writes a tab in
// a name as the escape \t.

#include "document/document_content.h"

#include <QStringView>

#include <functional>
#include <span>

namespace qm {

inline constexpr char16_t kFieldSeparator = u'\t';

// Each row in order, as its fields; row counts from 0. A visit that
// returns false stops the walk, which then returns false.
using ListRowVisit = std::function<bool(qsizetype row, std::span<const QStringView> fields)>;
bool forEachListRow(const DocumentContent &content, const ListRowVisit &visit);

} // namespace qm
