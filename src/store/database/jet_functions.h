#pragma once

struct sqlite3;
struct RegionalFormat;

// Registers on a connection the query functions the shop's statements are written with:
// Cdate, Format, Val, Cdbl, CCur, CStr, IsNull, IsDate, IsNumeric, Right, INSTR, MID, Len,
// WeekDay and DateDiff; and DateKey and DurationSeconds, deterministic, for indexes and sums.
// Stored dates are texts in the regional day/month order and money texts
// use the regional decimal character, both read from `regional` at each call, so a change of
// the regional format takes effect on the next statement. `regional` must outlive the connection.
//
// Results: Cdate gives the sortable text "yyyy-mm-dd[ hh:mm:ss]" (compare it with another
// Cdate or an ISO date; garbage gives NULL); the Is... functions give 1 or 0; a conversion of a
// text that is no number or no date gives NULL rather than an error, so that one bad row never
// stops a whole report.
//
// IsNull and Right are words of SQLite's own grammar: statements call them quoted,
// "IsNull"(x) and "Right"(x, n); the other names are written plainly.
void registerQueryFunctions(sqlite3* db, const RegionalFormat* regional);
